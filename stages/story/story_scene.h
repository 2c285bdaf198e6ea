#pragma once
// What the story scenes share: the fades through goFade, tints, the sound
// manager's own source, the change to the next scene, the sea waves, the random
// idle timers, killing a scene's tweens, and the ending record of the scenes
// that close an epilogue.
//
// The scenes take no taps and keep no state; each plays its script as one
// routine started in _Start.
#include <array>
#include <string_view>
#include <vector>

#include "core/stage_object.h"
#include "engine/components.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace vemra {

class AudioSource;

namespace story {

SpriteRenderer* Picture(const Handle<GameObject>& object);

// goFade opaque in colour (shown), then its alpha to 0.
TweenRef FadeFrom(const Handle<GameObject>& fade, Color colour, float seconds, Ease ease);
// goFade set to colour with alpha 0, shown, then its alpha to 1.
TweenRef FadeTo(const Handle<GameObject>& fade, Color colour, float seconds, Ease ease);
// Shows goFade opaque in its own colour (a scene's first frame hides what is
// under it).
void Cover(const Handle<GameObject>& fade);

void SetTint(const Handle<GameObject>& object, Color colour);
TweenRef TintTo(const Handle<GameObject>& object, Color colour, float seconds, Ease ease);
// The picture's alpha only.
TweenRef AlphaTo(const Handle<GameObject>& object, float alpha, float seconds, Ease ease);

void SetBool(const Handle<GameObject>& object, std::string_view name, bool value);
void FlipX(const Handle<GameObject>& object, bool flipped);

// The sound manager's own source (effects and music), or nullptr.
AudioSource* OwnSource();
// Its volume set to from, then tweened to to.
TweenRef OwnSourceVolume(float from, float to, float seconds);
void StopOwnSource();

// No step, no fade: the next scene at once.
void ChangeImmediately(int stage_id);

// Kills the tweens of every object (and picture) in the tree, which stops the
// endless sea sequences of a scene that goes.
void KillTweensUnder(GameObject& root);

// The five sea blocks' endless swell, and the shore's wash with block 0. (a, b) of
// blocks 1 to 4: the local y each rises to over 4 s and sinks back to over 6 s.
using WaveHeights = std::array<Vec2, 4>;
inline constexpr WaveHeights WAVES_SHORE = {{{70, 120}, {80, 120}, {41, 132}, {41, 120}}};
inline constexpr WaveHeights WAVES_OPEN_SEA = {{{55, 120}, {50, 120}, {41, 132}, {41, 120}}};
void DoSeaWave(const std::vector<Handle<GameObject>>& blocks, const Handle<SpriteRenderer>& shore,
               const WaveHeights& heights, bool keep_volume);

// A timer that fires after a random wait and draws the next one: the first from
// 0.5 to 1 s, every later one from 0.2 to 1 s.
struct IdleTimer {
    float time = 0;
    float wait = 0;
    void Begin();
    // Adds the frame time; true when the wait has passed (the timer restarts).
    bool Tick(float dt);
};

// Records an ending the way every epilogue does: the quick-save ring goes, the
// HUD's input is freed, the ending is marked and the settings saved at once.
void RecordEnding(const Component& from, int type);
void ShowEndingPanel(const Component& from, int type);

inline constexpr Color WHITE_CLEAR = {1, 1, 1, 0};

}  // namespace story
}  // namespace vemra
