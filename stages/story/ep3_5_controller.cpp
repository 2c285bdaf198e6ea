/*
 * Triggers the cover's animation at random gaps for as long as the component is updated; there is
 * no script and no end.
 */
#include "stages/story/ep3_5_controller.h"

#include "engine/time.h"
#include "stages/framework/room.h"
#include "stages/story/story_scene.h"

namespace vemra {

using namespace room;
using namespace story;

VEMRA_REGISTER(ep3_5_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep3_5_Controller, animServerCover, time_pass, time_wait);
}

void ep3_5_Controller::_Start() {
    IdleTimer timer;
    timer.Begin();
    time_pass = 0;
    time_wait = timer.wait;
}

void ep3_5_Controller::Update() {
    // Rebuilt from the fields each frame and copied back below, or the elapsed time would be lost.
    IdleTimer timer{time_pass, time_wait};
    if (timer.Tick(Time::deltaTime())) Trigger(animServerCover, "on");
    time_pass = timer.time;
    time_wait = timer.wait;
}

}  // namespace vemra
