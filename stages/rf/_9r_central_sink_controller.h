#pragma once
// The shaft after the crash, sunk out of sight: from the acid pool's side (91) the
// way back is on the left, from the pod's and the east bay's side (92) on the
// right. The wind over the open roof blows while the player stands here.
#include "core/stage_object.h"

namespace vemra {

class _9r_central_sink_controller : public StageObject {
    VEMRA_COMPONENT(_9r_central_sink_controller)
public:
    Handle<GameObject> goArrowL;
    Handle<GameObject> goArrowR;

    static constexpr int POOL_SIDE_STAGE_ID = 91;
    static constexpr int BAY_SIDE_STAGE_ID = 92;
    static constexpr float WIND_FADE_IN = 0.5f;
    static constexpr float WIND_FADE_OUT = 2;

protected:
    void _Start() override;
    void _Destroy() override;
};

}  // namespace vemra
