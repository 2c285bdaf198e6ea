#pragma once
// The 9F centre around the shaft's head. At normal height the head stands here
// as a platform with the ladder down into the 8F compartment; one level low it
// has sunk and the room is a flat floor the roof can be crossed over. Two hatch
// covers on either look stay shut until the chain cutter and the scissors sit in
// their places on the 8F stairs below.
#include <vector>

#include "core/stage_object.h"

namespace vemra {

class ArrowController;

class _9f_central_controller : public StageObject {
    VEMRA_COMPONENT(_9f_central_controller)
public:
    // [0] goes with the chain cutter in place, [1] with the scissors.
    std::vector<Handle<GameObject>> goHatch_Flat;
    std::vector<Handle<GameObject>> goHatch_Top;
    Handle<GameObject> goFlat;
    Handle<GameObject> goTop;
    Handle<ArrowController> scArrow;

    // The flat floor with the ways across (true), or the shaft's head with the
    // way down (false).
    void ChangeToFlat(bool fOn);

protected:
    void _Start() override;
};

}  // namespace vemra
