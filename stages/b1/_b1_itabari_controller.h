#pragma once
// Basement tunnel: a board fence bars the rails. On foot it is only in the way;
// the minecart on its ride smashes through it and runs on west.
#include <vector>

#include "core/stage_id.h"
#include "core/stage_object.h"

namespace vemra {

class _b1_itabari_controller : public StageObject {
    VEMRA_COMPONENT(_b1_itabari_controller)
public:
    Handle<GameObject> goMinecart;
    Handle<GameObject> goItabari;             // the board fence
    std::vector<Handle<GameObject>> goGirls;  // seated figures 0 to 8
    int stage_id_ride = StageID::BASEMENT_WEST_END;

    int epilogue_type = 0;  // from the record at the start, never saved

    static constexpr int SOUND_RIDE = 117;
    static constexpr int SOUND_SMASH = 124;
    static constexpr float SMASH_AT = 0.75f;
    static constexpr float FENCE_GONE_AFTER = 0.1f;
    static constexpr float PASS_X = -360.0f;
    static constexpr float PASS_TIME = 2.0f;
    static constexpr float LOOP_VOLUME = 0.5f;
    static constexpr float LOOP_FADE = 3.0f;
    static constexpr float LOOP_WALK_FADE = 0.5f;

    void SetGirlsToRide();

protected:
    void _Start() override;
};

}  // namespace vemra
