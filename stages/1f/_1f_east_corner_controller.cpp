/*
 * Shows goTanaka_spear on entry if the saved crawl position is the fall, and otherwise leaves the
 * room as the template has it.
 */
#include "stages/1f/_1f_east_corner_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_1f_east_corner_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_1f_east_corner_controller, goTanaka_spear);
}

void _1f_east_corner_controller::_Start() {
    if (Status().tanaka_crawl_pos == Config::TANAKA_CRAWL_FALL) Show(goTanaka_spear);
}

}  // namespace vemra
