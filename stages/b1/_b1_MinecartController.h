#pragma once
// Basement minecart room: the rescued girls board the minecart and it leaves
// west for good. Agatsuma, after the syringe, cannot ride and limps after it; a
// K16 Kanamori collapses on the platform instead of boarding.
#include <vector>

#include "core/stage_id.h"
#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class _b1_MinecartController : public StageObject {
    VEMRA_COMPONENT(_b1_MinecartController)
public:
    std::vector<Handle<GameObject>> goGirls;  // rider figures 0 to 8 (8: Utsunomiya burned)
    Handle<GameObject> goK16;
    Handle<GameObject> goAgatsumaInjured;     // animator bool "walk"
    Handle<GameObject> goMinecart;
    Handle<GameObject> goFade;
    int stage_id_ride = StageID::BASEMENT_TUNNEL;  // where the ride goes, at once

    int epilogue_type = 0;  // worked out at the tap, never saved

    static constexpr float GIRL_RIDEIN_WAIT = 1.0f;  // the first rider's walk
    static constexpr float FIRST_SEAT_X = 18.0f;
    static constexpr float RIDE_SPAN = 1.2f;
    static constexpr float RIDE_SPAN_STEP = 0.1f;
    static constexpr float MOVE_TIME_STEP = 0.5f;
    static constexpr float K16_DROP_Y = -15.5f;
    static constexpr float K16_DROP_TIME = 0.5f;
    static constexpr float K16_FALL_DELAY = 0.2f;
    static constexpr float K16_FALL_TIME = 0.2f;
    static constexpr float DEPART_X = -360.0f;
    static constexpr float DEPART_TIME = 2.0f;
    static constexpr int SOUND_DEPART = 117;
    static constexpr float LOOP_FADE_IN = 0.5f;
    static constexpr float LOOP_DEPART_VOLUME = 0.5f;
    static constexpr float LOOP_DEPART_FADE = 3.0f;
    static constexpr float INJURED_FADE_IN = 3.0f;
    static constexpr int INJURED_STEPS = 9;
    static constexpr float INJURED_STEP_TIME = 1.0f;
    static constexpr float INJURED_SINK_TIME = 0.1f;
    static constexpr float INJURED_REST = 2.0f;

    void OnClickMinecart();
    void DepartMinecart();
    Routine RideAndRun();
    Routine DoAgatsumaInjured();

protected:
    void _Start() override;
    void _Destroy() override;

private:
    void Depart();
};

}  // namespace vemra
