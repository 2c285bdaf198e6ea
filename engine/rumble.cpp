#include "engine/rumble.h"

#include "engine/object.h"
#include "engine/tween.h"

namespace vemra {

namespace {
// Puts the base back at rest however the routine ends.
struct AtRest {
    Handle<GameObject> base;
    TweenRef shake;
    ~AtRest() {
        if (!base) return;
        shake.Kill();
        base->SetLocalPosition({0, 0});
    }
};
}  // namespace

Routine Rumble(Handle<GameObject> base, float depth, double seconds, int flashes) {
    if (!base) co_return;
    Tweens::Kill(base);
    base->SetLocalPosition({0, 0});
    AtRest rest{base, Tweens::LocalMoveY(base, depth, static_cast<float>(seconds)).SetEase(Ease::Flash, flashes)};
    co_await Done(rest.shake);
}

}  // namespace vemra
