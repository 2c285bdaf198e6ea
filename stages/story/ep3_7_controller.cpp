/*
 * Picks one of two outcomes from the ball's stored position before the routine starts, and hands
 * the choice to Play as a flag. Both share the walk; then one fades to white and changes the
 * stage, while the other marks the death and opens the ending panel.
 */
#include "stages/story/ep3_7_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"
#include "stages/story/story_scene.h"

namespace vemra {

using namespace room;
using namespace story;

VEMRA_REGISTER(ep3_7_Controller) {
    t.base<EpilogueScene>();
    VEMRA_FIELDS(ep3_7_Controller, goFade, goItemBall, goAgatsuma, goAgatsumaWithBall, goAgatsumaDead,
                 next_stage_id);
    t.exit("next_stage_id", "immediate");
}

void ep3_7_Controller::_Start() {
    const bool with_ball = Status().ball_item_pos == Config::BALL_POS_HAKO;
    // Set directly instead of through init, so no ending is recorded at this point.
    ending_type = with_ball ? Config::END_TYPE_C : Config::END_TYPE_E;
    if (with_ball) Show(goItemBall);
    StartRoutine(*this, Play(with_ball));
}

Routine ep3_7_Controller::Play(bool with_ball) {
    co_await Done(FadeFrom(goFade, Color::Black(), 3, Ease::InQuad));
    float target = START_X;
    for (int i = 0; i < STEPS; ++i) {
        // Targets are summed from START_X and not read from the object: -92, -84, -76, -68, -60.
        target += STEP_X;
        PlaySound(SOUND_STEP);
        SetBool(goAgatsuma, "walk", true);
        Handle<GameObject> agatsuma = goAgatsuma;
        Tweens::LocalMoveX(goAgatsuma, target, 1).SetEase(Ease::InSine).OnComplete([agatsuma] {
            SetBool(agatsuma, "walk", false);
        });
        // The move takes one second, which leaves her standing for another before the next step.
        co_await Wait(2);
    }
    co_await Wait(0.5);
    if (with_ball) {
        Hide(goItemBall);
        Trigger(goAgatsuma, "take");
        PlaySound(SOUND_TAKE);
        co_await Wait(1.5);
        PlaySound(SOUND_FALL);
        Hide(goAgatsuma);
        Show(goAgatsumaWithBall);
        co_await Wait(3);
        co_await Done(FadeTo(goFade, Color::White(), 5, Ease::InQuad));
        // Reached only after the fade is done, so the change happens under full white.
        ChangeImmediately(next_stage_id);
    } else {
        PlaySound(SOUND_FALL);
        Hide(goAgatsuma);
        Show(goAgatsumaDead);
        GirlDead(Girl::AGATSUMA, 0);
        ShowEndType();
    }
}

}  // namespace vemra
