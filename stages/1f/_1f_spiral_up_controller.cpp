#include "stages/1f/_1f_spiral_up_controller.h"

#include "engine/animator.h"
#include "stages/1f/ground_floor.h"

namespace vemra {

VEMRA_REGISTER(_1f_spiral_up_controller) {
    t.base<StageObject>();
    t.field("animDoor", &_1f_spiral_up_controller::animDoor);
    t.method("OnClickDoor", &_1f_spiral_up_controller::OnClickDoor);
}

void _1f_spiral_up_controller::OnClickDoor(int nStage) {
    if (!ground_floor::Status().backyard_door_unlock) {
        if (animDoor) animDoor->SetTrigger("gacha");
        return;
    }
    if (animDoor) animDoor->SetTrigger("open");
    ground_floor::ChangeStage(nStage, 0);
}

}  // namespace vemra
