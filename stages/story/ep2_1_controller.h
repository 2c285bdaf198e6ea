#pragma once
// Episode 2, first scene: an evening road with the cicadas, Tanaka walking home
// on her own, stopping, and walking on.
#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class ep2_1_Controller : public StageObject {
    VEMRA_COMPONENT(ep2_1_Controller)
public:
    Handle<GameObject> goTanaka;
    Handle<GameObject> goFade;
    int next_stage_id = 0;

protected:
    void Awake() override;
    void _Start() override;

private:
    Routine Play();
};

}  // namespace vemra
