/*
 * Sets out the chair, the girl and the loose items from the record, then handles three taps. A tap
 * on the girl is tried in a fixed order: rescue if the chair is released and she is active, then
 * the scissors in her, then the forceps. The keyhole releases the chair and so makes the rescue
 * possible. The socket saves where the battery is, which _Start reads to light the indicator and
 * pose the scissors on the magnet.
 */
#include "stages/5f/_5f_dental_room_controller.h"

#include "core/config.h"
#include "inventory/battery_indicator_controller.h"
#include "inventory/item_controller.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_5f_dental_room_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_5f_dental_room_controller, goGirl, goScissorsHit, goItemAmalgam, goItemScissors, goItemScissorsMag,
                 goItemScissorsFloor, goItemBattery, goBindBelt, scBatteryIndicator, goItemBall);
    VEMRA_METHODS(_5f_dental_room_controller, OnClickGirl, OnClickBatterySocket, OnClickKeyHole);
    // The girl tap reaches the scissors in her only where a room has them.
    t.optional({"goItemScissors"});
}

namespace {

bool AkutsuGone(const UserStatus& s) {
    return s.girl_rescued[Girl::AKUTSU] || s.pod_ride_girl == Girl::AKUTSU;
}

// A null handle counts as not shown, and so does an active object under an inactive parent.
bool Shows(const Handle<GameObject>& o) {
    const GameObject* object = o.get();
    return object && object->activeInHierarchy();
}

}  // namespace

void _5f_dental_room_controller::_Start() {
    const UserStatus& s = Status();
    // Once acquired or set in the west, the scissors appear in none of the places tested below.
    const bool scissors_free = !s.set_west_scissors && !s.IsAcquisitionItem(Item::SCISSORS);
    if (s.release_dental_chair) Hide(goBindBelt);
    if (AkutsuGone(s)) {
        Hide(goGirl);
    } else if (s.tooth_yanked && s.scissors_fall_pos != Config::SCISSORS_FALL_ON_GIRL) {
        Trigger(goGirl, s.release_dental_chair ? "awake_init" : "init");
    } else if (s.scissors_fall_pos == Config::SCISSORS_FALL_ON_GIRL) {
        // With the scissors in her, a pulled tooth means the dead pose, whether or not the chair
        // was released.
        Trigger(goGirl, s.tooth_yanked ? "init_dead" : "init_scissors");
        if (scissors_free) Show(goScissorsHit);
    }
    if (s.tooth_yanked && !s.IsAcquisitionItem(Item::AMALGAM)) Show(goItemAmalgam);
    if (s.battery_location == Config::BATTERY_LOCATION_DENTAL) {
        Show(goItemBattery);
        LightIndicator();
    }
    if (scissors_free && s.scissors_fall_pos == Config::SCISSORS_FALL_ON_WALL) {
        Show(goItemScissorsMag);
        // Without a charged battery the magnet holds nothing fast.
        if (!(s.battery_location == Config::BATTERY_LOCATION_DENTAL && s.battery_charge_level != 0))
            Trigger(goItemScissorsMag, "init");
    }
    if (scissors_free && s.scissors_fall_pos == Config::SCISSORS_FALL_ON_FLOOR) Show(goItemScissorsFloor);
    if (s.ball_item_pos == Config::BALL_POS_FALL) Show(goItemBall);
}

void _5f_dental_room_controller::LightIndicator() {
    // Used both on entry and when the battery is set; without an indicator it does nothing.
    if (BatteryIndicatorController* lamp = scBatteryIndicator.get()) {
        lamp->isSetBattery = true;
        lamp->Lit();
    }
}

void _5f_dental_room_controller::OnClickGirl() {
    UserStatus& s = Status();
    if (s.release_dental_chair && s.IsGirlActive(Girl::AKUTSU)) {
        AskRescue<_5f_dental_room_controller>(*this, Girl::AKUTSU, -1,
                                              [](_5f_dental_room_controller& room) { Hide(room.goGirl); });
        return;
    }
    // Both objects must be visible; if either is hidden, the tap goes on to the forceps.
    if (Shows(goScissorsHit) && Shows(goItemScissors)) {
        // The tap is handed to the item as if it had been clicked itself, and it ends here even if
        // no ItemController is found.
        if (auto* scissors = goItemScissors->GetComponent<ItemController>()) scissors->ClickItem();
        return;
    }
    if (UseSelected(Item::DENTAL_FORCEPS)) {
        Trigger(goGirl, s.scissors_fall_pos == Config::SCISSORS_FALL_ON_GIRL ? "on_dead" : "on");
        // Saved whether she lives or not; on later entries this flag brings out the amalgam until
        // it is acquired.
        s.tooth_yanked = true;
    }
}

void _5f_dental_room_controller::OnClickBatterySocket() {
    // If the battery is not used, the saved location and the indicator stay as they were.
    if (!UseSelected(Item::BATTERY, Use::Store)) return;
    Show(goItemBattery);
    PlaySound(SOUND_BATTERY_SET);
    Status().battery_location = Config::BATTERY_LOCATION_DENTAL;
    LightIndicator();
}

void _5f_dental_room_controller::OnClickKeyHole() {
    UserStatus& s = Status();
    // The flag comes first, so a key is not used on a chair already released.
    if (s.release_dental_chair || !UseSelected(Item::IsAgatsumaKey)) return;
    PlaySound(SOUND_KEY);
    Trigger(goBindBelt, "on");
    // A dead girl gets no waking trigger, yet the belt opens and the release is saved all the
    // same.
    if (!s.girl_dead[Girl::AKUTSU]) Trigger(goGirl, "awake");
    s.release_dental_chair = true;
}

}  // namespace vemra
