#pragma once
// Arrows into rooms whose identity depends on the central shaft's height: the
// target is converted through ShaftStageID when tapped, not when the room starts.
#include "stages/framework/arrow_controller.h"

namespace vemra {

class ShaftArrowController : public ArrowController {
    VEMRA_COMPONENT(ShaftArrowController)
public:
    // The converted id (the id itself when the shaft gives none) to OnClickArrow.
    void OnClickArrowDepShaft(int stage_id);
};

}  // namespace vemra
