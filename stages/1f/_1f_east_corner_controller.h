#pragma once
// The east corner, under the roof's edge: where Tanaka lands when she crawls off.
#include "core/stage_object.h"

namespace vemra {

class _1f_east_corner_controller : public StageObject {
    VEMRA_COMPONENT(_1f_east_corner_controller)
public:
    Handle<GameObject> goTanaka_spear;

protected:
    void _Start() override;
};

}  // namespace vemra
