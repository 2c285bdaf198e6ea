#pragma once
// The backyard: a tainted pond that detergent cleans, and the ivy that grows from
// the flower pot once it has fallen from the 2F terrace. Grown tall enough, the
// ivy is a way up to the terrace.
#include <vector>

#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class _1f_tainted_area_controller : public StageObject {
    VEMRA_COMPONENT(_1f_tainted_area_controller)
public:
    Handle<GameObject> goFlowerPot;
    std::vector<Handle<GameObject>> goTsuta;  // ivy: 0 young, 1 grown, 2 purified
    std::vector<Handle<GameObject>> goPond;   // 0 tainted water, 1 clean water
    Handle<GameObject> goArrow_Up;
    std::vector<Handle<GameObject>> goBud;    // two buds, each with an animator

    // One past Config::POT_FLOWER_GROW_LV1: the ivy is grown from here on.
    static constexpr int IVY_GROWN_STEP = 9;
    static constexpr int IVY_YOUNG = 0, IVY_GROWN = 1, IVY_PURIFIED = 2;
    static constexpr int TAINTED_WATER = 0, CLEAN_WATER = 1;
    static constexpr int SOUND_POND = 20;
    static constexpr float POND_FADE_TIME = 2.0f;
    static constexpr float FIRST_BUD_DELAY = 1.0f;
    static constexpr float SECOND_BUD_DELAY = 0.66f;
    static constexpr float IVY_FADE_TIME = 2.0f;

    void OnClickPond();

protected:
    void _Start() override;

private:
    // The buds open one after the other and the purified ivy fades in.
    Routine Bloom();
};

}  // namespace vemra
