/*
 * Sets up the dolls, the door bar and the stairs from the saved status, and writes each change
 * back as soon as it is made. The bar's flag opens the door here and also the one at the spiral
 * stairs. A click on a doll takes one of two paths: a selected inhalant is used on it, otherwise
 * the rescue question is asked and its answer empties the chair.
 */
#include "stages/1f/_1f_central_west_controller.h"

#include <tuple>

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_1f_central_west_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_1f_central_west_controller, goLockBar, animDoor, goK16, goArrowUp, goStairsBlockOverlay);
    VEMRA_METHODS(_1f_central_west_controller, OnClickLockBar, OnClickDoor, OnClickGirl);
    t.exit("OnClickDoor", "doors");
}

namespace {

bool IsInhalant(int item_id) { return item_id == Item::INHALANT_1 || item_id == Item::INHALANT_2; }

// Three chairs: an index from the template beyond them is no doll.
bool IsChair(int index) {
    // The limit comes from the type of the saved array, so the check follows that array if its
    // size changes.
    return index >= 0 && index < static_cast<int>(std::tuple_size_v<decltype(UserStatus::doll_pos_onchair)>);
}

}  // namespace

void _1f_central_west_controller::_Start() {
    const UserStatus& s = Status();
    if (s.backyard_door_unlock) Hide(goLockBar);
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW) Show(goArrowUp);
    else Show(goStairsBlockOverlay);
    for (int i = 0; IsChair(i); ++i) Show(At(goK16, i), s.doll_pos_onchair[static_cast<std::size_t>(i)]);
    if (s.is_kanamori_awake) Trigger(At(goK16, s.kanamori_index), "init");
}

void _1f_central_west_controller::_Destroy() { KillTweens(goLockBar); }

void _1f_central_west_controller::OnClickLockBar() {
    // Saved before the bar moves, so leaving the room during the slide still leaves the door
    // unlocked.
    Status().backyard_door_unlock = true;
    PlaySound(SOUND_LOCK_BAR);
    EnableCollider(goLockBar, false);
    StartRoutine(*this, PushBarAway());
}

Routine _1f_central_west_controller::PushBarAway() {
    // The fade waits 0.5 s and lasts 0.5 s, so it ends together with the 1 s slide that the
    // routine waits for.
    FadeOut(goLockBar, BAR_FADE_TIME).SetDelay(BAR_FADE_DELAY);
    co_await Done(Tweens::Move(goLockBar, BAR_PUSHED_TO, BAR_MOVE_TIME));
    Hide(goLockBar);
}

void _1f_central_west_controller::OnClickDoor(int nStage) {
    if (!Status().backyard_door_unlock) return;
    Trigger(animDoor, "open");
    ChangeStage(nStage);
}

void _1f_central_west_controller::OnClickGirl(int nDollIndex) {
    const Handle<GameObject> doll = At(goK16, nDollIndex);
    if (!doll || !IsChair(nDollIndex)) return;
    UserStatus& s = Status();

    if (UseSelected(IsInhalant)) {
        PlaySound(SOUND_INHALANT);
        if (auto* ps = doll->GetComponentInChildren<ParticleSystem>(true)) ps->Play();
        if (nDollIndex == s.kanamori_index) {
            Trigger(doll, "on");
            s.is_kanamori_awake = true;
        }
        return;
    }

    if (!s.IsGirlActive(Girl::KANAMORI)) {
        ShowNotice("notice_nomore_kanamori");
        return;
    }
    // Only Kanamori awake is asked about under her own id. With kanamori_index 1, doll 1 counts as
    // META_KANAMORI_DOLL before the inhalant and as KANAMORI after it, while doll 0 is the plain
    // doll both times.
    const bool her_awake = nDollIndex == s.kanamori_index && s.is_kanamori_awake;
    AskRescue<_1f_central_west_controller>(
        *this, Girl::KANAMORI, her_awake ? Girl::KANAMORI : Girl::META_KANAMORI_DOLL,
        [nDollIndex](_1f_central_west_controller& room) {
            UserStatus& st = Status();
            // Taking a doll that is not her still ends her story here.
            st.is_k16 = nDollIndex != st.kanamori_index;
            Hide(At(room.goK16, nDollIndex));
            // The index passed IsChair before the question was asked, so it lies within the array.
            st.doll_pos_onchair[static_cast<std::size_t>(nDollIndex)] = false;
        });
}

}  // namespace vemra
