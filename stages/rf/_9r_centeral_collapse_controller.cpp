/*
 * Sets up the wreck from the status, then keeps a random flicker going: Update adds up frame time
 * until it passes a drawn wait, flashes the glow to full, lets a tween fade it out and draws the
 * next wait. The hum and any running fade end in OnDisable.
 */
#include "stages/rf/_9r_centeral_collapse_controller.h"

#include "core/config.h"
#include "engine/components.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "sound/audio_loop.h"
#include "sound/audio_manager.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_9r_centeral_collapse_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_9r_centeral_collapse_controller, goBodyAndBlood, srAura);
}

namespace {
AudioLoop* CrashLoop() {
    AudioManager* audio = Sound();
    return audio ? audio->GetAudioLoop_podcrash() : nullptr;
}
}  // namespace

void _9r_centeral_collapse_controller::_Start() {
    const UserStatus& s = Status();
    const bool k16_rode = s.pod_ride_girl == Girl::KANAMORI && s.is_k16;
    Show(goBodyAndBlood, !k16_rode);
    if (AudioLoop* loop = CrashLoop()) loop->PlayFade(LOOP_FADE_TIME, 0, 1);
    if (SpriteRenderer* aura = srAura.get()) aura->color.a = 0;
    aura_time_next = Random::Range(FLICKER_MIN, FLICKER_MAX);
    aura_time_pass = 0;
}

void _9r_centeral_collapse_controller::Update() {
    if (aura_time_pass > aura_time_next) {
        if (SpriteRenderer* aura = srAura.get()) {
            // Waits run from 0.1 to 1.5 s but a fade lasts 1 s, so a flash can come while the last
            // one is still fading. Without the kill the old tween would go on pulling down the
            // alpha set on the next line.
            Tweens::Kill(srAura);
            aura->color.a = 1;
            Tweens::Fade(srAura, 0, FLICKER_FADE);
        }
        aura_time_pass = 0;
        aura_time_next = Random::Range(FLICKER_MIN, FLICKER_MAX);
    }
    aura_time_pass += Time::deltaTime();
}

void _9r_centeral_collapse_controller::OnDisable() {
    if (AudioLoop* loop = CrashLoop()) loop->FadeOutLoop(LOOP_FADE_TIME);
    Tweens::Kill(srAura);
}

}  // namespace vemra
