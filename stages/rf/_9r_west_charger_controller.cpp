/*
 * Rebuilds the charger from the saved status on entry and stores the battery on a click. Both ways
 * end in LightIndicator, so a battery already in place and one just set light the lamp alike.
 */
#include "stages/rf/_9r_west_charger_controller.h"

#include "core/config.h"
#include "inventory/battery_indicator_controller.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_9r_west_charger_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_9r_west_charger_controller, goChargeNeon, scIndicator, goItemBattery, trArrow_left);
    VEMRA_METHODS(_9r_west_charger_controller, OnClickBatteryStore);
}

void _9r_west_charger_controller::_Start() {
    const UserStatus& s = Status();
    // Needs both the board in place and a drain level above 0; either one missing keeps the neon
    // dark.
    Show(goChargeNeon, s.set_copper_board && s.acid_pool_drain_level > 0);
    if (s.battery_location == Config::BATTERY_LOCATION_CHARGER) {
        Show(goItemBattery);
        LightIndicator();
    }
    // With the shaft anywhere but low, the arrow goes to height 0 and keeps its own x.
    if (s.central_shaft_pos != Config::MAIN_SHAFT_LEVEL_LOW)
        if (GameObject* arrow = trArrow_left.get()) arrow->SetPosition({arrow->position().x, 0});
}

void _9r_west_charger_controller::LightIndicator() {
    if (BatteryIndicatorController* lamp = scIndicator.get()) {
        lamp->isSetBattery = true;
        lamp->Lit();
    }
}

void _9r_west_charger_controller::OnClickBatteryStore() {
    if (!UseSelected(Item::BATTERY, Use::Store)) return;
    Show(goItemBattery);
    PlaySound(SOUND_BATTERY_SET);
    Status().battery_location = Config::BATTERY_LOCATION_CHARGER;
    LightIndicator();
}

}  // namespace vemra
