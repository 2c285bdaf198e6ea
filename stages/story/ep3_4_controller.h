#pragma once
// Episode 3, the server room: Agatsuma among humming machines, walks to the rack
// whose cover comes away, and reaches in. It plays until another scene replaces it.
#include "core/stage_object.h"
#include "engine/animator.h"
#include "engine/routine.h"

namespace vemra {

class ep3_4_Controller : public StageObject {
    VEMRA_COMPONENT(ep3_4_Controller)
public:
    Handle<Animator> animServerCover;
    Handle<GameObject> goAgatsuma;
    Handle<GameObject> goFade;
    Handle<GameObject> goHand;
    Handle<GameObject> goHand_r;
    float time_pass = 0, time_wait = 0;

    static constexpr int SOUND_SERVER = 140;

protected:
    void _Start() override;
    void Update() override;

private:
    Routine Play();
};

}  // namespace vemra
