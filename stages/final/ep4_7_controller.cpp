#include "stages/final/ep4_7_controller.h"

#include "core/config.h"
#include "sound/audio_loop.h"
#include "stages/final/final_episode.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(ep4_7_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep4_7_Controller, goFade, goBase_Dark, goBase_Light);
    VEMRA_METHODS(ep4_7_Controller, OnClickArrow, OnClickTorch, OnClickStairs);
    t.exit("OnClickArrow", "direction");
}

void ep4_7_Controller::_Start() {
    if (AudioLoop* storm = final_episode::Storm()) storm->PlayFade(STORM_FADE_IN, 0, STORM_VOLUME);
    Trigger(goBase_Dark, "on");
}

void ep4_7_Controller::OnClickArrow(int next_stage) { final_episode::WalkTo(next_stage); }

// The match stays in hand, and the flame is not remembered: it is dark again on
// the way back.
void ep4_7_Controller::OnClickTorch() {
    if (SelectedItem() != Item::MATCH) return;
    Hide(goBase_Dark);
    Show(goBase_Light);
    Trigger(goBase_Light, "fire");
    PlaySound(SOUND_FIRE);
}

void ep4_7_Controller::OnClickStairs() { ShowNotice("notice_danger_outside"); }

}  // namespace vemra
