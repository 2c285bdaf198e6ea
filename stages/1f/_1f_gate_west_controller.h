#pragma once
// West of the gate. Nothing here reacts on its own; what lies here is an item of
// the template.
#include "core/stage_object.h"

namespace vemra {

class _1f_gate_west_controller : public StageObject {
    VEMRA_COMPONENT(_1f_gate_west_controller)

protected:
    void _Start() override {}
};

}  // namespace vemra
