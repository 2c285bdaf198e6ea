#pragma once
// 6F central east: the east end of the rail. Pushed west, the red battery rolls
// back into the central room while the shaft is level with this floor; otherwise
// it bumps against the gap and rolls back.
#include "core/stage_object.h"

namespace vemra {

class _6f_central_east_controller : public StageObject {
    VEMRA_COMPONENT(_6f_central_east_controller)
public:
    Handle<GameObject> goRedBattery;
    Handle<GameObject> goNextRail;

    static constexpr float BATTERY_INIT_X = -30.0f;
    static constexpr float BUMP_X = -70.0f;
    static constexpr float BUMP_TIME = 0.5f;
    static constexpr float BACK_TIME = 1.0f;
    static constexpr float BATTERY_WEST_X = -210.0f;
    static constexpr float ROLL_TIME = 1.0f;
    static constexpr int SOUND_ROLL = 67;

    void OnClickBattery();

protected:
    void _Start() override;
    void _Destroy() override;
};

}  // namespace vemra
