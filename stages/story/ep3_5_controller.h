#pragma once
// Episode 3, the server cover alone: it rattles now and then.
#include "core/stage_object.h"
#include "engine/animator.h"

namespace vemra {

class ep3_5_Controller : public StageObject {
    VEMRA_COMPONENT(ep3_5_Controller)
public:
    Handle<Animator> animServerCover;
    float time_pass = 0, time_wait = 0;

protected:
    void _Start() override;
    void Update() override;
};

}  // namespace vemra
