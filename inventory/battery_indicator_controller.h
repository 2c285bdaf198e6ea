#pragma once
// The charge lamp beside a battery socket (5F dental room, 6F press, roof charger).
// It lives here rather than with the rooms because the battery item switches it
// off when the battery is picked up, and the inventory sits below the rooms.
#include <vector>

#include "engine/registry.h"
#include "engine/sprite.h"

namespace vemra {

class SpriteRenderer;

class BatteryIndicatorController : public Component {
    VEMRA_COMPONENT(BatteryIndicatorController)
public:
    // 0 off, 1 to 4 charge levels, 5 alert.
    std::vector<SpriteRef> spLED;
    // A battery sits in the socket this lamp belongs to.
    bool isSetBattery = false;

    static constexpr int LED_OFF = 0;
    static constexpr int LED_ALERT = 5;
    static constexpr float ALERT_BLINK_TIME = 0.3f;
    static constexpr int ALERT_BLINKS = 5;

    // Shows the charge of the record, only while a battery is set.
    void Lit();
    // Blinks the alert lamp, then shows the charge again if a battery is set.
    void Alert();
    void Off();

    // The LED picture for a charge level.
    static int LedForCharge(int charge);

private:
    SpriteRenderer* Lamp() const;
    void Show(int led);
};

}  // namespace vemra
