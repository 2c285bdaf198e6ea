#pragma once
// A rescued girl walking along the platform to her seat in the minecart and
// sitting down in it.
#include "engine/animator.h"
#include "engine/components.h"
#include "engine/registry.h"
#include "engine/tween.h"

namespace vemra {

class RideMinecartMotion : public Component {
    VEMRA_COMPONENT(RideMinecartMotion)
public:
    Handle<AnimationPlayer> animPlayer;  // clips "walk" and "ride"
    Handle<SpriteRenderer> srGirl;

    static constexpr int RIDE_SORTING_ORDER = 9;

    // Walks to local x = to_x in move_time seconds, then takes the seat.
    TweenRef Ride(float to_x, float move_time);
};

}  // namespace vemra
