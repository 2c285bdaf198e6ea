/*
 * Builds the hall from the saved status and lets a click on the cable change it. The cable flips
 * with its sound on every click; the shake, the new shaft position, the animation and the check on
 * Yagami follow only if the shaft can move. On a later visit _Start shows the same result without
 * sound or shake.
 */
#include "stages/1f/_1f_central_controller.h"

#include "core/config.h"
#include "engine/rumble.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_1f_central_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_1f_central_controller, goUpperShaft, goPowerCable, goPowerOn, psSandSplash, trBase);
    VEMRA_METHODS(_1f_central_controller, OnClickPowerCable);
}

namespace {
bool PanelBlackedOut(const UserStatus& s) { return s.blackout_on_solarpanel == Config::BLACKOUT_PANEL_NEW; }
}  // namespace

void _1f_central_controller::_Start() {
    const UserStatus& s = Status();
    ShowOneOf(goPowerCable, s.central_shaft_cable ? 1 : 0);
    if (s.central_shaft_cable && s.central_main_power && !PanelBlackedOut(s)) Show(goPowerOn);
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW) Trigger(goUpperShaft, "init_down");
}

void _1f_central_controller::OnDisable() { Tweens::KillAll(); }

void _1f_central_controller::OnClickPowerCable() {
    UserStatus& s = Status();
    s.central_shaft_cable = !s.central_shaft_cable;
    const bool attached = s.central_shaft_cable;
    ShowOneOf(goPowerCable, attached ? 1 : 0);
    PlaySound(SOUND_CABLE);

    // A sunk shaft without power stays where it is whichever way the cable goes.
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW && (!s.central_main_power || PanelBlackedOut(s)))
        return;

    StartRoutine(*this, TiltBase());
    Show(goPowerOn, attached);
    s.central_shaft_pos = attached ? Config::MAIN_SHAFT_LEVEL_NORMAL : Config::MAIN_SHAFT_LEVEL_LOW;
    Trigger(goUpperShaft, attached ? "up" : "down");
    Play(psSandSplash);

    // Her sound is set for 1.5 s and her death for 3 s, both shorter than the 3.2 s given to the
    // shake.
    if (s.cut_yagami_face && !s.blade_pedestal_release && s.IsGirlActive(Girl::YAGAMI)) {
        PlaySoundDelay(SOUND_YAGAMI, YAGAMI_SOUND_DELAY);
        GirlDead(Girl::YAGAMI, YAGAMI_DEATH_DELAY);
    }
}

Routine _1f_central_controller::TiltBase() {
    // The lock is a local of the coroutine, so it lives across the wait below and ends with the
    // routine.
    InputLock lock = LockInput();
    Hide(goArrow);
    PlayShaft(1);
    co_await Rumble(trBase, TILT_DEPTH, TILT_TIME, TILT_FLASHES);
    Show(goArrow);
}

}  // namespace vemra
