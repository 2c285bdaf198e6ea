/*
 * An arrow that converts its target by the shaft at the tap and leaves the rest to OnClickArrow.
 */
#include "stages/framework/shaft_arrow_controller.h"

#include "core/shaft_stage_id.h"

namespace vemra {

VEMRA_REGISTER(ShaftArrowController) {
    t.base<ArrowController>();
    t.method("OnClickArrowDepShaft", &ShaftArrowController::OnClickArrowDepShaft);
    t.exit("OnClickArrowDepShaft", "direction", true);
}

void ShaftArrowController::OnClickArrowDepShaft(int stage_id) {
    const int converted = ShaftStageID::Instance().Convert(stage_id);
    // Zero or less means no conversion: 12 converted to 0 still leads to 12.
    OnClickArrow(converted > 0 ? converted : stage_id);
}

}  // namespace vemra
