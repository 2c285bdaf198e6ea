/*
 * Registers the ladder and the arrows as fields and adds no behaviour.
 */
#include "stages/2f/_2f_mainshaft_controller.h"

#include "stages/framework/arrow_controller.h"

namespace vemra {

VEMRA_REGISTER(_2f_mainshaft_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_2f_mainshaft_controller, goLadder, scArrow);
}

}  // namespace vemra
