#pragma once
// The 3F compartment of the central shaft. Its west stairway goes down one floor
// wherever the shaft stands: into the 2F blood plate at the normal height, into
// the 1F central west when the shaft is one level low.
#include <vector>

#include "core/stage_object.h"

namespace vemra {

class _3f_central_controller : public StageObject {
    VEMRA_COMPONENT(_3f_central_controller)
public:
    // The stairway as it stands at shaft height 0 and at height 1, each an arrow
    // group with its way down.
    std::vector<Handle<GameObject>> goStairs;

protected:
    void _Start() override;
};

}  // namespace vemra
