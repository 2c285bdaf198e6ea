/*
 * Rebuilds the room from the saved record at start, then turns taps into rail moves that change
 * both that record and the tweened objects. The motor and the battery each have a recorded room;
 * rolling one into a room where the other waits pushes the other further along, so the two do not
 * share it. The switch needs both recorded as joined at the shaft, a state written by the battery
 * taps in the 6F rooms and only read here.
 */
#include "stages/5f/_5f_west_power_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_5f_west_power_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_5f_west_power_controller, goNextRail, goRedBattery, goEvMortor, goShaft, goSwitch, goFade,
                 goItemBattery);
    VEMRA_METHODS(_5f_west_power_controller, OnClickMortor, OnClickBattery, OnClickSwitch, OnClickBatterySocket);
}

namespace {

Animator* AnimatorOf(const Handle<GameObject>& o) {
    GameObject* object = o.get();
    return object ? object->GetComponent<Animator>() : nullptr;
}

void SetX(const Handle<GameObject>& o, float x) {
    if (GameObject* object = o.get()) object->SetPosition({x, object->position().y});
}

}  // namespace

int _5f_west_power_controller::RailDestination(int shaft_level) {
    if (shaft_level == Config::MAIN_SHAFT_LEVEL_LOW) return Config::RAIL_ROOM_UPPER;
    if (shaft_level == Config::MAIN_SHAFT_LEVEL_NORMAL) return Config::RAIL_ROOM_LOWER;
    return -1;
}

void _5f_west_power_controller::_Start() {
    const UserStatus& s = Status();
    EnableCollider(goSwitch, false);
    if (s.red_battery_pos == Config::RAIL_ROOM_LEFT) Show(goRedBattery);
    if (s.ev_mortor_pos == Config::RAIL_ROOM_LEFT) Show(goEvMortor);
    if (s.red_battery_pos == Config::RAIL_ROOM_LEFT_JOIN) {
        SetX(goRedBattery, BATTERY_JOIN_X);
        Show(goRedBattery);
        if (Animator* sw = AnimatorOf(goSwitch)) sw->SetBool("on", s.ev_connect_to_rooftop);
        // The switch was made unclickable above and opens up only with the battery joined; the
        // motor is checked later, in OnClickSwitch.
        EnableCollider(goSwitch, true);
    }
    if (s.ev_mortor_pos == Config::RAIL_ROOM_LEFT_JOIN) {
        SetX(goEvMortor, MORTOR_JOIN_X);
        Show(goEvMortor);
        Trigger(goShaft, "set");
        Trigger(goEvMortor, "set");
    }
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW) Show(goNextRail);
    if (s.battery_location == Config::BATTERY_LOCATION_NONE && !s.IsAcquisitionItem(Item::BATTERY))
        Show(goItemBattery);
}

// A roll cut short by leaving loses nothing, since its destination was recorded as it began.
void _5f_west_power_controller::_Destroy() {
    KillTweens(goEvMortor);
    KillTweens(goRedBattery);
}

void _5f_west_power_controller::RollMortor() {
    UserStatus& s = Status();
    s.ev_mortor_dir = 1;
    Tweens::MoveX(goEvMortor, MORTOR_INIT_X + MOVE_X_WIDTH, ROLL_TIME);
    const int to = RailDestination(s.central_shaft_pos);
    // At a height with no onward rail the motor still rolls out of sight, but its recorded place
    // stays, so the next _Start puts it back.
    if (to < 0) return;
    s.ev_mortor_pos = to;
    // The battery waiting in that room is pushed on along the rail.
    if (s.red_battery_pos == to) s.red_battery_pos = Config::RAIL_ROOM_RIGHT;
}

void _5f_west_power_controller::OnClickMortor() {
    if (Status().ev_mortor_pos == Config::RAIL_ROOM_LEFT_JOIN || Tweens::IsTweening(goEvMortor)) return;
    PlaySound(SOUND_ROLL);
    RollMortor();
}

void _5f_west_power_controller::OnClickBattery() {
    UserStatus& s = Status();
    if (s.red_battery_pos == Config::RAIL_ROOM_LEFT_JOIN || Tweens::IsTweening(goRedBattery)) return;
    PlaySound(SOUND_ROLL);
    s.red_battery_dir = 1;
    // With the motor in the way the battery cannot leave: it runs from -10 to 10, sends the motor
    // off and rolls back to 0. Its recorded room does not change.
    if (s.ev_mortor_pos == Config::RAIL_ROOM_LEFT) {
        StartRoutine(*this, KnockMortor());
        return;
    }
    Tweens::MoveX(goRedBattery, BATTERY_INIT_X + MOVE_X_WIDTH, ROLL_TIME);
    const int to = RailDestination(s.central_shaft_pos);
    if (to < 0) return;
    s.red_battery_pos = to;
    if (s.ev_mortor_pos == to) s.ev_mortor_pos = Config::RAIL_ROOM_RIGHT;
}

Routine _5f_west_power_controller::KnockMortor() {
    InputLock lock = LockInput();  // the knock must land before anyone leaves
    PlaySoundDelay(SOUND_KNOCK, KNOCK_SOUND_DELAY);
    co_await Done(Tweens::MoveX(goRedBattery, KNOCK_X, KNOCK_TIME).SetEase(Ease::InQuad));
    // The motor's record changes only here, after the 0.25 s run. The bounce below is not awaited,
    // so the lock goes with the routine as the battery starts back.
    RollMortor();
    PlaySound(SOUND_ROLL);
    Tweens::MoveX(goRedBattery, BOUNCE_X, BOUNCE_TIME).SetEase(Ease::OutQuad);
}

void _5f_west_power_controller::OnClickSwitch() {
    UserStatus& s = Status();
    Animator* mortor = AnimatorOf(goEvMortor);
    // A motor still in this animator state swallows the tap, so the refusal does not sound over
    // it.
    if (mortor && mortor->IsInState(MORTOR_ROLE_STATE)) return;
    if (s.red_battery_pos != Config::RAIL_ROOM_LEFT_JOIN || s.ev_mortor_pos != Config::RAIL_ROOM_LEFT_JOIN) return;
    // Connecting is one-way here: a further tap gets the refusal and leaves the record alone.
    if (s.ev_connect_to_rooftop) {
        PlaySound(SOUND_REFUSED);
        Trigger(goSwitch, "invalid");
        return;
    }
    s.ev_connect_to_rooftop = true;
    if (Animator* sw = AnimatorOf(goSwitch)) sw->SetBool("on", true);
    PlaySound(SOUND_SWITCH);
    PlaySound(SOUND_MORTOR_RUN);
    Trigger(goEvMortor, "on");
    Trigger(goShaft, "onr");
}

void _5f_west_power_controller::OnClickBatterySocket() {
    // Back where it started: the socket here is no place the record counts.
    if (!UseSelected(Item::BATTERY, Use::Store)) return;
    Show(goItemBattery);
    PlaySound(SOUND_BATTERY_SET);
}

}  // namespace vemra
