#include "stages/5f/_5f_central_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_5f_central_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_5f_central_controller, goLadder, goNextRail_L);
}

void _5f_central_controller::_Start() {
    const UserStatus& s = Status();
    // Hidden before the arrows start, so the way up stays shut with it.
    if (s.central_ladder_pos == Config::CENTRAL_LADDER_POS_UPPER) Hide(goLadder);
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_NORMAL) Show(goNextRail_L);
}

}  // namespace vemra
