#pragma once
// Episode 1, the live house: the stage comes down into view, the lights go up on
// Yagami and the back wall cycles through the stage colours. Her song, the credits
// and the end are the scene's timeline.
#include "core/stage_object.h"
#include "engine/components.h"
#include "engine/routine.h"
#include "engine/timeline.h"

namespace vemra {

class Ep1_2_Controller : public StageObject {
    VEMRA_COMPONENT(Ep1_2_Controller)
public:
    Handle<GameObject> trStage;
    Handle<GameObject> goStage_Lit;
    Handle<GameObject> goYagami;
    Handle<SpriteRenderer> srBack;
    Handle<GameObject> goRay;
    Handle<TimelinePlayer> pdLivehouse;
    Handle<GameObject> goFade;

    static constexpr int SOUND_CHEER = 130;
    static constexpr int BACK_CYCLES = 6;

protected:
    void _Start() override;
    void _Destroy() override;

private:
    Routine Play();
};

}  // namespace vemra
