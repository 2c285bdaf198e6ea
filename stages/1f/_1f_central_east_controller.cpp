#include "stages/1f/_1f_central_east_controller.h"

#include "core/config.h"
#include "engine/animator.h"
#include "engine/components.h"
#include "stages/1f/ground_floor.h"

namespace vemra {

using namespace ground_floor;

VEMRA_REGISTER(_1f_central_east_controller) {
    t.base<StageObject>();
    t.field("goItemBar", &_1f_central_east_controller::goItemBar);
    t.field("animLockBar", &_1f_central_east_controller::animLockBar);
    t.method("OnClickKeyHole", &_1f_central_east_controller::OnClickKeyHole);
}

void _1f_central_east_controller::_Start() {
    const bool open = Status().unlock_barcase;
    // The bar behind the glass is seen but cannot be taken until the case opens.
    EnableBar(open);
    if (open && animLockBar) animLockBar->SetTrigger("init");
}

void _1f_central_east_controller::EnableBar(bool enable) {
    if (goItemBar)
        if (auto* col = goItemBar->GetComponent<Collider2D>()) col->SetEnabled(enable);
}

// The keyhole itself goes with the lock's opening (its animation hides it at once),
// so a second golden key is never spent on an open case.
void _1f_central_east_controller::OnClickKeyHole() {
    if (!Item::IsGoldenKey(SelectedItem())) return;
    UseUpSelected();
    if (animLockBar) animLockBar->SetTrigger("on");
    EnableBar(true);
    Status().unlock_barcase = true;
}

}  // namespace vemra
