#include "stages/1f/_1f_central_west_controller.h"

#include <tuple>

#include "core/config.h"
#include "engine/animator.h"
#include "engine/components.h"
#include "engine/particles.h"
#include "engine/tween.h"
#include "stages/1f/ground_floor.h"
#include "text/system_lang.h"

namespace vemra {

using namespace ground_floor;

VEMRA_REGISTER(_1f_central_west_controller) {
    t.base<StageObject>();
    t.field("goLockBar", &_1f_central_west_controller::goLockBar);
    t.field("animDoor", &_1f_central_west_controller::animDoor);
    t.field("goK16", &_1f_central_west_controller::goK16);
    t.field("goArrowUp", &_1f_central_west_controller::goArrowUp);
    t.field("goStairsBlockOverlay", &_1f_central_west_controller::goStairsBlockOverlay);
    t.method("OnClickLockBar", &_1f_central_west_controller::OnClickLockBar);
    t.method("OnClickDoor", &_1f_central_west_controller::OnClickDoor);
    t.method("OnClickGirl", &_1f_central_west_controller::OnClickGirl);
}

namespace {

bool IsInhalant(int item_id) { return item_id == Item::INHALANT_1 || item_id == Item::INHALANT_2; }

}  // namespace

GameObject* _1f_central_west_controller::Doll(int index) const {
    // Three chairs: an index from the template beyond them is no doll.
    if (index < 0 || index >= static_cast<int>(goK16.size()) ||
        index >= static_cast<int>(std::tuple_size_v<decltype(UserStatus::doll_pos_onchair)>))
        return nullptr;
    return goK16[static_cast<std::size_t>(index)].get();
}

void _1f_central_west_controller::_Start() {
    const UserStatus& s = Status();
    if (s.backyard_door_unlock && goLockBar) goLockBar->SetActive(false);
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW) {
        if (goArrowUp) goArrowUp->SetActive(true);
    } else if (goStairsBlockOverlay) {
        goStairsBlockOverlay->SetActive(true);
    }
    for (int i = 0; i < static_cast<int>(s.doll_pos_onchair.size()); ++i)
        if (GameObject* doll = Doll(i)) doll->SetActive(s.doll_pos_onchair[static_cast<std::size_t>(i)]);
    if (s.is_kanamori_awake)
        if (GameObject* doll = Doll(s.kanamori_index))
            if (auto* anim = doll->GetComponent<Animator>()) anim->SetTrigger("init");
}

void _1f_central_west_controller::_Destroy() {
    if (!goLockBar) return;
    Tweens::Kill(goLockBar);
    if (auto* sr = goLockBar->GetComponent<SpriteRenderer>()) Tweens::Kill(sr);
}

void _1f_central_west_controller::OnClickLockBar() {
    Status().backyard_door_unlock = true;
    PlaySound(SOUND_LOCK_BAR);
    if (!goLockBar) return;
    if (auto* col = goLockBar->GetComponent<Collider2D>()) col->SetEnabled(false);
    if (auto* sr = goLockBar->GetComponent<SpriteRenderer>())
        Tweens::Fade(Handle<SpriteRenderer>(sr), 0, BAR_FADE_TIME).SetDelay(BAR_FADE_DELAY);
    Handle<GameObject> bar = goLockBar;
    Tweens::Move(goLockBar, BAR_PUSHED_TO, BAR_MOVE_TIME).OnComplete([bar] {
        if (bar) bar->SetActive(false);
    });
}

void _1f_central_west_controller::OnClickDoor(int nStage) {
    if (!Status().backyard_door_unlock) return;
    if (animDoor) animDoor->SetTrigger("open");
    ChangeStage(nStage, 0);
}

void _1f_central_west_controller::OnClickGirl(int nDollIndex) {
    GameObject* doll = Doll(nDollIndex);
    if (!doll) return;
    UserStatus& s = Status();

    if (IsInhalant(SelectedItem())) {
        UseUpSelected();
        PlaySound(SOUND_INHALANT);
        if (auto* ps = doll->GetComponentInChildren<ParticleSystem>(true)) ps->Play();
        if (nDollIndex == s.kanamori_index) {
            if (auto* anim = doll->GetComponent<Animator>()) anim->SetTrigger("on");
            s.is_kanamori_awake = true;
        }
        return;
    }

    UIController* ui = UIController::Find();
    if (!ui) return;
    if (!s.IsGirlActive(Girl::KANAMORI)) {
        ui->ShowNoticeInfoDialog(SystemLang::Instance().GetNoticeText(
            "notice_nomore_kanamori", UserProfile::Instance().GetLanguageCode()));
        return;
    }
    const bool her_awake = nDollIndex == s.kanamori_index && s.is_kanamori_awake;
    Handle<_1f_central_west_controller> self(this);
    ui->ShowGirlInfoDialog(
        Girl::KANAMORI,
        [self, nDollIndex](bool rescue) {
            if (!rescue) return;
            UserStatus& st = Status();
            // Taking a doll that is not her still ends her story here.
            st.is_k16 = nDollIndex != st.kanamori_index;
            if (GameController* gc = GameController::Instance()) gc->GirlRescue(Girl::KANAMORI);
            if (self)
                if (GameObject* d = self->Doll(nDollIndex)) d->SetActive(false);
            st.doll_pos_onchair[static_cast<std::size_t>(nDollIndex)] = false;
        },
        her_awake ? Girl::KANAMORI : Girl::META_KANAMORI_DOLL);
}

}  // namespace vemra
