#pragma once
// East of the gate: the junction box whose lamp shows that the roof's solar panel
// still feeds the building.
#include "core/stage_object.h"

namespace vemra {

class _1f_gate_east_controller : public StageObject {
    VEMRA_COMPONENT(_1f_gate_east_controller)
public:
    Handle<GameObject> goBranchLED;

protected:
    void _Start() override;
};

}  // namespace vemra
