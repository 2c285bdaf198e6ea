#pragma once
// A rider walking up to the pod, climbing its ladder and dropping in behind its
// rim. Starts when its figure is shown; the figure goes once it is inside.
#include "engine/registry.h"
#include "engine/routine.h"

namespace vemra {

class GirlMotion_RideIn : public Component {
    VEMRA_COMPONENT(GirlMotion_RideIn)
public:
    static constexpr int SOUND_WALK = 114;
    static constexpr int SOUND_CLIMB = 112;
    static constexpr float WALK_TO_X = 0;
    static constexpr float WALK_TIME = 0.75f;
    static constexpr float CLIMB_TO_Y = 4;
    static constexpr float CLIMB_TIME = 1;
    static constexpr float DROP_TO_Y = -21;
    static constexpr float DROP_TIME = 0.5f;
    // Behind the pod's body, so she sinks into it.
    static constexpr int INSIDE_ORDER = 3;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine RideIn();
};

}  // namespace vemra
