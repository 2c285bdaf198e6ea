/*
 * Passes a tap's target id on to one of GameController's three kinds of stage change; without a
 * controller the tap does nothing.
 */
#include "core/debug_stage_controller.h"

#include "core/game_controller.h"
#include "core/user_profile.h"

namespace vemra {

VEMRA_REGISTER(DebugStageController) {
    t.base<StageObject>();
    // Taps find the methods by these strings, so a rename must reach the stage data too.
    t.method("OnClickChangeStage", &DebugStageController::OnClickChangeStage);
    t.method("OnClickChangeStageWithoutStep", &DebugStageController::OnClickChangeStageWithoutStep);
    t.method("OnClickChangeStageImmediately", &DebugStageController::OnClickChangeStageImmediately);
}

// In a faded change the step is counted before the new room is made, so this value includes it.
void DebugStageController::_Start() { started_at_step = UserProfile::Instance().user_status.step_count; }

void DebugStageController::OnClickChangeStage(int stage_id) {
    // Dropped if a faded change is already running.
    if (GameController* gc = GameController::Instance()) gc->ChangeStage(stage_id, 0);
}

void DebugStageController::OnClickChangeStageWithoutStep(int stage_id) {
    if (GameController* gc = GameController::Instance()) gc->ChangeStageWithoutStep(stage_id, 0);
}

void DebugStageController::OnClickChangeStageImmediately(int stage_id) {
    if (GameController* gc = GameController::Instance()) gc->ChangeStageImmediately(stage_id);
}

}  // namespace vemra
