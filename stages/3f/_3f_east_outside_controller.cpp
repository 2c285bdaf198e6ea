/*
 * Shows one ivy object on entry, chosen from the saved record: at plant step 24 none appears, at
 * 25 one does, provided the flower pot has fallen.
 */
#include "stages/3f/_3f_east_outside_controller.h"

#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_3f_east_outside_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_3f_east_outside_controller, goTsuta);
}

void _3f_east_outside_controller::_Start() {
    const UserStatus& s = Status();
    if (s.flower_pot_fell && s.plant_glow_step >= IVY_REACHES_STEP)
        Show(At(goTsuta, s.ground_purified ? IVY_PURIFIED : IVY_GROWN));
}

}  // namespace vemra
