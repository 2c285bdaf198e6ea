#include "stages/1f/_1f_gate_east_controller.h"

#include "core/config.h"
#include "stages/1f/ground_floor.h"

namespace vemra {

VEMRA_REGISTER(_1f_gate_east_controller) {
    t.base<StageObject>();
    t.field("goBranchLED", &_1f_gate_east_controller::goBranchLED);
}

void _1f_gate_east_controller::_Start() {
    // Only the new cover blacks the panel out; the old one lets light through.
    if (ground_floor::Status().blackout_on_solarpanel != Config::BLACKOUT_PANEL_NEW && goBranchLED)
        goBranchLED->SetActive(true);
}

}  // namespace vemra
