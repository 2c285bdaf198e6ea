#pragma once
// Episode 1, first scene: Utsunomiya, her face marked by the acid, comes back to
// the pedestal where Yagami was held, stands before it, and leaves.
#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class Ep1_1_Controller : public StageObject {
    VEMRA_COMPONENT(Ep1_1_Controller)
public:
    Handle<GameObject> goGirl;        // Yagami on the pedestal
    Handle<GameObject> goKaoFall;     // the close view of Utsunomiya's face that slides in at the end
    Handle<GameObject> goPedestal;
    Handle<GameObject> goUtsunomiya;
    Handle<GameObject> goFade;
    int next_stage_id = 0;            // the live house

protected:
    void Awake() override;
    void _Start() override;

private:
    Routine Play();
};

}  // namespace vemra
