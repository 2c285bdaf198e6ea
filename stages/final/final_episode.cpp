/*
 * Helpers without state of their own, which look up the audio manager or game controller on each
 * call, so callers need not keep a pointer. Storm and Abyss return null without an audio manager,
 * and callers test for that.
 */
#include "stages/final/final_episode.h"

#include "core/game_controller.h"
#include "engine/components.h"
#include "sound/audio_loop.h"
#include "sound/audio_manager.h"

namespace vemra::final_episode {

AudioLoop* Storm() {
    AudioManager* audio = AudioManager::Instance();
    return audio ? audio->GetAudioLoop_storm() : nullptr;
}

AudioLoop* Abyss() {
    AudioManager* audio = AudioManager::Instance();
    return audio ? audio->GetAudioLoop_abyss() : nullptr;
}

void WalkTo(int stage_id) {
    if (GameController* gc = GameController::Instance()) gc->ChangeStageWithoutStep(stage_id, 0);
}

TweenRef Fade(const Handle<GameObject>& fade, Color from, float to_alpha, float seconds, Ease ease) {
    GameObject* o = fade.get();
    auto* sr = o ? o->GetComponent<SpriteRenderer>() : nullptr;
    // Without a sprite the object is not even shown, and the caller gets an empty TweenRef.
    if (!sr) return {};
    o->SetActive(true);
    // Set before the tween is made, so that the alpha runs from the given colour and not from what
    // an earlier fade left.
    sr->color = from;
    return Tweens::Fade(Handle<SpriteRenderer>(sr), to_alpha, seconds).SetEase(ease);
}

}  // namespace vemra::final_episode
