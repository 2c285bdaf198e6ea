/*
 * Opens from white with the music, walks Agatsuma up in two stages with the trophy between them,
 * and closes to white before the next stage. The walk animation is switched on and off by hand
 * around each move.
 */
#include "stages/story/ep3_1_controller.h"

#include "sound/audio_manager.h"
#include "stages/framework/room.h"
#include "stages/story/story_scene.h"

namespace vemra {

using namespace room;
using namespace story;

VEMRA_REGISTER(ep3_1_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep3_1_Controller, goAgatsuma, goTrophy, goChairWoman, goConfetti, goFade, clipBgm,
                 next_stage_id);
    t.exit("next_stage_id", "immediate");
}

void ep3_1_Controller::_Start() { StartRoutine(*this, Play()); }

Routine ep3_1_Controller::Play() {
    TweenRef fade_in = FadeFrom(goFade, Color::White(), 3, Ease::InQuad);
    if (AudioManager* audio = Sound())
        if (AudioSingle* bgm = audio->GetAudioSingle_bgm()) {
            // The clip has to be in place before the player is started.
            bgm->SetClip(clipBgm);
            bgm->PlaySound(1);
        }
    co_await Done(fade_in);

    SetBool(goAgatsuma, "walk", true);
    co_await Done(Tweens::MoveY(goAgatsuma, 0, 2.5f).SetEase(Ease::Linear));
    SetBool(goAgatsuma, "walk", false);
    Trigger(goChairWoman, "hand");
    // Gives the handing motion a second before the trophy appears.
    co_await Wait(1);
    Show(goTrophy);
    SetBool(goAgatsuma, "walk", true);
    co_await Done(Tweens::MoveY(goAgatsuma, 6, 2).SetEase(Ease::Linear));
    SetBool(goAgatsuma, "walk", false);
    Trigger(goChairWoman, "walk");
    // Her 4-second exit runs under the cheer: the waits of 0.5 and 3.5 seconds add up to it, so
    // the white fade starts as she arrives.
    Tweens::MoveX(goChairWoman, 120, 4);
    co_await Wait(0.5);
    PlaySound(SOUND_CHEER);
    Trigger(goAgatsuma, "pleasure");
    Show(goConfetti);
    co_await Wait(3.5);
    co_await Done(FadeTo(goFade, Color::White(), 4, Ease::OutQuad));
    ChangeImmediately(next_stage_id);
}

}  // namespace vemra
