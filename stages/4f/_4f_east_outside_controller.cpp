/*
 * Registers the room as a stage object without adding any behaviour.
 */
#include "stages/4f/_4f_east_outside_controller.h"

namespace vemra {

VEMRA_REGISTER(_4f_east_outside_controller) { t.base<StageObject>(); }

}  // namespace vemra
