/*
 * Picks the table's look from the syringe and tub status on entry, and with it the drop animator
 * and trigger that Update then fires at intervals. If no animator was picked, Update does nothing.
 * Putting a tub down changes the picture and the saved location but not the dripping.
 */
#include "stages/2f/_2f_blood_plate_controller.h"

#include "core/config.h"
#include "engine/random.h"
#include "engine/time.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_2f_blood_plate_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_2f_blood_plate_controller, goTubEmpty, goTubBlood, goBloodDrop_Plate, goTable, goBloodDrop_Table,
                 goTubTarget, goUpStairs, goFade);
    VEMRA_METHODS(_2f_blood_plate_controller, OnClickTable);
}

void _2f_blood_plate_controller::_Start() {
    passed_time = 0;
    drop_span = FIRST_DROP_SPAN;
    const UserStatus& s = Status();
    const bool kid_tub = s.blood_tub_type == Config::BLOOD_TUB_TYPE_KID;
    const bool tub_here = s.blood_tub_location == Config::BLOOD_TUB_LOCATION_2F;
    // Type KID is set in the syringe room if a tub stood here when the needle went in. Without it
    // the blood runs over the table, even if a tub has been put here since. With it but the tub
    // elsewhere, no branch applies and nothing drips.
    if (s.syringe_injected && !kid_tub) {
        Hide(goTubTarget);
        Show(goTable);
        if (goBloodDrop_Table) animBloodDrop = goBloodDrop_Table->GetComponent<Animator>();
        strAnimTag = "on_table";
    } else if (s.syringe_injected && tub_here) {
        Show(goTubBlood);
        if (goBloodDrop_Plate) animBloodDrop = goBloodDrop_Plate->GetComponent<Animator>();
        strAnimTag = "on_plate";
    } else if (!s.syringe_injected && tub_here) {
        Show(goTubEmpty);
    }
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_NORMAL) Show(goUpStairs);
}

void _2f_blood_plate_controller::Update() {
    if (!animBloodDrop) return;
    passed_time += Time::deltaTime();
    if (passed_time <= drop_span) return;
    Trigger(animBloodDrop, strAnimTag);
    passed_time = 0;
    // The first drop falls after 1 s; each later gap is drawn anew between 1.5 and 3 s.
    drop_span = Random::Range(DROP_SPAN_MIN, DROP_SPAN_MAX);
}

// The tub goes back into the world (item status 0) standing on the plate; what it
// holds is the syringe's business, not the table's.
void _2f_blood_plate_controller::OnClickTable() {
    const int item = SelectedItem();
    if (item != Item::BLOOD_TUB && item != Item::CLEAN_TUB) return;
    UseSelected(item, Use::Store);
    if (item == Item::BLOOD_TUB) {
        Show(goTubBlood);
        PlaySound(SOUND_TUB_BLOOD);
    } else {
        Show(goTubEmpty);
        PlaySound(SOUND_TUB_EMPTY);
    }
    Status().blood_tub_location = Config::BLOOD_TUB_LOCATION_2F;
}

}  // namespace vemra
