/*
 * Sets the emblem and the height of the right arrow once, on entry, from the status.
 */
#include "stages/rf/_9r_east_bay_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_9r_east_bay_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_9r_east_bay_controller, goEmblem_Lit, trArrow_right);
}

void _9r_east_bay_controller::_Start() {
    const UserStatus& s = Status();
    // Only the new cover darkens the emblem; with the old one it stays lit.
    Show(goEmblem_Lit, s.blackout_on_solarpanel != Config::BLACKOUT_PANEL_NEW);
    if (s.central_shaft_pos != Config::MAIN_SHAFT_LEVEL_LOW)
        if (GameObject* arrow = trArrow_right.get()) arrow->SetPosition({arrow->position().x, 0});
}

}  // namespace vemra
