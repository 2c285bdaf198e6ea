/*
 * Turns metal on the base, battery charge and a lever pull into a key. The base record runs from
 * empty to amalgam or gold and then to the matching key, and the lever presses only at the middle
 * step. The outcome is recorded at the pull, while the visible swap waits for
 * PressMachineEvent::PressOver on the head's clip, so leaving in mid-press still finds the key on
 * the next _Start.
 */
#include "stages/6f/_6f_press_machine_controller.h"

#include <algorithm>

#include "core/config.h"
#include "inventory/battery_indicator_controller.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_6f_press_machine_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_6f_press_machine_controller, goPressHead, goRasenBar, goAmalgamOnBase, goGoldOnBase,
                 goItemAgatsumaKey, goItemGoldenKey, goLever, goItemBattery, scBatteryIndicator);
    VEMRA_METHODS(_6f_press_machine_controller, OnClickLever, OnClickPressBase, OnClickBatterySocket);
}

void _6f_press_machine_controller::_Start() {
    const UserStatus& s = Status();
    if (s.set_press_base == Config::PRESS_BASE_AMALGAM) Show(goAmalgamOnBase);
    if (s.set_press_base == Config::PRESS_BASE_GOLD) Show(goGoldOnBase);
    // The record can still name the key after it was picked up, so the acquisition check keeps it
    // from appearing again.
    if (s.set_press_base == Config::PRESS_BASE_IRON_KEY && !s.IsAcquisitionItem(Item::AGATSUMA_KEY_2))
        Show(goItemAgatsumaKey);
    if (s.set_press_base == Config::PRESS_BASE_GOLD_KEY && !s.IsAcquisitionItem(Item::GOLDEN_KEY_2))
        Show(goItemGoldenKey);
    if (s.battery_location == Config::BATTERY_LOCATION_PRESS) {
        Show(goItemBattery);
        LightIndicator();
    }
}

bool _6f_press_machine_controller::PressDown() const {
    const Animator* head = goPressHead.get();
    return head && head->IsInState(PRESS_DOWN_STATE);
}

void _6f_press_machine_controller::LightIndicator() {
    if (BatteryIndicatorController* lamp = scBatteryIndicator.get()) {
        lamp->isSetBattery = true;
        lamp->Lit();
    }
}

void _6f_press_machine_controller::OnClickPressBase() {
    UserStatus& s = Status();
    if (PressDown() || s.set_press_base != Config::PRESS_BASE_NONE) return;
    // One tap lays one thing: amalgam is tried only when the gold filling was not used.
    if (UseSelected(Item::GOLD_FILLING)) {
        Show(goGoldOnBase);
        s.set_press_base = Config::PRESS_BASE_GOLD;
    } else if (UseSelected(Item::AMALGAM)) {
        Show(goAmalgamOnBase);
        s.set_press_base = Config::PRESS_BASE_AMALGAM;
    } else {
        return;
    }
    PlaySound(SOUND_SET_BASE);
}

void _6f_press_machine_controller::OnClickLever() {
    Trigger(goLever, "on");
    UserStatus& s = Status();
    // Power is tested before the base, so a weak or absent battery raises the alert even with
    // nothing to press.
    if (s.battery_location != Config::BATTERY_LOCATION_PRESS || s.battery_charge_level < Config::BATTERY_CHARGE_PRESS) {
        if (BatteryIndicatorController* lamp = scBatteryIndicator.get()) lamp->Alert();
        return;
    }
    if (s.set_press_base != Config::PRESS_BASE_AMALGAM && s.set_press_base != Config::PRESS_BASE_GOLD) return;
    if (PressDown()) return;
    Trigger(goPressHead, "on");
    // Multiplying relies on the base test above: a finished key at 11 would otherwise become 121.
    s.set_press_base *= 11;  // 1 -> 11, 2 -> 22
    // The charge test above already keeps this from going below 0; the lamp is relit later, in
    // PressOver.
    s.battery_charge_level = std::max(0, s.battery_charge_level - Config::BATTERY_CHARGE_PRESS);
}

void _6f_press_machine_controller::OnClickBatterySocket() {
    if (!UseSelected(Item::BATTERY, Use::Store)) return;
    Show(goItemBattery);
    PlaySound(SOUND_BATTERY_SET);
    Status().battery_location = Config::BATTERY_LOCATION_PRESS;
    LightIndicator();
}

}  // namespace vemra
