/*
 * Starts under opaque white, clears it in a routine while the storm loop rises, and leaves through
 * WalkTo when the arrow is tapped.
 */
#include "stages/final/ep4_2_controller.h"

#include "sound/audio_loop.h"
#include "stages/final/final_episode.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(ep4_2_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep4_2_Controller, goFade);
    VEMRA_METHODS(ep4_2_Controller, OnClickArrow);
    t.exit("OnClickArrow", "direction");
}

void ep4_2_Controller::_Start() {
    // Hidden before the routine starts, so the arrow cannot be tapped during the two seconds of
    // clearing.
    Hide(goArrow);
    StartRoutine(*this, ClearWhite());
    if (AudioLoop* storm = final_episode::Storm()) storm->PlayFade(STORM_FADE_IN, 0, 1);
}

Routine ep4_2_Controller::ClearWhite() {
    co_await Done(final_episode::Fade(goFade, {1, 1, 1, 1}, 0, CLEAR_TIME, Ease::OutQuad));
    // Once its alpha has reached 0 the fade object is switched off as well.
    Hide(goFade);
    Show(goArrow);
}

void ep4_2_Controller::OnClickArrow(int next_stage) { final_episode::WalkTo(next_stage); }

}  // namespace vemra
