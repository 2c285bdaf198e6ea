/*
 * Registers a room that adds no fields or methods to StageObject.
 */
#include "stages/1f/_1f_gate_west_controller.h"

namespace vemra {

VEMRA_REGISTER(_1f_gate_west_controller) { t.base<StageObject>(); }

}  // namespace vemra
