/*
 * Runs walk, climb and drop one after another, each waiting for the last, then destroys the figure
 * after 0.75 + 1 + 0.5 = 2.25 seconds.
 */
#include "stages/rf/girl_motion_ride_in.h"

#include "engine/animator.h"
#include "engine/components.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "stages/framework/room.h"

namespace vemra {

VEMRA_REGISTER(GirlMotion_RideIn) {}

void GirlMotion_RideIn::Start() { StartRoutine(*this, RideIn()); }

Routine GirlMotion_RideIn::RideIn() {
    Handle<GameObject> me(&gameObject());
    // May be null: the moves and sounds still run without animation.
    auto* player = gameObject().GetComponent<AnimationPlayer>();
    if (player) player->Play("walk");
    room::PlaySound(SOUND_WALK);
    co_await Done(Tweens::MoveX(me, WALK_TO_X, WALK_TIME).SetEase(Ease::OutSine));

    if (player) player->Play("climb");
    room::PlaySound(SOUND_CLIMB);
    co_await Done(Tweens::MoveY(me, CLIMB_TO_Y, CLIMB_TIME));

    // Changed only at the top of the climb; any sooner and she would climb at the inside depth.
    if (auto* sr = gameObject().GetComponent<SpriteRenderer>()) sr->sortingOrder = INSIDE_ORDER;
    co_await Done(Tweens::MoveY(me, DROP_TO_Y, DROP_TIME));

    if (player) player->Stop();
    Destroy(&gameObject());
}

void GirlMotion_RideIn::OnDestroy() { Tweens::Kill(&gameObject()); }

}  // namespace vemra
