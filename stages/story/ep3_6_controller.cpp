/*
 * Records its ending first, then plays one timed script: a fade from white, a trigger at nine
 * seconds and the ending panel at eleven.
 */
#include "stages/story/ep3_6_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"
#include "stages/story/story_scene.h"

namespace vemra {

using namespace room;
using namespace story;

VEMRA_REGISTER(ep3_6_Controller) {
    t.base<EpilogueScene>();
    VEMRA_FIELDS(ep3_6_Controller, goFade, goShield, goBodies);
}

void ep3_6_Controller::_Start() {
    // Also sets ending_type, which ShowEndType reads later.
    init(Config::END_TYPE_C);
    StartRoutine(*this, Play());
}

Routine ep3_6_Controller::Play() {
    FadeFrom(goFade, Color::White(), 5, Ease::InQuad);
    co_await Wait(9);
    Trigger(goShield, "ep3");
    co_await Wait(2);
    ShowEndType();
}

}  // namespace vemra
