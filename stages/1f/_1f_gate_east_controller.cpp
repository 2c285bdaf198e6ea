#include "stages/1f/_1f_gate_east_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_1f_gate_east_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_1f_gate_east_controller, goBranchLED);
}

void _1f_gate_east_controller::_Start() {
    // Only the new cover blacks the panel out; the old one lets light through.
    if (Status().blackout_on_solarpanel != Config::BLACKOUT_PANEL_NEW) Show(goBranchLED);
}

}  // namespace vemra
