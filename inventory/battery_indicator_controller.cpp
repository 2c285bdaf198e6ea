/*
 * Drives a lamp by swapping its sprite from the spLED list and fading it for the alert. Lit takes
 * the picture from the charge in the user record, while Alert runs a blink whose completion calls
 * Lit again. The isSetBattery flag, set from outside, decides whether the charge is shown.
 */
#include "inventory/battery_indicator_controller.h"

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/components.h"
#include "engine/tween.h"

namespace vemra {

VEMRA_REGISTER(BatteryIndicatorController) {
    t.field("spLED", &BatteryIndicatorController::spLED);
    t.field("isSetBattery", &BatteryIndicatorController::isSetBattery);
    t.method("Lit", &BatteryIndicatorController::Lit);
    t.method("Alert", &BatteryIndicatorController::Alert);
    t.method("Off", &BatteryIndicatorController::Off);
}

// Charges 1 to 4 give 1, 5 to 9 give 2, and only BATTERY_CHARGE_MAX or more gives 4.
int BatteryIndicatorController::LedForCharge(int charge) {
    if (charge <= 0) return 0;
    if (charge <= 4) return 1;
    if (charge <= 9) return 2;
    if (charge < Config::BATTERY_CHARGE_MAX) return 3;
    return 4;
}

SpriteRenderer* BatteryIndicatorController::Lamp() const {
    return gameObject().GetComponent<SpriteRenderer>();
}

void BatteryIndicatorController::Show(int led) {
    SpriteRenderer* lamp = Lamp();
    if (!lamp) return;
    // An index beyond the list leaves the current picture in place.
    if (led >= 0 && led < static_cast<int>(spLED.size()))
        lamp->sprite = spLED[static_cast<size_t>(led)];
}

void BatteryIndicatorController::Lit() {
    if (!isSetBattery) return;
    SpriteRenderer* lamp = Lamp();
    if (!lamp) return;
    // Ends a running alert first; its fade would otherwise go on changing the colour set below.
    Tweens::Kill(lamp);
    Show(LedForCharge(UserProfile::Instance().GetUserStatus().battery_charge_level));
    lamp->color = Color::White();
}

void BatteryIndicatorController::Alert() {
    SpriteRenderer* lamp = Lamp();
    if (!lamp) return;
    Show(LED_ALERT);
    lamp->color = Color::White();
    Tweens::Kill(lamp);
    // The blink lasts 5 x 0.3 = 1.5 seconds, during which this component may be destroyed, so the
    // callback holds a handle and checks it.
    Handle<BatteryIndicatorController> self(this);
    Tweens::Fade(Handle<SpriteRenderer>(lamp), 0, ALERT_BLINK_TIME)
        .SetLoops(ALERT_BLINKS, LoopType::Restart)
        .OnComplete([self] {
            if (auto* me = self.get(); me && me->isSetBattery) me->Lit();
        });
}

void BatteryIndicatorController::Off() {
    Show(LED_OFF);
}

}  // namespace vemra
