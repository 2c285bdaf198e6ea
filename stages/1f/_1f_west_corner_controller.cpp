/*
 * A click with the bar selected plays the lock's opening, opens the way down and saves
 * unlock_manhole. On later visits _Start reads that flag and shows the opened state with the arrow
 * already there.
 */
#include "stages/1f/_1f_west_corner_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_1f_west_corner_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_1f_west_corner_controller, animLockBar, goArrowDown);
    VEMRA_METHODS(_1f_west_corner_controller, OnClickLockNail);
}

void _1f_west_corner_controller::_Start() {
    if (!Status().unlock_manhole) return;
    Trigger(animLockBar, "init");
    Show(goArrowDown);
}

void _1f_west_corner_controller::OnClickLockNail() {
    if (!UseSelected(Item::BAR)) return;
    Trigger(animLockBar, "on");
    OpenWay(goArrowDown);
    Status().unlock_manhole = true;
}

}  // namespace vemra
