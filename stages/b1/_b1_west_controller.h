#pragma once
// Basement west end: the end of the rails, where Kako lies. Woken in time she is
// rescued; otherwise the minecart runs over her. The ride stops here and the
// state of the girls decides what follows: a story stage, or the credit roll.
#include <vector>

#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class _b1_west_controller : public StageObject {
    VEMRA_COMPONENT(_b1_west_controller)
public:
    Handle<GameObject> goKako;                // animator bool "on"
    std::vector<Handle<GameObject>> goBlood;  // where she lay, the splash, the smear
    Handle<GameObject> goMinecart;
    Handle<GameObject> goItabariPiece;        // a fence board carried along from the tunnel
    std::vector<Handle<GameObject>> goGirls;  // seated figures 0 to 8
    Handle<GameObject> goCredit;              // the basement's credit roll
    Handle<GameObject> goFade;
    // The story stages of epilogue types 1, 2 and 3.
    int stage_id_epilogue_1 = 0;
    int stage_id_epilogue_2 = 0;
    int stage_id_epilogue_3 = 0;

    int epilogue_type = 0;  // from the record at the start, never saved

    static constexpr int SOUND_RIDE = 117;
    static constexpr int SOUND_RUN_OVER = 121;
    static constexpr float ARRIVE_X = -360.0f;
    static constexpr float ARRIVE_TIME = 2.0f;
    static constexpr float CREDIT_AFTER = 1.5f;
    static constexpr float RUN_OVER_AT = 0.4f;
    static constexpr float BODY_GONE_AFTER = 0.35f;
    static constexpr float SPLASH_AFTER = 0.25f;
    static constexpr float SMEAR_X = -47.5f;
    static constexpr float SMEAR_TIME = 2.0f;
    static constexpr float LOOP_FADE = 4.0f;
    static constexpr float FADE_AFTER = 2.0f;
    static constexpr float FADE_TIME = 3.0f;
    static constexpr float VOICE_FADE = 0.5f;

    void SetGirlsToRide();
    void OnClickGirl();

protected:
    void _Start() override;
    void OnDisable() override;

private:
    Routine RunOverKako();
    Routine FadeToStory(int stage_id);
};

}  // namespace vemra
