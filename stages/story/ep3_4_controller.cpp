/*
 * Runs a seven-second script once on a routine, while Update repeats a sound at random gaps. The
 * two share no state, so the sound goes on after the script has ended.
 */
#include "stages/story/ep3_4_controller.h"

#include "engine/time.h"
#include "stages/framework/room.h"
#include "stages/story/story_scene.h"

namespace vemra {

using namespace room;
using namespace story;

VEMRA_REGISTER(ep3_4_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep3_4_Controller, animServerCover, goAgatsuma, goFade, goHand, goHand_r, time_pass, time_wait);
}

void ep3_4_Controller::_Start() {
    IdleTimer timer;
    timer.Begin();
    time_pass = 0;
    time_wait = timer.wait;
    StartRoutine(*this, Play());
}

void ep3_4_Controller::Update() {
    // The timer lives only for this call; both fields must be written back, since Tick changes the
    // wait too when it fires.
    IdleTimer timer{time_pass, time_wait};
    if (timer.Tick(Time::deltaTime())) PlaySound(SOUND_SERVER);
    time_pass = timer.time;
    time_wait = timer.wait;
}

Routine ep3_4_Controller::Play() {
    FadeFrom(goFade, Color::Black(), 3, Ease::InQuad);
    Trigger(goAgatsuma, "on");
    Trigger(animServerCover, "on");
    co_await Wait(2);
    Trigger(goAgatsuma, "right");
    co_await Wait(2);
    Trigger(goAgatsuma, "walk");
    Tweens::MoveX(goAgatsuma, 120, 3).SetEase(Ease::InSine);
    // One second short of the walk's three, so the cover goes while she is still moving.
    co_await Wait(2);
    Trigger(animServerCover, "remove");
    co_await Wait(1);
    Show(goHand);
    Show(goHand_r);
}

}  // namespace vemra
