/*
 * On start, shows the ladder only when the saved position is the upper one; otherwise its scene
 * state is left alone.
 */
#include "stages/7f/_7f_central_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_7f_central_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_7f_central_controller, goLadder);
}

void _7f_central_controller::_Start() {
    if (Status().central_ladder_pos == Config::CENTRAL_LADDER_POS_UPPER) Show(goLadder);
}

}  // namespace vemra
