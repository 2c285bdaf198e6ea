#pragma once
// Episode 3, first scene: Agatsuma steps up to the podium, takes the trophy from
// the chairwoman, and the hall cheers.
#include "core/stage_object.h"
#include "engine/audio.h"
#include "engine/routine.h"

namespace vemra {

class ep3_1_Controller : public StageObject {
    VEMRA_COMPONENT(ep3_1_Controller)
public:
    Handle<GameObject> goAgatsuma;
    Handle<GameObject> goTrophy;
    Handle<GameObject> goChairWoman;
    Handle<GameObject> goConfetti;
    Handle<GameObject> goFade;
    AudioClipRef clipBgm;
    int next_stage_id = 0;

    static constexpr int SOUND_CHEER = 135;

protected:
    void _Start() override;

private:
    Routine Play();
};

}  // namespace vemra
