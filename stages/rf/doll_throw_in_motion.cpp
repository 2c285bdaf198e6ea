/*
 * Plays the toss as one routine of about a second, 0.75 up and 0.3 down, then destroys its own
 * object.
 */
#include "stages/rf/doll_throw_in_motion.h"

#include "engine/components.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "stages/framework/room.h"

namespace vemra {

VEMRA_REGISTER(DollThrowInMotion) {}

void DollThrowInMotion::Start() { StartRoutine(*this, ThrowIn()); }

Routine DollThrowInMotion::ThrowIn() {
    Handle<GameObject> me(&gameObject());
    room::PlaySound(SOUND_THROW);
    co_await Done(Tweens::MoveY(me, RISE_TO_Y, RISE_TIME));
    // Switched at the top, between the two moves, so the doll rises at its old depth and falls at
    // the inside one.
    if (auto* sr = gameObject().GetComponent<SpriteRenderer>()) sr->sortingOrder = INSIDE_ORDER;
    co_await Done(Tweens::MoveY(me, DROP_TO_Y, DROP_TIME).SetEase(Ease::InSine));
    room::PlaySound(SOUND_LAND);
    Destroy(&gameObject());
}

void DollThrowInMotion::OnDestroy() { Tweens::Kill(&gameObject()); }

}  // namespace vemra
