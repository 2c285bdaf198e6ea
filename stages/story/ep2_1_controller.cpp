/*
 * Runs the evening road as one routine: picture and sound fade in together, Tanaka walks, stops
 * and walks on, and all fades out before the next stage.
 */
#include "stages/story/ep2_1_controller.h"

#include "sound/audio_manager.h"
#include "stages/framework/room.h"
#include "stages/story/story_scene.h"

namespace vemra {

using namespace room;
using namespace story;

VEMRA_REGISTER(ep2_1_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep2_1_Controller, goTanaka, goFade, next_stage_id);
    t.exit("next_stage_id", "immediate");
}

void ep2_1_Controller::Awake() { Cover(goFade); }

void ep2_1_Controller::_Start() { StartRoutine(*this, Play()); }

Routine ep2_1_Controller::Play() {
    AudioManager* audio = Sound();
    AudioLoop* cicadas = audio ? audio->GetAudioLoop_higurashi() : nullptr;
    // Kept and waited for further down, so the cicadas and the room's own sound start along with
    // the fade.
    TweenRef fade_in = FadeFrom(goFade, Color::Black(), 3, Ease::InQuad);
    if (cicadas) cicadas->PlayFade(3, 0, 1);
    OwnSourceVolume(0, 1, 3);
    co_await Done(fade_in);

    SetBool(goTanaka, "on", true);
    co_await Done(Tweens::MoveX(goTanaka, -50, 2).SetEase(Ease::Linear));
    SetBool(goTanaka, "on", false);
    co_await Wait(1.5);
    SetBool(goTanaka, "on", true);
    Handle<GameObject> tanaka = goTanaka;
    // Not waited for. The walk takes 2 seconds and the fade-out starts after 1, so she is still
    // moving as the picture begins to darken.
    Tweens::MoveX(goTanaka, -42, 2).SetEase(Ease::Linear).OnComplete([tanaka] { SetBool(tanaka, "on", false); });
    co_await Wait(1);

    // Looked up afresh, as the pointers from the start may not hold after the waits.
    audio = Sound();
    cicadas = audio ? audio->GetAudioLoop_higurashi() : nullptr;
    if (cicadas) cicadas->FadeOutLoop(3);
    if (audio) audio->FadeSound(3);
    co_await Done(FadeTo(goFade, Color::Black(), 3, Ease::Linear));
    ChangeImmediately(next_stage_id);
}

}  // namespace vemra
