/*
 * Serves two stages with one component, showing the arrow that fits the current stage id, and
 * fades the roof wind in on entry and out on leaving.
 */
#include "stages/rf/_9r_central_sink_controller.h"

#include "sound/audio_loop.h"
#include "sound/audio_manager.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_9r_central_sink_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_9r_central_sink_controller, goArrowL, goArrowR);
}

namespace {
AudioLoop* WindLoop() {
    AudioManager* audio = Sound();
    return audio ? audio->GetAudioLoop_rooftop() : nullptr;
}
}  // namespace

void _9r_central_sink_controller::_Start() {
    const int id = Status().current_stage_id;
    // With an id other than these two, neither arrow is shown.
    if (id == POOL_SIDE_STAGE_ID) Show(goArrowL);
    if (id == BAY_SIDE_STAGE_ID) Show(goArrowR);
    if (AudioLoop* wind = WindLoop()) wind->PlayFade(WIND_FADE_IN, 0, 1);
}

void _9r_central_sink_controller::_Destroy() {
    if (AudioLoop* wind = WindLoop()) wind->FadeOutLoop(WIND_FADE_OUT);
}

}  // namespace vemra
