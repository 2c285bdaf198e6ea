#include "stages/1f/_1f_central_east_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_1f_central_east_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_1f_central_east_controller, goItemBar, animLockBar);
    VEMRA_METHODS(_1f_central_east_controller, OnClickKeyHole);
}

void _1f_central_east_controller::_Start() {
    const bool open = Status().unlock_barcase;
    // The bar behind the glass is seen but cannot be taken until the case opens.
    EnableCollider(goItemBar, open);
    if (open) Trigger(animLockBar, "init");
}

// The keyhole itself goes with the lock's opening (its animation hides it at once),
// so a second golden key is never spent on an open case.
void _1f_central_east_controller::OnClickKeyHole() {
    if (!UseSelected(Item::IsGoldenKey)) return;
    Trigger(animLockBar, "on");
    EnableCollider(goItemBar, true);
    Status().unlock_barcase = true;
}

}  // namespace vemra
