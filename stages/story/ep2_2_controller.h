#pragma once
// Episode 2, second scene: Tanaka walks the long way along the embankment,
// stops to look out, and goes on out of sight.
#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class ep2_2_Controller : public StageObject {
    VEMRA_COMPONENT(ep2_2_Controller)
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
