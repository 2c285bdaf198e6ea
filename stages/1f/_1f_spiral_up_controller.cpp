/*
 * Changes the stage through the door once backyard_door_unlock is set, which the central west room
 * does; until then a click only plays the door's other animation.
 */
#include "stages/1f/_1f_spiral_up_controller.h"

#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_1f_spiral_up_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_1f_spiral_up_controller, animDoor);
    VEMRA_METHODS(_1f_spiral_up_controller, OnClickDoor);
    t.exit("OnClickDoor", "doors");
}

void _1f_spiral_up_controller::OnClickDoor(int nStage) {
    if (!Status().backyard_door_unlock) {
        Trigger(animDoor, "gacha");
        return;
    }
    Trigger(animDoor, "open");
    ChangeStage(nStage);
}

}  // namespace vemra
