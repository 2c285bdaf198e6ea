#pragma once
// The west power room: the elevator's motor and the red battery run on a rail
// that leaves the room for the 6F rooms. Tapped, each rolls off along the rail to
// wherever the central shaft's height sends it; coupled both at the elevator's
// shaft, the switch connects the elevator to the roof. A spare battery sits in a
// socket on the wall.
#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class _5f_west_power_controller : public StageObject {
    VEMRA_COMPONENT(_5f_west_power_controller)
public:
    Handle<GameObject> goNextRail;
    Handle<GameObject> goRedBattery;
    Handle<GameObject> goEvMortor;  // with an animator
    Handle<GameObject> goShaft;     // with an animator
    Handle<GameObject> goSwitch;    // with an animator and a collider
    Handle<GameObject> goFade;
    Handle<GameObject> goItemBattery;

    static constexpr float MORTOR_INIT_X = 50.0f;
    static constexpr float BATTERY_INIT_X = -10.0f;
    static constexpr float MOVE_X_WIDTH = 180.0f;
    static constexpr float MORTOR_JOIN_X = -23.0f;
    static constexpr float BATTERY_JOIN_X = 19.0f;
    static constexpr float ROLL_TIME = 2.0f;
    // The battery's run into the motor and its roll back.
    static constexpr float KNOCK_X = 10.0f;
    static constexpr float KNOCK_TIME = 0.25f;
    static constexpr float KNOCK_SOUND_DELAY = 0.1f;
    static constexpr float BOUNCE_X = 0.0f;
    static constexpr float BOUNCE_TIME = 1.0f;
    static constexpr int SOUND_ROLL = 67;
    static constexpr int SOUND_KNOCK = 68;
    static constexpr int SOUND_SWITCH = 70;
    static constexpr int SOUND_MORTOR_RUN = 71;
    static constexpr int SOUND_REFUSED = 151;
    static constexpr int SOUND_BATTERY_SET = 79;
    static constexpr const char* MORTOR_ROLE_STATE = "Base Layer.mortor_role";

    void OnClickMortor();
    void OnClickBattery();
    void OnClickSwitch();
    void OnClickBatterySocket();

    // Where the rail takes a thing that rolls out at a shaft height: the upper or
    // the lower 6F room, or -1 at the bottom, where it only rolls out of sight.
    static int RailDestination(int shaft_level);

protected:
    void _Start() override;
    void _Destroy() override;

private:
    // The motor rolls off along the rail.
    void RollMortor();
    Routine KnockMortor();
};

}  // namespace vemra
