/*
 * Shows the stairway on entry if the saved shaft position is the low level; the position is not
 * checked again during the visit.
 */
#include "stages/2f/_2f_east_stairs_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_2f_east_stairs_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_2f_east_stairs_controller, goStairs, goFade);
}

void _2f_east_stairs_controller::_Start() {
    if (Status().central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW) Show(goStairs);
}

}  // namespace vemra
