#pragma once
// Episode 3, the ball: Agatsuma drags herself step by step to the ball's box. If
// the ball was put back in it, she holds it and the story goes on to its end;
// otherwise the box is empty and she dies there.
#include "engine/routine.h"
#include "stages/story/epilogue_scene.h"

namespace vemra {

class ep3_7_Controller : public EpilogueScene {
    VEMRA_COMPONENT(ep3_7_Controller)
public:
    Handle<GameObject> goFade;
    Handle<GameObject> goItemBall;
    Handle<GameObject> goAgatsuma;
    Handle<GameObject> goAgatsumaWithBall;
    Handle<GameObject> goAgatsumaDead;
    int next_stage_id = 0;

    static constexpr int STEPS = 5;
    static constexpr float START_X = -100, STEP_X = 8;
    static constexpr int SOUND_STEP = 134, SOUND_TAKE = 143, SOUND_FALL = 81;

protected:
    void _Start() override;

private:
    Routine Play(bool with_ball);
};

}  // namespace vemra
