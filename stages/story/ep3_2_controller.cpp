/*
 * Two things run side by side here: Play moves Agatsuma and the view by fixed times, while Update
 * tips the chairs on two separate idle timers. The timers' state lives in the four time fields,
 * which _Start must fill before Update reads them.
 */
#include "stages/story/ep3_2_controller.h"

#include "engine/audio.h"
#include "engine/time.h"
#include "stages/framework/room.h"
#include "stages/story/story_scene.h"

namespace vemra {

using namespace room;
using namespace story;

VEMRA_REGISTER(ep3_2_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep3_2_Controller, goFade, goAgatsuma, animChair_L, animChair_R, time_pass_l, time_wait_l,
                 time_pass_r, time_wait_r, next_stage_id);
    t.exit("next_stage_id", "immediate");
}

void ep3_2_Controller::_Start() {
    // Used only to get the first waits, which are copied into the fields.
    IdleTimer l, r;
    l.Begin();
    r.Begin();
    time_pass_l = 0;
    time_wait_l = l.wait;
    time_pass_r = 0;
    time_wait_r = r.wait;
    FadeFrom(goFade, Color::White(), 3, Ease::OutQuad);
    OwnSourceVolume(0, 1, 2);
    StartRoutine(*this, Play());
}

void ep3_2_Controller::Update() {
    const float dt = Time::deltaTime();
    // Rebuilt from the fields each frame and written back below; without that the elapsed time
    // would be lost.
    IdleTimer l{time_pass_l, time_wait_l}, r{time_pass_r, time_wait_r};
    if (l.Tick(dt)) Trigger(animChair_L, "on");
    if (r.Tick(dt)) Trigger(animChair_R, "on");
    time_pass_l = l.time;
    time_wait_l = l.wait;
    time_pass_r = r.time;
    time_wait_r = r.wait;
}

Routine ep3_2_Controller::Play() {
    Tweens::MoveX(goBase, -30, 4);
    Trigger(goAgatsuma, "walk");
    Tweens::LocalMoveX(goAgatsuma, 0, 2);
    // Covers the 4-second slide of the view and the 2-second walk, both started above.
    co_await Wait(5);
    Tweens::LocalMoveX(goAgatsuma, 90, 2);
    co_await Wait(2);
    FlipX(goAgatsuma, true);
    co_await Wait(3);
    Trigger(goAgatsuma, "stand");
    co_await Wait(2);
    Trigger(goAgatsuma, "slow");
    // The walk takes 9 seconds, the 6 waited here and the 3 of the fade, so the picture goes dark
    // while she is still walking.
    Tweens::LocalMoveX(goAgatsuma, -40, 9).SetEase(Ease::Linear);
    co_await Wait(6);
    FadeTo(goFade, Color::Black(), 3, Ease::OutQuad);
    if (AudioSource* source = OwnSource()) Tweens::Fade(Handle<AudioSource>(source), 0, 3);
    co_await Wait(3);
    // The source is stopped once its 3-second fade has reached silence.
    StopOwnSource();
    ChangeImmediately(next_stage_id);
}

void ep3_2_Controller::OnDisable() { KillTweensUnder(gameObject()); }

}  // namespace vemra
