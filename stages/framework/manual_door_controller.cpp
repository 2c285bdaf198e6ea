#include "stages/framework/manual_door_controller.h"

#include "core/game_controller.h"
#include "engine/animator.h"
#include "sound/audio_manager.h"

namespace vemra {

VEMRA_REGISTER(ManualDoorController) {
    t.field("goDoor", &ManualDoorController::goDoor);
    t.method("OnClickDoor", &ManualDoorController::OnClickDoor);
}

void ManualDoorController::OnClickDoor(int destination_stage) {
    if (goDoor)
        if (auto* anim = goDoor->GetComponent<Animator>()) anim->SetTrigger("on");
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SOUND_DOOR);
    if (GameController* gc = GameController::Instance()) gc->ChangeStage(destination_stage, CHANGE_DELAY);
}

}  // namespace vemra
