/*
 * Starts dark with the storm loop at a low volume, and OnClickTorch turns both picture and sound
 * over in one step. Nothing is written to the status, so _Start sets up the dark again.
 */
#include "stages/final/ep4_8_controller.h"

#include "core/config.h"
#include "sound/audio_loop.h"
#include "stages/final/final_episode.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(ep4_8_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep4_8_Controller, goFade, goBase_Dark, goBase_Light, goOmiyo);
    VEMRA_METHODS(ep4_8_Controller, OnClickArrow, OnClickTorch);
    t.exit("OnClickArrow", "direction");
}

void ep4_8_Controller::_Start() {
    Trigger(goBase_Dark, "on");
    if (AudioLoop* storm = final_episode::Storm()) storm->PlayFade(STORM_FADE_IN, 0, STORM_VOLUME);
}

void ep4_8_Controller::OnClickArrow(int next_stage) { final_episode::WalkTo(next_stage); }

void ep4_8_Controller::OnClickTorch() {
    // The match is only checked here, not used up; with another item selected nothing changes.
    if (SelectedItem() != Item::MATCH) return;
    Hide(goBase_Dark);
    Show(goBase_Light);
    Show(goOmiyo);
    // Sent after Show, so the trigger reaches an object that is already active.
    Trigger(goBase_Light, "fire");
    PlaySound(SOUND_FIRE);
    if (AudioLoop* storm = final_episode::Storm()) storm->StopLoop();
    // This loop is left running on purpose for the last scene, where ep4_9 fades it out.
    if (AudioLoop* abyss = final_episode::Abyss()) abyss->PlayLoop(ABYSS_VOLUME);
}

}  // namespace vemra
