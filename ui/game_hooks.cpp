// Connects the step engine, which lives in core, to the name tables and the sound
// manager above it: a girl's death is heard through her voice clip.
#include "core/game_controller.h"
#include "sound/audio_manager.h"
#include "text/girl_info.h"

namespace vemra {

namespace {
[[maybe_unused]] const bool kInstalled = [] {
    GameController::SetDeathVoiceHook([](int girl_id) {
        const int clip = GirlInfo::Instance().GetDeadlyVoice(girl_id);
        if (clip <= 0) return;
        PlayEffect(clip);
    });
    return true;
}();
}  // namespace

}  // namespace vemra
