/*
 * Plays one clip through an AudioSource that Awake finds on the component's own object or adds
 * there. PlaySound sets the volume before it starts the clip, then reports the play to the
 * AudioManager. FadeSound starts a coroutine that works on the source alone.
 */
#include "sound/audio_single.h"

#include "engine/time.h"
#include "sound/audio_manager.h"

namespace vemra {

VEMRA_REGISTER(AudioSingle) {
    t.field("audio_source", &AudioSingle::audio_source);
    t.method("PlaySound", &AudioSingle::PlaySound);
    t.method("FadeSound", &AudioSingle::FadeSound);
}

void AudioSingle::Awake() {
    if (!audio_source) audio_source = GetComponent<AudioSource>();
    if (!audio_source) audio_source = gameObject().AddComponent<AudioSource>();
}

void AudioSingle::SetClip(AudioClipRef clip) {
    if (AudioSource* s = audio_source.get()) s->clip = std::move(clip);
}

void AudioSingle::PlaySound(float volume) {
    AudioSource* s = audio_source.get();
    if (!s) return;
    s->SetVolume(volume);
    s->Play();
    if (const AudioManager* m = AudioManager::Instance())
        m->Heard({SoundHeard::Kind::ChannelPlay, -1, gameObject().name(), volume});
}

void AudioSingle::FadeSound(float fade_time) { StartRoutine(*this, FadeOutSource(audio_source, fade_time)); }

bool AudioSingle::IsPlaying() const {
    AudioSource* s = audio_source.get();
    return s && s->isPlaying();
}

Routine FadeOutSource(Handle<AudioSource> source, float fade_time) {
    AudioSource* s = source.get();
    if (!s) co_return;
    const float start = s->volume();
    while ((s = source.get()) && s->volume() > 0) {
        // The step is a share of the starting volume, so the fade is linear: from 0.8 over 2 s, a
        // 0.1 s frame takes off 0.04. A fade_time of 0 or less takes everything off in one step.
        float step = fade_time > 0 ? start * Time::deltaTime() / fade_time : start;
        s->SetVolume(s->volume() - step);
        if (s->volume() <= 0) break;
        co_await NextFrame();
    }
    if ((s = source.get())) s->Stop();
}

}  // namespace vemra
