#pragma once
// The 2F compartment of the central shaft, seen only at the shaft's normal height:
// the blood plate to the west, the terrace to the east, and a ladder up into the
// 3F compartment. Everything here is the shared arrows' work.
#include "core/stage_object.h"

namespace vemra {

class ArrowController;

class _2f_mainshaft_controller : public StageObject {
    VEMRA_COMPONENT(_2f_mainshaft_controller)
public:
    Handle<GameObject> goLadder;
    Handle<ArrowController> scArrow;  // the room's arrows

    // The side rooms the landing's arrows lead to (the template's targets).
    static constexpr int LEFT_STAGE_ID = 12;
    static constexpr int RIGHT_STAGE_ID = 14;

protected:
    void _Start() override {}
};

}  // namespace vemra
