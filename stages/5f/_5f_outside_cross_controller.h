#pragma once
// The cross-walk outside 5F. Once the west power room has coupled the elevator
// to the roof, the joint on the elevator's track stands pushed home.
#include "core/stage_object.h"

namespace vemra {

class _5f_outside_cross_controller : public StageObject {
    VEMRA_COMPONENT(_5f_outside_cross_controller)
public:
    Handle<GameObject> goJoint;

    static constexpr float JOINT_CONNECTED_X = -74.5f;  // local

protected:
    void _Start() override;
};

}  // namespace vemra
