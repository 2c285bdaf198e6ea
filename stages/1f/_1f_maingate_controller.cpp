#include "stages/1f/_1f_maingate_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_1f_maingate_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_1f_maingate_controller, animSecurity, goSecurity_Slit, goDoor);
    VEMRA_METHODS(_1f_maingate_controller, OnClickSecurity, OnClickDoor);
    t.exit("OnClickDoor", "doors", true);
}

void _1f_maingate_controller::_Start() {
    if (Status().maingate_open) Trigger(animSecurity, "ok_init");
    // Only a game that has not taken a step yet: the first entry of a new game.
    if (Status().step_count == 0)
        if (UIController* ui = UIController::Find()) ui->ShowTutorial();
}

void _1f_maingate_controller::OnClickSecurity() {
    UserStatus& s = Status();
    if (s.maingate_open || !UseSelected(Item::CARD_KEY)) return;
    s.maingate_open = true;
    Trigger(animSecurity, "ok");
    Show(goSecurity_Slit);
}

void _1f_maingate_controller::OnClickDoor(int nStage) {
    if (!Status().maingate_open) {
        Trigger(goDoor, "ng");
        return;
    }
    // One push opens it: the gate takes no second tap while it swings.
    EnableCollider(goDoor, false);
    Trigger(goDoor, "on");
    StartRoutine(*this, GoThrough(nStage));
}

Routine _1f_maingate_controller::GoThrough(int nStage) {
    co_await Wait(DOOR_CHANGE_DELAY);
    ChangeStageDepShaft(nStage);
}

}  // namespace vemra
