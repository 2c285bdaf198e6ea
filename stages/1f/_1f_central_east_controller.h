#pragma once
// East of the central hall: the iron bar lies in a case that a golden key unlocks.
#include "core/stage_object.h"

namespace vemra {

class Animator;

class _1f_central_east_controller : public StageObject {
    VEMRA_COMPONENT(_1f_central_east_controller)
public:
    Handle<GameObject> goItemBar;  // the bar item; its collider makes it pickable
    Handle<Animator> animLockBar;  // the case's lock

    void OnClickKeyHole();

protected:
    void _Start() override;
};

}  // namespace vemra
