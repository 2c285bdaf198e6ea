#pragma once
// What the scenes behind the red telepod share: the two ambience loops they play,
// the walk between them, which costs no step, and their full-screen fades.
#include "engine/ease.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace vemra {

class AudioLoop;
class GameObject;

namespace final_episode {

AudioLoop* Storm();
AudioLoop* Abyss();
// A faded change to stage_id that leaves the step count alone.
void WalkTo(int stage_id);
// Shows the fade in colour `from` and tweens its alpha to to_alpha.
TweenRef Fade(const Handle<GameObject>& fade, Color from, float to_alpha, float seconds, Ease ease);

}  // namespace final_episode
}  // namespace vemra
