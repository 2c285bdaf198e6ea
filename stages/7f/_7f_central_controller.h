#pragma once
// 7F central: the shaft's compartment on this floor, where the ladder cranked up
// from 6F arrives. Without the ladder there is no way down.
#include "core/stage_object.h"

namespace vemra {

class _7f_central_controller : public StageObject {
    VEMRA_COMPONENT(_7f_central_controller)
public:
    Handle<GameObject> goLadder;  // with the way down on it

protected:
    void _Start() override;
};

}  // namespace vemra
