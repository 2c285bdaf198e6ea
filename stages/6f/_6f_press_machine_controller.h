#pragma once
// 6F press machine: amalgam or a gold filling laid on the base is stamped into a
// key when the lever is pulled, if the battery in the socket holds enough charge
// for one press.
#include "core/stage_object.h"

namespace vemra {

class Animator;
class BatteryIndicatorController;

class _6f_press_machine_controller : public StageObject {
    VEMRA_COMPONENT(_6f_press_machine_controller)
public:
    Handle<Animator> goPressHead;
    Handle<GameObject> goRasenBar;
    Handle<GameObject> goAmalgamOnBase;
    Handle<GameObject> goGoldOnBase;
    Handle<GameObject> goItemAgatsumaKey;
    Handle<GameObject> goItemGoldenKey;
    Handle<Animator> goLever;
    Handle<GameObject> goItemBattery;
    Handle<BatteryIndicatorController> scBatteryIndicator;

    static constexpr const char* PRESS_DOWN_STATE = "Base Layer.press_machine_down";
    static constexpr int SOUND_SET_BASE = 34;
    static constexpr int SOUND_BATTERY_SET = 79;

    void OnClickLever();
    void OnClickPressBase();
    void OnClickBatterySocket();

protected:
    void _Start() override;

private:
    bool PressDown() const;
    void LightIndicator();
};

}  // namespace vemra
