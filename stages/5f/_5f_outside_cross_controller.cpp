/*
 * Moves the joint to its coupled x at start when the record has the rooftop connected, keeping its
 * y; otherwise the scene's placement stands.
 */
#include "stages/5f/_5f_outside_cross_controller.h"

#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_5f_outside_cross_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_5f_outside_cross_controller, goJoint);
}

void _5f_outside_cross_controller::_Start() {
    if (!Status().ev_connect_to_rooftop) return;
    if (GameObject* joint = goJoint.get())
        joint->SetLocalPosition({JOINT_CONNECTED_X, joint->localPosition().y});
}

}  // namespace vemra
