/*
 * Starts a single routine on entry that flies the pod, fades to black and changes to the pod room.
 * The input lock goes with it: taken over from the room before if one was handed in, else newly
 * made, and passed on to the pod room at the end.
 */
#include "stages/rf/_9r_central_launch_controller.h"

#include "core/game_controller.h"
#include "engine/components.h"
#include "engine/tween.h"
#include "stages/framework/room.h"
#include "stages/rf/_9r_central_inside_controller.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_9r_central_launch_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_9r_central_launch_controller, goPod, goFade, pod_room_stage_id);
    t.exit("pod_room_stage_id", "immediate");
}

void _9r_central_launch_controller::_Start() {
    // Nothing here takes a tap: the flight is watched to its end.
    InputLock lock = carried_.held() ? std::move(carried_) : LockInput();
    StartRoutine(*this, Fly(std::move(lock)));
}

Routine _9r_central_launch_controller::Fly(InputLock lock) {
    TweenRef flight = Tweens::MoveY(goPod, POD_GONE_Y, FLIGHT_TIME);
    co_await Wait(FADE_DELAY);
    Show(goFade);
    if (auto* fade = goFade ? goFade->GetComponent<SpriteRenderer>() : nullptr) {
        fade->color.a = 0;
        Tweens::Fade(Handle<SpriteRenderer>(fade), 1, FADE_TIME).SetEase(Ease::OutQuad);
    }
    // Only the flight is awaited. The fade starts at 1 s and lasts 1 s, so it ends together with
    // the 2 s flight; a longer fade would be cut short by the change of room.
    co_await Done(flight);
    GameController* gc = GameController::Instance();
    if (!gc) co_return;
    gc->ChangeStageImmediately(pod_room_stage_id);
    if (GameObject* next = GameController::FindStageObject())
        if (auto* room = next->GetComponent<_9r_central_inside_controller>()) room->CarryInput(std::move(lock));
}

void _9r_central_launch_controller::_Destroy() {
    KillTweens(goPod);
    KillTweens(goFade);
}

}  // namespace vemra
