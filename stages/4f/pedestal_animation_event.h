#pragma once
// Called by the blade pedestal's lowering clip: once down, Yagami either gets up
// or, dead, stays as she lies.
#include "engine/registry.h"

namespace vemra {

class PedestalAnimationEvent : public Component {
    VEMRA_COMPONENT(PedestalAnimationEvent)
public:
    Handle<GameObject> goGirl;

    void OnPedestalDowned();
    void PlaySound(int nSound);
};

}  // namespace vemra
