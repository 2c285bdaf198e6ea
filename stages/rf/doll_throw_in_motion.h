#pragma once
// A doll tossed up over the pod's rim and dropping inside. Starts when its figure
// is shown; the figure goes once it has landed.
#include "engine/registry.h"
#include "engine/routine.h"

namespace vemra {

class DollThrowInMotion : public Component {
    VEMRA_COMPONENT(DollThrowInMotion)
public:
    static constexpr int SOUND_THROW = 118;
    static constexpr int SOUND_LAND = 113;
    static constexpr float RISE_TO_Y = 12;
    static constexpr float RISE_TIME = 0.75f;
    static constexpr float DROP_TO_Y = -21;
    static constexpr float DROP_TIME = 0.3f;
    static constexpr int INSIDE_ORDER = 3;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine ThrowIn();
};

}  // namespace vemra
