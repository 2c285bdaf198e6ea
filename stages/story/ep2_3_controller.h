#pragma once
// Episode 2, the shore: Tanaka leaves a rice ball on the sand for the one who
// is not there, walks back up the beach and squats to watch the sea while the
// view rises to the sky and the credits roll.
#include <vector>

#include "core/stage_object.h"
#include "engine/components.h"
#include "engine/routine.h"

namespace vemra {

class ep2_3_controller : public StageObject {
    VEMRA_COMPONENT(ep2_3_controller)
public:
    Handle<GameObject> goFade;
    Handle<GameObject> goCredit;          // carries the credit roll, which leaves the scene
    Handle<GameObject> goTanaka;
    Handle<GameObject> goRiceBallOnHand;
    Handle<GameObject> goRiceBall;
    std::vector<Handle<GameObject>> goSeaBlock;
    Handle<SpriteRenderer> srSeaShore;

protected:
    void Awake() override;
    void _Start() override;
    void OnDisable() override;

private:
    Routine Play();
};

}  // namespace vemra
