#pragma once
// The 5F compartment of the central shaft, under the central ladder. The ladder
// leads up while it hangs low; once the 6F handle has drawn it up, it is gone
// from here. At the shaft's normal height the west rail runs on past the room.
#include "core/stage_object.h"

namespace vemra {

class _5f_central_controller : public StageObject {
    VEMRA_COMPONENT(_5f_central_controller)
public:
    Handle<GameObject> goLadder;  // an arrow group with its way up
    Handle<GameObject> goNextRail_L;

protected:
    void _Start() override;
};

}  // namespace vemra
