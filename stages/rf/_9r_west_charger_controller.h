#pragma once
// The battery charger on the roof's west side, fed by the copper board reacting
// in the acid pool. A battery set in it gains charge with each step while the
// board reacts; its neon glows while there is power and its lamp shows the charge.
#include "core/stage_object.h"

namespace vemra {

class BatteryIndicatorController;

class _9r_west_charger_controller : public StageObject {
    VEMRA_COMPONENT(_9r_west_charger_controller)
public:
    Handle<GameObject> goChargeNeon;
    Handle<BatteryIndicatorController> scIndicator;
    Handle<GameObject> goItemBattery;
    Handle<GameObject> trArrow_left;

    static constexpr int SOUND_BATTERY_SET = 79;

    void OnClickBatteryStore();

protected:
    void _Start() override;

private:
    void LightIndicator();
};

}  // namespace vemra
