#include "stages/4f/_4f_central_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_4f_central_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_4f_central_controller, goDownStairs, goFade);
}

// At the normal height the compartment stands on solid floor: no stairs.
void _4f_central_controller::_Start() { ShowOneOf(goDownStairs, Status().central_shaft_pos - 1); }

}  // namespace vemra
