/*
 * Drives one looping source, with one per-frame routine for volume and one for pitch. FadeVolume
 * reads the fade fields again each frame, so a running fade can be retargeted without starting
 * another. is_fading and is_pitching keep each routine single. Starts and stops are reported
 * through TellHeard if the scene has a manager.
 */
#include "sound/audio_loop.h"

#include "engine/time.h"
#include "sound/audio_manager.h"

namespace vemra {

VEMRA_REGISTER(AudioLoop) {
    t.field("audio_source", &AudioLoop::audio_source);
    t.method("PlayLoop", &AudioLoop::PlayLoop);
    t.method("FadeOutLoop", &AudioLoop::FadeOutLoop);
    t.method("StopLoop", &AudioLoop::StopLoop);
}

void AudioLoop::Awake() {
    if (!audio_source) audio_source = GetComponent<AudioSource>();
    if (!audio_source) audio_source = gameObject().AddComponent<AudioSource>();
    audio_source->loop = true;
}

void AudioLoop::PlayLoop(float vol) {
    if (is_fading) {
        // The running fade ends at its next tick, at this volume.
        fade_to_volume = vol;
        fade_cancel = true;
        return;
    }
    AudioSource* s = audio_source.get();
    if (!s) return;
    s->SetPitch(1);
    s->SetVolume(vol);
    if (!s->isPlaying()) {
        s->Play();
        TellHeard(true);
    }
}

void AudioLoop::TellHeard(bool play) const {
    const AudioSource* s = audio_source.get();
    if (const AudioManager* m = AudioManager::Instance())
        m->Heard({play ? SoundHeard::Kind::ChannelPlay : SoundHeard::Kind::ChannelStop, -1,
                  gameObject().name(), s ? s->volume() : 0});
}

void AudioLoop::PlayFade(float fadetime, float vol_from, float vol_to) {
    AudioSource* s = audio_source.get();
    if (!s) return;
    // vol_from counts only when the channel is silent; a playing one fades on from its current
    // volume.
    if (!s->isPlaying()) {
        s->SetVolume(vol_from);
        s->Play();
        TellHeard(true);
    }
    SetFadeVolume(vol_to, fadetime);
}

void AudioLoop::SetFadeVolume(float vol_to, float fadetime) {
    AudioSource* s = audio_source.get();
    if (!s) return;
    // The running routine picks up the new target but keeps its own fadetime; a second routine
    // would step the volume twice per frame.
    if (is_fading) {
        fade_to_volume = vol_to;
        fade_direction = vol_to - s->volume();
        return;
    }
    is_fading = true;
    fade_to_volume = vol_to;
    fade_direction = vol_to - s->volume();
    StartRoutine(*this, FadeVolume(fadetime));
}

Routine AudioLoop::FadeVolume(float fadetime) {
    for (;;) {
        AudioSource* s = audio_source.get();
        if (!s) break;
        const float v = s->volume();
        const bool up = s->isPlaying() && !fade_cancel && fade_direction > 0 && v < fade_to_volume;
        const bool down = fade_direction < 0 && v > fade_to_volume;
        if (!up && !down) break;
        // With fadetime 2, going from 0.5 to 0 takes about one second, not two; a fadetime of 0
        // steps by a whole unit.
        const float step = fadetime > 0 ? Time::deltaTime() / fadetime : 1.0f;
        s->SetVolume(v + (fade_direction > 0 ? step : -step));
        co_await NextFrame();
    }
    if (AudioSource* s = audio_source.get()) {
        // The last step may overshoot, so the exact target is set here; a target of 0 also stops
        // the source.
        s->SetVolume(fade_to_volume);
        if (fade_to_volume == 0) s->Stop();
    }
    is_fading = false;
    fade_cancel = false;
}

void AudioLoop::FadeOutLoop(float fade_time) {
    if (IsLoopPlaying()) TellHeard(false);
    SetFadeVolume(0, fade_time);
}

void AudioLoop::StopLoop() {
    // Asked before Stop, after which the channel would no longer count as playing.
    if (IsLoopPlaying()) TellHeard(false);
    if (AudioSource* s = audio_source.get()) s->Stop();
}

void AudioLoop::SetFadePitch(float pitch_to, float fade_time) {
    if (is_pitching) return;
    is_pitching = true;
    StartRoutine(*this, FallPitch(pitch_to, fade_time));
}

// Falling from pitch 1 to 0.4 with fade_time 5 takes about three seconds, then the source stops.
// The pitch stays low until SetPitch(1) in PlayLoop.
Routine AudioLoop::FallPitch(float pitch_to, float fade_time) {
    for (;;) {
        AudioSource* s = audio_source.get();
        if (!s || !s->isPlaying() || pitch_cancel || s->pitch() <= pitch_to) break;
        s->SetPitch(s->pitch() - (fade_time > 0 ? Time::deltaTime() / fade_time : s->pitch()));
        co_await NextFrame();
    }
    if (AudioSource* s = audio_source.get()) s->Stop();
    is_pitching = false;
}

void AudioLoop::Pause(bool is_pause) {
    AudioSource* s = audio_source.get();
    if (!s) return;
    if (is_pause) s->Pause();
    else s->UnPause();
}

bool AudioLoop::IsLoopPlaying() const {
    AudioSource* s = audio_source.get();
    return s && s->isPlaying();
}

}  // namespace vemra
