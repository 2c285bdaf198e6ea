#pragma once
// The Lady shut in a vase up to her neck, with the evil plant growing towards her
// from the 1F flower pot. Fully grown it swallows her; the hammer breaks the vase
// and lets her out.
#include <vector>

#include "core/stage_object.h"

namespace vemra {

class _3f_evil_plant_controller : public StageObject {
    VEMRA_COMPONENT(_3f_evil_plant_controller)
public:
    std::vector<Handle<GameObject>> goTsuta;  // ivy: 0 reaching into the room, 1 grown over her
    std::vector<Handle<GameObject>> goTsubo;  // vase: 0 whole, 1 broken
    Handle<GameObject> goLadyHead;
    Handle<GameObject> goLadyBody;
    Handle<GameObject> goLadyRescue;
    Handle<GameObject> goLadyEvacuation;
    Handle<GameObject> goPieces;
    std::vector<Handle<GameObject>> trPieces;  // the five shards

    static constexpr int IVY_REACHING = 0, IVY_OVER_HER = 1;
    static constexpr int VASE_WHOLE = 0, VASE_BROKEN = 1;
    // One past Config::POT_FLOWER_GROW_LV2: the ivy has reached the room.
    static constexpr int IVY_REACHES_STEP = 25;
    static constexpr int SOUND_BREAK = 99;

    struct Shard {
        Vec2 offset;
        float fall_time;
        float spin_time;  // 0: no spin
    };
    static constexpr Shard SHARDS[] = {
        {{5, 10}, 0.3f, 0},
        {{-5, 10}, 0.5f, 0.5f},
        {{5, 10}, 0.3f, 0.3f},
        {{-5, 10}, 0.4f, 0.4f},
        {{5, 10}, 0.5f, 0},
    };

    void OnClickTsubo();
    void OnClickGirl();

protected:
    void _Start() override;
};

}  // namespace vemra
