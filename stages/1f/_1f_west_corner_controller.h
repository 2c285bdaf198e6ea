#pragma once
// The west corner: a manhole nailed shut. Prying the nail out with the iron bar
// opens the way down to the basement.
#include "core/stage_object.h"

namespace vemra {

class Animator;

class _1f_west_corner_controller : public StageObject {
    VEMRA_COMPONENT(_1f_west_corner_controller)
public:
    Handle<Animator> animLockBar;  // the manhole's lock
    Handle<GameObject> goArrowDown;

    void OnClickLockNail();

protected:
    void _Start() override;
};

}  // namespace vemra
