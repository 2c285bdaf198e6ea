#pragma once
// A room shaking in place while something heavy moves: its base vibrates on y
// between its rest height and depth, flashes times over seconds, then rests.
//
//   co_await Rumble(goBase, -1, 3.2, 60);
//
// Depth is in design units, as every position is (180 × 320 to the screen): -1
// is a fine vibration, not a drop. The base rests at (0, 0), the room's origin.
// A rumble stopped before its end (its owner or its tween gone) leaves the base
// at rest.
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/tween.h"

namespace vemra {

class GameObject;

Routine Rumble(Handle<GameObject> base, float depth, double seconds, int flashes);
// The same for a caller that keeps no routine: the tween of the shake.
TweenRef StartRumble(Handle<GameObject> base, float depth, double seconds, int flashes);

}  // namespace vemra
