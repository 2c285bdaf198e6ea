#pragma once
// The shaft head seen from the roof, with its two hatch covers: each comes off
// once its tool lies in place on the 8F stairs (the chain cutter the first, the
// scissors the second), until the pod has launched.
#include <vector>

#include "core/stage_object.h"

namespace vemra {

class _9r_central_up_controller : public StageObject {
    VEMRA_COMPONENT(_9r_central_up_controller)
public:
    std::vector<Handle<GameObject>> goHatch;

protected:
    void _Start() override;
};

}  // namespace vemra
