/*
 * Registers a bare component with no fields, methods or exits to bind.
 */
#include "stages/ev/ev_cargo_controller.h"

namespace vemra {

VEMRA_REGISTER(ev_cargo_controller) {}

}  // namespace vemra
