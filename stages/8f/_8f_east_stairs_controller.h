#pragma once
// 8F east stairs, up to the roof's east end: a lock clip holds the chain cutter
// to the wall until a golden key opens it. Tanaka, turned by the zombie machine,
// crawls through here on her way to the roof.
#include "core/stage_object.h"

namespace vemra {

class Animator;

class _8f_east_stairs_controller : public StageObject {
    VEMRA_COMPONENT(_8f_east_stairs_controller)
public:
    Handle<Animator> animLockClip;
    Handle<GameObject> goItem_ChainCutter;  // the pickable cutter, held fast until the clip opens
    Handle<GameObject> goTanaka_roam;

    void OnClickKeyHole();
    void OnClickGirl_Tanaka();

protected:
    void _Start() override;
};

}  // namespace vemra
