/*
 * Shakes an object with one flashing tween on its local y and puts it back at (0, 0) when the
 * tween completes or is killed, or when the routine's frame is destroyed.
 */
#include "engine/rumble.h"

#include "engine/object.h"

namespace vemra {

namespace {
void PutAtRest(const Handle<GameObject>& base) {
    if (GameObject* b = base.get()) b->SetLocalPosition({0, 0});
}

// Puts the base back at rest however the routine ends.
struct AtRest {
    Handle<GameObject> base;
    TweenRef shake;
    ~AtRest() {
        if (!base) return;
        shake.Kill();
        PutAtRest(base);
    }
};
}  // namespace

TweenRef StartRumble(Handle<GameObject> base, float depth, double seconds, int flashes) {
    if (!base) return {};
    // Earlier tweens of the base go first, so that none keeps moving it and the new shake begins
    // at rest, not in mid-swing.
    Tweens::Kill(base);
    PutAtRest(base);
    return Tweens::LocalMoveY(base, depth, static_cast<float>(seconds))
        .SetEase(Ease::Flash, flashes)
        .OnComplete([base] { PutAtRest(base); })
        .OnKill([base] { PutAtRest(base); });
}

Routine Rumble(Handle<GameObject> base, float depth, double seconds, int flashes) {
    AtRest rest{base, StartRumble(base, depth, seconds, flashes)};
    co_await Done(rest.shake);
}

}  // namespace vemra
