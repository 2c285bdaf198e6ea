#pragma once
// A room with nothing in it but ways out: the stage fixtures of tests and runner
// scripts use it. Its arrows' taps name these methods with the target id.
#include "core/stage_object.h"

namespace vemra {

class DebugStageController : public StageObject {
    VEMRA_COMPONENT(DebugStageController)
public:
    void OnClickChangeStage(int stage_id);
    void OnClickChangeStageWithoutStep(int stage_id);
    void OnClickChangeStageImmediately(int stage_id);

    // What the room saw when it started: -1 until then.
    int started_at_step = -1;

protected:
    void _Start() override;
};

}  // namespace vemra
