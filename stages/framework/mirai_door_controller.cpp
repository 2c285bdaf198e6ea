/*
 * Fires "close" on the door's animator at start if the player came from the paired room, and "on"
 * at a click, with the stage change delayed behind it.
 */
#include "stages/framework/mirai_door_controller.h"

#include "core/game_controller.h"
#include "core/user_profile.h"
#include "engine/animator.h"

namespace vemra {

VEMRA_REGISTER(MiraiDoorController) {
    t.field("goMiraiDoor", &MiraiDoorController::goMiraiDoor);
    t.field("stage_id", &MiraiDoorController::stage_id);
    t.method("OnClickDoor", &MiraiDoorController::OnClickDoor);
    t.exit("OnClickDoor", "doors").fallback("goMiraiDoor", ".");
}

// The pairs have a direction: arriving in 55 from 54 closes the door, arriving in 54 from 55 does
// not.
bool MiraiDoorController::ClosesOnArrival(int previous_stage_id, int door_stage_id) {
    for (const auto& [from, at] : CLOSING_PAIRS)
        if (from == previous_stage_id && at == door_stage_id) return true;
    return false;
}

void MiraiDoorController::Start() {
    // A stage_id left at 0 matches no pair, so such a door never closes here.
    if (ClosesOnArrival(UserProfile::Instance().previous_stage_id, stage_id)) Trigger("close");
}

void MiraiDoorController::OnClickDoor(int destination_stage) {
    Trigger("on");
    if (GameController* gc = GameController::Instance()) gc->ChangeStage(destination_stage, CHANGE_DELAY);
}

void MiraiDoorController::Trigger(const char* name) const {
    if (goMiraiDoor)
        if (auto* anim = goMiraiDoor->GetComponent<Animator>()) anim->SetTrigger(name);
}

}  // namespace vemra
