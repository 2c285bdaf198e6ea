#pragma once
// The dental room: Akutsu strapped to a dentist's chair. The forceps pull her
// tooth and drop its amalgam filling; one of Agatsuma's keys opens the belt's
// lock. A battery in the wall socket drains with every step and powers the magnet
// that catches the scissors falling from 6F; its lamp shows the charge.
#include "core/stage_object.h"

namespace vemra {

class BatteryIndicatorController;

class _5f_dental_room_controller : public StageObject {
    VEMRA_COMPONENT(_5f_dental_room_controller)
public:
    Handle<GameObject> goGirl;          // with an animator
    Handle<GameObject> goScissorsHit;   // the scissors that fell on her
    Handle<GameObject> goItemAmalgam;
    Handle<GameObject> goItemScissors;  // optional: the pickable scissors in her
    Handle<GameObject> goItemScissorsMag;  // held by the magnet, with an animator
    Handle<GameObject> goItemScissorsFloor;
    Handle<GameObject> goItemBattery;
    Handle<GameObject> goBindBelt;      // with an animator
    Handle<BatteryIndicatorController> scBatteryIndicator;
    Handle<GameObject> goItemBall;

    static constexpr int SOUND_BATTERY_SET = 79;
    static constexpr int SOUND_KEY = 87;

    void OnClickGirl();
    void OnClickBatterySocket();
    void OnClickKeyHole();

protected:
    void _Start() override;

private:
    void LightIndicator();
};

}  // namespace vemra
