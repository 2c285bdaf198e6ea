#pragma once
// Outside 3F on the east side: the evil plant's ivy climbs past here once it has
// grown beyond the second stage, withered where the pond below was cleaned.
#include <vector>

#include "core/stage_object.h"

namespace vemra {

class _3f_east_outside_controller : public StageObject {
    VEMRA_COMPONENT(_3f_east_outside_controller)
public:
    std::vector<Handle<GameObject>> goTsuta;  // ivy: 0 grown, 1 purified

    static constexpr int IVY_GROWN = 0, IVY_PURIFIED = 1;
    // One past Config::POT_FLOWER_GROW_LV2.
    static constexpr int IVY_REACHES_STEP = 25;

protected:
    void _Start() override;
};

}  // namespace vemra
