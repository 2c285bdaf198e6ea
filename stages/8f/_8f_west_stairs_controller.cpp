/*
 * Lets the scissors be laid on the stand, records it, and shows them again on later visits for as
 * long as the flag stays set.
 */
#include "stages/8f/_8f_west_stairs_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_8f_west_stairs_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_8f_west_stairs_controller, goItem_Scissors, goScissorsBlood);
    VEMRA_METHODS(_8f_west_stairs_controller, OnClickItemStore);
}

// Shared by _Start() and the click, so the blood follows Akutsu's current state both times.
void _8f_west_stairs_controller::ShowScissors() {
    Show(goItem_Scissors);
    EnableCollider(goItem_Scissors, true);
    if (Status().girl_dead[Girl::AKUTSU]) Show(goScissorsBlood);
}

void _8f_west_stairs_controller::_Start() {
    if (Status().set_west_scissors) ShowScissors();
}

void _8f_west_stairs_controller::OnClickItemStore() {
    if (!UseSelected(Item::SCISSORS, Use::Store)) return;
    Status().set_west_scissors = true;
    ShowScissors();
    PlaySound(SOUND_STORE);
}

}  // namespace vemra
