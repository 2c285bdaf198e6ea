/*
 * On entry, fades out the minecart's audio loop if it is still playing; without an audio manager
 * or that loop, the room starts with nothing done.
 */
#include "stages/3f/_3f_central_sink_controller.h"

#include "sound/audio_loop.h"
#include "sound/audio_manager.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_3f_central_sink_controller) { t.base<StageObject>(); }

void _3f_central_sink_controller::_Start() {
    AudioManager* audio = Sound();
    AudioLoop* minecart = audio ? audio->GetAudioLoop_minecart() : nullptr;
    if (minecart && minecart->IsLoopPlaying()) minecart->FadeOutLoop(MINECART_FADE_TIME);
}

}  // namespace vemra
