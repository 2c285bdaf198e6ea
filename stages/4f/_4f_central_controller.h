#pragma once
// The 4F compartment of the central shaft. Its stairs down exist only once the
// shaft has been lowered: one stairway at the low height, another at the bottom.
#include <vector>

#include "core/stage_object.h"

namespace vemra {

class _4f_central_controller : public StageObject {
    VEMRA_COMPONENT(_4f_central_controller)
public:
    std::vector<Handle<GameObject>> goDownStairs;  // 0: shaft low, 1: shaft at the bottom
    Handle<GameObject> goFade;                     // the dark of the compartment's far end

protected:
    void _Start() override;
};

}  // namespace vemra
