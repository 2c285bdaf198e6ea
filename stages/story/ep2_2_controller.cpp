/*
 * Times one long walk against the fades: the picture opens during the first leg and closes during
 * the second, then the next stage loads.
 */
#include "stages/story/ep2_2_controller.h"

#include "sound/audio_manager.h"
#include "stages/framework/room.h"
#include "stages/story/story_scene.h"

namespace vemra {

using namespace room;
using namespace story;

VEMRA_REGISTER(ep2_2_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep2_2_Controller, goTanaka, goFade, next_stage_id);
    t.exit("next_stage_id", "immediate");
}

void ep2_2_Controller::Awake() { Cover(goFade); }

void ep2_2_Controller::_Start() { StartRoutine(*this, Play()); }

Routine ep2_2_Controller::Play() {
    AudioManager* audio = Sound();
    if (AudioLoop* cicadas = audio ? audio->GetAudioLoop_higurashi() : nullptr) cicadas->PlayFade(3, 0, 1);
    // Left running, so it covers the first 3 seconds of the 10-second walk.
    FadeFrom(goFade, Color::Black(), 3, Ease::InQuad);
    co_await Done(Tweens::MoveX(goTanaka, -20, 10).SetEase(Ease::Linear));
    Trigger(goTanaka, "stop");
    co_await Wait(2.5);
    Trigger(goTanaka, "walk");
    // This leg lasts 8 seconds, the 5 of the wait below plus the 3 of the fade, so she walks until
    // the screen is black.
    Tweens::MoveX(goTanaka, -100, 8).SetEase(Ease::Linear);
    co_await Wait(5);
    audio = Sound();
    if (AudioLoop* cicadas = audio ? audio->GetAudioLoop_higurashi() : nullptr) cicadas->FadeOutLoop(3);
    co_await Done(FadeTo(goFade, Color::Black(), 3, Ease::Linear));
    ChangeImmediately(next_stage_id);
}

}  // namespace vemra
