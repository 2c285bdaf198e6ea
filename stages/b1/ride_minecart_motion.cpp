/*
 * Walks a figure to her seat with one tween and swaps her clip and drawing order when it ends.
 */
#include "stages/b1/ride_minecart_motion.h"

namespace vemra {

VEMRA_REGISTER(RideMinecartMotion) {
    VEMRA_FIELDS(RideMinecartMotion, animPlayer, srGirl);
    t.fallback("animPlayer", ".").fallback("srGirl", ".");
}

// Drawing order and facing change on arrival, so she keeps her own while walking. The handle
// covers a figure that is gone before the walk ends.
TweenRef RideMinecartMotion::Ride(float to_x, float move_time) {
    if (AnimationPlayer* p = animPlayer.get()) p->Play("walk");
    Handle<RideMinecartMotion> self(this);
    return Tweens::LocalMoveX(Handle<GameObject>(&gameObject()), to_x, move_time)
        .SetEase(Ease::OutSine)
        .OnComplete([self] {
            RideMinecartMotion* m = self.get();
            if (!m) return;
            if (SpriteRenderer* sr = m->srGirl.get()) {
                sr->sortingOrder = RIDE_SORTING_ORDER;
                sr->flipX = false;
            }
            if (AnimationPlayer* p = m->animPlayer.get()) p->Play("ride");
        });
}

}  // namespace vemra
