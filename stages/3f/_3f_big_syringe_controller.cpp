/*
 * Two acts decide this room: turning the handle and cutting the rope. If the handle comes first,
 * the needle goes into the bound girl and blood flows; if the rope comes first, the handle only
 * moves the syringe and opens her way out. Both handlers save their result at once while the
 * animations and coroutines run on, and _Start rebuilds the matching picture from those flags. The
 * blood sound is a loop owned by the AudioManager, so it is started and faded by hand.
 */
#include "stages/3f/_3f_big_syringe_controller.h"

#include "core/config.h"
#include "sound/audio_loop.h"
#include "sound/audio_manager.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_3f_big_syringe_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_3f_big_syringe_controller, goHandle, goNeedle, goCover, animGear, spGirl_pained, goGirl_bind,
                 goBloodStream, goBloodNeedle, goGirl_free, goGirl_free_escape, goRope_cut, goRope_bind,
                 goGirl_free_injured, goGirl_dead, goGirl_free_dead, goBlood_floor, goItemKey);
    VEMRA_METHODS(_3f_big_syringe_controller, OnClickHandle, OnClickBindRope, OnClickGirl);
}

namespace {

AudioLoop* StreamLoop() {
    AudioManager* audio = Sound();
    return audio ? audio->GetAudioLoop_blood_stream() : nullptr;
}

bool AgatsumaGone(const UserStatus& s) {
    // Riding in the pod counts as gone too, so she is not shown here while she sits in it.
    return s.girl_rescued[Girl::AGATSUMA] || s.pod_ride_girl == Girl::AGATSUMA;
}

}  // namespace

void _3f_big_syringe_controller::_Start() {
    const UserStatus& s = Status();
    // The key lies under the cover: out of reach until the cover has slid away.
    EnableCollider(goItemKey, false);
    if (s.syringe_expanded) {
        if (GameObject* needle = goNeedle.get()) needle->SetPosition(NEEDLE_EXPANDED);
        if (GameObject* cover = goCover.get()) cover->SetPosition(COVER_EXPANDED);
        if (!s.IsAcquisitionItem(Item::GOLDEN_KEY_1)) EnableCollider(goItemKey, true);
        if (s.syringe_injected) {
            Show(goBloodNeedle);
            if (!s.free_agatsuma) {
                if (s.girl_dead[Girl::AGATSUMA]) {
                    Hide(goGirl_bind);
                    Show(goGirl_dead);
                } else {
                    Trigger(goGirl_bind, "init");
                    // The stream and its sound return only while enough blood is left in her;
                    // below that level she is still shown bound, with the needle in.
                    if (s.body_blood_level >= STREAM_BLOOD_LEVEL) {
                        Show(goBloodStream);
                        StartStreamLoop();
                    }
                }
            }
        }
    }
    if (s.free_agatsuma) {
        Show(goRope_bind, false);
        Show(goRope_cut);
        Hide(goGirl_bind);
        if (!AgatsumaGone(s)) {
            // Injected means the handle was turned while she was bound, so what is left of her
            // blood tells injured from dead. Expanded without injected means the rope was cut
            // first, and she has her way out.
            if (s.syringe_injected) Show(s.body_blood_level >= 1 ? goGirl_free_injured : goGirl_free_dead);
            else Show(s.syringe_expanded ? goGirl_free_escape : goGirl_free);
        }
        if (s.syringe_injected) Show(goBlood_floor);
    }
}

void _3f_big_syringe_controller::OnDisable() {
    // The loop would play on in the next room if it were not faded here.
    if (AudioLoop* loop = StreamLoop(); loop && loop->IsLoopPlaying()) loop->FadeOutLoop(STREAM_FADE_TIME);
    Tweens::KillAll();
}

void _3f_big_syringe_controller::StartStreamLoop() {
    // A loop already playing is left alone, so it does not start over.
    if (AudioLoop* loop = StreamLoop(); loop && !loop->IsLoopPlaying()) loop->PlayLoop(1);
}

void _3f_big_syringe_controller::OnClickHandle() {
    UserStatus& s = Status();
    if (s.syringe_expanded) return;
    Trigger(animGear, "on");
    Tweens::Rotate(goHandle, HANDLE_TURN, TURN_TIME);
    Tweens::MoveX(goNeedle, NEEDLE_EXPANDED.x, TURN_TIME);
    Tweens::MoveX(goCover, COVER_EXPANDED.x, TURN_TIME);
    PlaySound(SOUND_HANDLE);

    // Set before the tweens finish, so a second click returns at the top and the syringe cannot be
    // turned twice.
    s.syringe_expanded = true;
    EnableCollider(goItemKey, true);

    if (!s.free_agatsuma) {
        StartRoutine(*this, Inject());
        s.syringe_injected = true;
        // The blood that runs from now on falls into a tub standing on the 2F plate.
        if (s.blood_tub_location == Config::BLOOD_TUB_LOCATION_2F) s.blood_tub_type = Config::BLOOD_TUB_TYPE_KID;
    } else if (!s.girl_rescued[Girl::AGATSUMA]) {
        Hide(goGirl_free);
        Show(goGirl_free_escape);
    }
}

Routine _3f_big_syringe_controller::Inject() {
    co_await Wait(NEEDLE_SOUND_DELAY);
    PlaySound(SOUND_NEEDLE);
    // The constants count from the click, so each wait takes off the time already spent. They must
    // therefore stay in rising order: sound, needle, stream.
    co_await Wait(NEEDLE_IN_DELAY - NEEDLE_SOUND_DELAY);
    Trigger(goGirl_bind, "on");
    Show(goBloodNeedle);
    co_await Wait(STREAM_DELAY - NEEDLE_IN_DELAY);
    Show(goBloodStream);
    StartStreamLoop();
}

void _3f_big_syringe_controller::OnClickBindRope() {
    UserStatus& s = Status();
    if (s.free_agatsuma || SelectedItem() != Item::SCISSORS) return;  // the scissors are kept
    PlaySound(SOUND_ROPE);
    StartRoutine(*this, HideStream());
    if (AudioLoop* loop = StreamLoop()) loop->FadeOutLoop(STREAM_FADE_TIME);

    Show(goRope_bind, false);
    Show(goRope_cut);
    Hide(goGirl_bind);
    if (s.syringe_injected) {
        Show(goBlood_floor);
        // The same split as in _Start: at level 0 she falls dead after a delay, at 1 or more she
        // is shown injured.
        if (s.body_blood_level <= 0) StartRoutine(*this, FallDead());
        else Show(goGirl_free_injured);
    } else {
        Show(goGirl_free);
    }
    s.free_agatsuma = true;
}

Routine _3f_big_syringe_controller::HideStream() {
    co_await Wait(STREAM_HIDE_DELAY);
    Hide(goBloodStream);
}

Routine _3f_big_syringe_controller::FallDead() {
    co_await Wait(FALL_DEAD_DELAY);
    PlaySound(SOUND_FALL_DEAD);
    Hide(goGirl_dead);
    Show(goGirl_free_dead);
}

void _3f_big_syringe_controller::OnClickGirl() {
    if (!Status().free_agatsuma) return;
    // Which of the three pictures is up depends on the order of handle and rope, so all three are
    // hidden without asking.
    AskRescue<_3f_big_syringe_controller>(*this, Girl::AGATSUMA, -1, [](_3f_big_syringe_controller& room) {
        Hide(room.goGirl_free);
        Hide(room.goGirl_free_escape);
        Hide(room.goGirl_free_injured);
    });
}

}  // namespace vemra
