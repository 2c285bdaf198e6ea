#pragma once
// The terrace east of the shaft. A flower pot stands on the parapet over the
// backyard; pushed off, it falls and leaves the key it hid. The plant it seeds
// below climbs back up the wall: grown past the parapet, its ivy is a way down to
// the backyard and up to the 3F terrace, and it withers once the pond is clean.
#include <vector>

#include "core/stage_object.h"

namespace vemra {

class _2f_east_outside_controller : public StageObject {
    VEMRA_COMPONENT(_2f_east_outside_controller)
public:
    Handle<GameObject> goFlowerPot;             // with an animator: "move" pushes it off
    std::vector<Handle<GameObject>> goTsuta;    // ivy: 0 over the parapet, 1 up to 3F
    std::vector<Handle<GameObject>> goWither;   // the same two, withered
    std::vector<Handle<GameObject>> goArrows;   // the ivy's ways: 0 up to 3F, 1 down to the backyard
    Handle<GameObject> goItem_key;              // the key the pot stood on

    // One past Config::POT_FLOWER_GROW_LV1 and POT_FLOWER_GROW_LV2.
    static constexpr int IVY_OVER_PARAPET_STEP = 9;
    static constexpr int IVY_UP_TO_3F_STEP = 25;
    static constexpr int SOUND_POT = 12;

    void OnClickFlowerPot();

protected:
    void _Start() override;
};

}  // namespace vemra
