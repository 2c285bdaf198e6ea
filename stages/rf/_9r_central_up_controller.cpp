/*
 * Removes the hatch covers on entry, each by its own tool's flag.
 */
#include "stages/rf/_9r_central_up_controller.h"

#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_9r_central_up_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_9r_central_up_controller, goHatch);
}

void _9r_central_up_controller::_Start() {
    const UserStatus& s = Status();
    // After the launch both covers are left as they are, even with both tools in place.
    if (s.launched_pod) return;
    if (s.set_east_chaincutter) Hide(At(goHatch, 0));
    if (s.set_west_scissors) Hide(At(goHatch, 1));
}

}  // namespace vemra
