#include "stages/3f/_3f_central_controller.h"

#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_3f_central_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_3f_central_controller, goStairs);
}

// The stairs of a height are shown by their index; at the bottom there are none.
void _3f_central_controller::_Start() { ShowOneOf(goStairs, Status().central_shaft_pos); }

}  // namespace vemra
