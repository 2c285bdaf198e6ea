/*
 * Raises the storm loop to volume 1 on arrival and hands the stage id of a tapped arrow to WalkTo;
 * the room keeps no state of its own.
 */
#include "stages/final/ep4_3_controller.h"

#include "sound/audio_loop.h"
#include "stages/final/final_episode.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(ep4_3_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep4_3_Controller, goFade);
    VEMRA_METHODS(ep4_3_Controller, OnClickArrow);
    t.exit("OnClickArrow", "direction");
}

void ep4_3_Controller::_Start() {
    if (AudioLoop* storm = final_episode::Storm()) storm->PlayFade(STORM_FADE_IN, 0, 1);
}

void ep4_3_Controller::OnClickArrow(int next_stage) { final_episode::WalkTo(next_stage); }

}  // namespace vemra
