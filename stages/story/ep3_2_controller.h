#pragma once
// Episode 3, the chairs: the hall after the ceremony, empty; Agatsuma walks along
// the rows, turns back and goes slowly, while two chairs tip by themselves now
// and then.
#include "core/stage_object.h"
#include "engine/animator.h"
#include "engine/routine.h"

namespace vemra {

class ep3_2_Controller : public StageObject {
    VEMRA_COMPONENT(ep3_2_Controller)
public:
    Handle<GameObject> goFade;
    Handle<GameObject> goAgatsuma;
    Handle<Animator> animChair_L;
    Handle<Animator> animChair_R;
    float time_pass_l = 0, time_wait_l = 0, time_pass_r = 0, time_wait_r = 0;
    int next_stage_id = 0;

protected:
    void _Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Routine Play();
};

}  // namespace vemra
