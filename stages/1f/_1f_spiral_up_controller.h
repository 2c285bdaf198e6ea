#pragma once
// The foot of the spiral stairs. Its door is held by the same bar as the backyard
// door in the central west room.
#include "core/stage_object.h"

namespace vemra {

class Animator;

class _1f_spiral_up_controller : public StageObject {
    VEMRA_COMPONENT(_1f_spiral_up_controller)
public:
    Handle<Animator> animDoor;

    void OnClickDoor(int nStage);

protected:
    void _Start() override {}
};

}  // namespace vemra
