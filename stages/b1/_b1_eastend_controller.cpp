/*
 * On entry, lowers the minecart loop to half volume over half a second if it is already playing;
 * it does not start the loop itself.
 */
#include "stages/b1/_b1_eastend_controller.h"

#include "sound/audio_loop.h"
#include "sound/audio_manager.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_b1_eastend_controller) { t.base<StageObject>(); }

void _b1_eastend_controller::_Start() {
    AudioManager* audio = Sound();
    AudioLoop* loop = audio ? audio->GetAudioLoop_minecart() : nullptr;
    if (loop && loop->IsLoopPlaying()) loop->SetFadeVolume(LOOP_VOLUME, LOOP_FADE);
}

}  // namespace vemra
