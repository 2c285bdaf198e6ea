#pragma once
// The top of the spiral stairs from the ground floor. When the shaft has sunk one
// level, the stairway the 4F compartment carries ends here and leads up into it.
#include "core/stage_object.h"

namespace vemra {

class _2f_east_stairs_controller : public StageObject {
    VEMRA_COMPONENT(_2f_east_stairs_controller)
public:
    Handle<GameObject> goStairs;  // the compartment's stairway, with its way up
    Handle<GameObject> goFade;    // the shaft's dark gap the stairway comes down in; drawn, never moved

protected:
    void _Start() override;
};

}  // namespace vemra
