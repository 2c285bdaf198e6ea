/*
 * Both click handlers meet in Open, which differs only in the sound it is given, and the stage
 * change is requested with no delay.
 */
#include "stages/framework/door_controller.h"

#include "core/game_controller.h"
#include "engine/animator.h"
#include "sound/audio_manager.h"

namespace vemra {

VEMRA_REGISTER(DoorController) {
    VEMRA_FIELDS(DoorController, animDoor);
    VEMRA_METHODS(DoorController, OnOpenDoor, OnOpenDoor_Glass);
    t.exit("OnOpenDoor", "doors").exit("OnOpenDoor_Glass", "doors").fallback("animDoor", ".");
}

void DoorController::OnOpenDoor(int nStage) { Open(nStage, SOUND_DOOR); }
void DoorController::OnOpenDoor_Glass(int nStage) { Open(nStage, SOUND_GLASS_DOOR); }

void DoorController::Open(int nStage, int sound) {
    // A missing animator costs only the swing; the sound and the stage change still follow.
    if (animDoor) animDoor->SetTrigger("on");
    PlayEffect(sound);
    if (GameController* gc = GameController::Instance()) gc->ChangeStage(nStage, 0);
}

}  // namespace vemra
