/*
 * Dresses the room once on entry from the saved record: first which hatch covers are gone, then
 * whether the platform or the flat floor shows.
 */
#include "stages/9f/_9f_central_controller.h"

#include "core/config.h"
#include "stages/framework/arrow_controller.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_9f_central_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_9f_central_controller, goHatch_Flat, goHatch_Top, goFlat, goTop, scArrow);
}

void _9f_central_controller::_Start() {
    const UserStatus& s = Status();
    // After the pod's launch the covers stay as the template has them, whatever is set.
    if (!s.launched_pod) {
        if (s.set_east_chaincutter) {
            Hide(At(goHatch_Flat, 0));
            Hide(At(goHatch_Top, 0));
        }
        if (s.set_west_scissors) {
            Hide(At(goHatch_Flat, 1));
            Hide(At(goHatch_Top, 1));
        }
    }
    // Lower down the template's flat floor stands as it is.
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_NORMAL) ChangeToFlat(false);
}

// The two floors exclude each other and the arrows follow: left and right with the flat floor,
// down with the shaft's head.
void _9f_central_controller::ChangeToFlat(bool fOn) {
    Show(goFlat, fOn);
    Show(goTop, !fOn);
    if (ArrowController* arrows = scArrow.get()) {
        arrows->SetActive_Left(fOn);
        arrows->SetActive_Right(fOn);
        arrows->SetActive_Down(!fOn);
    }
}

}  // namespace vemra
