/*
 * Plays a fixed scene of about 21 seconds in one routine, then moves to the next stage. Each step
 * waits for the one before, so changing one time shifts all that follow.
 */
#include "stages/story/ep1_1_controller.h"

#include "stages/framework/room.h"
#include "stages/story/story_scene.h"

namespace vemra {

using namespace room;
using namespace story;

VEMRA_REGISTER(Ep1_1_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(Ep1_1_Controller, goGirl, goKaoFall, goPedestal, goUtsunomiya, goFade, next_stage_id);
    t.exit("next_stage_id", "immediate");
}

// Done ahead of _Start, so the room is not seen before Play begins its fade.
void Ep1_1_Controller::Awake() { Cover(goFade); }

void Ep1_1_Controller::_Start() {
    // Sets pedestal and girl to their released state before the scene opens, to match what the
    // player did.
    if (Status().blade_pedestal_release) {
        Trigger(goPedestal, "init");
        Trigger(goGirl, "release_init");
    }
    StartRoutine(*this, Play());
}

Routine Ep1_1_Controller::Play() {
    co_await Done(FadeFrom(goFade, Color::Black(), 3, Ease::InQuad));
    Trigger(goUtsunomiya, "walk");
    co_await Done(Tweens::MoveX(goUtsunomiya, 50, 3).SetEase(Ease::OutQuad));
    Trigger(goUtsunomiya, "end");
    co_await Wait(1);
    Trigger(goUtsunomiya, "face");
    co_await Wait(2);
    Trigger(goUtsunomiya, "end");
    co_await Wait(1);
    Trigger(goUtsunomiya, "walk");
    // Back from 50 to -1, 51 units in 4 seconds.
    co_await Done(Tweens::MoveX(goUtsunomiya, -1, 4).SetEase(Ease::Linear));
    Trigger(goUtsunomiya, "end");
    co_await Wait(1);
    co_await Done(Tweens::MoveX(goKaoFall, -12, 2));
    co_await Done(FadeTo(goFade, Color::Black(), 3, Ease::OutQuad));
    co_await Wait(1);
    ChangeImmediately(next_stage_id);
}

}  // namespace vemra
