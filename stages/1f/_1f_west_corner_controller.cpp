#include "stages/1f/_1f_west_corner_controller.h"

#include "core/config.h"
#include "engine/animator.h"
#include "stages/1f/ground_floor.h"
#include "stages/framework/arrow_controller.h"

namespace vemra {

using namespace ground_floor;

VEMRA_REGISTER(_1f_west_corner_controller) {
    t.base<StageObject>();
    t.field("animLockBar", &_1f_west_corner_controller::animLockBar);
    t.field("goArrowDown", &_1f_west_corner_controller::goArrowDown);
    t.method("OnClickLockNail", &_1f_west_corner_controller::OnClickLockNail);
}

void _1f_west_corner_controller::_Start() {
    if (!Status().unlock_manhole) return;
    if (animLockBar) animLockBar->SetTrigger("init");
    if (goArrowDown) goArrowDown->SetActive(true);
}

void _1f_west_corner_controller::OnClickLockNail() {
    if (SelectedItem() != Item::BAR) return;
    UseUpSelected();
    if (animLockBar) animLockBar->SetTrigger("on");
    if (goArrowDown) {
        // The arrows have started by now: an arrow merely shown would stay refused
        // until the next visit, so the way is opened through its group.
        if (auto* group = goArrowDown->GetComponentInParent<ArrowController>()) group->SetActive_Down(true);
        goArrowDown->SetActive(true);
    }
    Status().unlock_manhole = true;
}

}  // namespace vemra
