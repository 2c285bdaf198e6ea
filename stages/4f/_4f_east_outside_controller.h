#pragma once
// Outside 4F on the east side: a ledge between the telepod room, the 3F ledge
// below and the 5F crossing above. Nothing here changes.
#include "core/stage_object.h"

namespace vemra {

class _4f_east_outside_controller : public StageObject {
    VEMRA_COMPONENT(_4f_east_outside_controller)

protected:
    void _Start() override {}
};

}  // namespace vemra
