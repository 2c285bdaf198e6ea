#include "stages/1f/_1f_maingate_controller.h"

#include "core/config.h"
#include "core/shaft_stage_id.h"
#include "engine/animator.h"
#include "engine/components.h"
#include "engine/tween.h"
#include "stages/1f/ground_floor.h"

namespace vemra {

using namespace ground_floor;

VEMRA_REGISTER(_1f_maingate_controller) {
    t.base<StageObject>();
    t.field("animSecurity", &_1f_maingate_controller::animSecurity);
    t.field("goSecurity_Slit", &_1f_maingate_controller::goSecurity_Slit);
    t.field("goDoor", &_1f_maingate_controller::goDoor);
    t.method("OnClickSecurity", &_1f_maingate_controller::OnClickSecurity);
    t.method("OnClickDoor", &_1f_maingate_controller::OnClickDoor);
    t.exit("OnClickDoor", "doors", true);
}

void _1f_maingate_controller::_Start() {
    if (Status().maingate_open && animSecurity) animSecurity->SetTrigger("ok_init");
    // Only a game that has not taken a step yet: the first entry of a new game.
    if (Status().step_count == 0)
        if (UIController* ui = UIController::Find()) ui->ShowTutorial();
}

void _1f_maingate_controller::OnClickSecurity() {
    UserStatus& s = Status();
    if (s.maingate_open || SelectedItem() != Item::CARD_KEY) return;
    UseUpSelected();
    s.maingate_open = true;
    if (animSecurity) animSecurity->SetTrigger("ok");
    if (goSecurity_Slit) goSecurity_Slit->SetActive(true);
}

void _1f_maingate_controller::OnClickDoor(int nStage) {
    if (!goDoor) return;
    auto* anim = goDoor->GetComponent<Animator>();
    if (!Status().maingate_open) {
        if (anim) anim->SetTrigger("ng");
        return;
    }
    // One push opens it: the gate takes no second tap while it swings.
    if (auto* col = goDoor->GetComponent<Collider2D>()) col->SetEnabled(false);
    if (anim) anim->SetTrigger("on");
    Tweens::DelayedCall(
        DOOR_CHANGE_DELAY,
        [nStage] { ChangeStage(ShaftStageID::Instance().ConvertStageID(nStage), 0); },
        this);
}

}  // namespace vemra
