/*
 * A click triggers the animator found on goDoor, plays the door sound and requests the stage
 * change with a short delay.
 */
#include "stages/framework/manual_door_controller.h"

#include "core/game_controller.h"
#include "engine/animator.h"
#include "sound/audio_manager.h"

namespace vemra {

VEMRA_REGISTER(ManualDoorController) {
    t.field("goDoor", &ManualDoorController::goDoor);
    t.method("OnClickDoor", &ManualDoorController::OnClickDoor);
    t.exit("OnClickDoor", "doors").fallback("goDoor", ".");
}

void ManualDoorController::OnClickDoor(int destination_stage) {
    // Without an animator, the sound and the change still happen.
    if (goDoor)
        if (auto* anim = goDoor->GetComponent<Animator>()) anim->SetTrigger("on");
    PlayEffect(SOUND_DOOR);
    if (GameController* gc = GameController::Instance()) gc->ChangeStage(destination_stage, CHANGE_DELAY);
}

}  // namespace vemra
