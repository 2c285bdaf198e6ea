/*
 * Plays numbered clips on one shared source and builds the named channels as child objects. Awake
 * fills the empty clip tables, then makes each channel that is not yet set, so clip indexes and
 * channel getters depend on it having run. Effects and music go through a bounds-checked lookup,
 * then PlayOnce and, if the clip exists, Heard, which passes the sound on to the onHeard callback.
 * AudioLoop channels report through the same Heard.
 */
#include "sound/audio_manager.h"

#include <cstdio>

#include "engine/log.h"

namespace vemra {

// The channel handles are not fields here; Awake builds them in code.
VEMRA_REGISTER(AudioManager) {
    t.field("acAudio", &AudioManager::acAudio);
    t.field("acMusic", &AudioManager::acMusic);
    t.field("audio_prefix", &AudioManager::audio_prefix);
    t.field("audio_count", &AudioManager::audio_count);
    t.field("music_prefix", &AudioManager::music_prefix);
    t.field("music_count", &AudioManager::music_count);
    t.field("audio_source", &AudioManager::audio_source);
    t.optional({"audio_source"});  // its own source is found or added when it wakes
    t.method("PlaySound", &AudioManager::PlaySound);
    t.method("PlaySoundKeepVolume", &AudioManager::PlaySoundKeepVolume);
    t.method("PlayMusic", &AudioManager::PlayMusic);
    t.method("FadeSound", &AudioManager::FadeSound);
}

VEMRA_REGISTER(AudioController) {
    t.method("PlaySound", &AudioController::PlaySound);
    t.method("PlayMusic", &AudioController::PlayMusic);
}

namespace {

// Index 7 with three digits and the prefix "se_" gives "se_007". An unlisted clip still takes its
// place in the list, so later indexes don't shift.
std::vector<AudioClipRef> NumberedClips(const std::string& prefix, int count, int digits) {
    std::vector<AudioClipRef> clips;
    for (int i = 0; i < count; ++i) {
        char name[64];
        // The name holds at most 63 characters; a prefix long enough to push out the digits would
        // give several clips one name.
        std::snprintf(name, sizeof name, "%s%0*d", prefix.c_str(), digits, i);
        // Unlisted clips get a quiet placeholder of their own, without a log line each.
        clips.push_back(AudioClips::Has(name) ? AudioClips::Get(name)
                                              : AudioClips::Add(AudioClip{name, AudioClips::kDefaultLength, ""}));
    }
    return clips;
}

template <class T>
void MakeChannel(GameObject& parent, Handle<T>& slot, const char* name) {
    // A slot already filled keeps its channel.
    if (slot) return;
    // This object name is what AudioLoop::TellHeard reports as the channel.
    GameObject* o = GameObject::Create(name, &parent);
    // The source goes on before T, so that AudioLoop::Awake finds this one instead of adding
    // another.
    auto* source = o->AddComponent<AudioSource>();
    // An AudioLoop named "storm" looks for "loop_storm"; an AudioSingle named "shaft" looks for
    // "single_shaft".
    const std::string clip = std::string(std::is_same_v<T, AudioLoop> ? "loop_" : "single_") + name;
    source->clip = AudioClips::Has(clip) ? AudioClips::Get(clip)
                                         : AudioClips::Add(AudioClip{clip, 2.0f, ""});
    slot = o->AddComponent<T>();
}

}  // namespace

void AudioManager::Awake() {
    RegisterInstance(this);
    if (!audio_source) audio_source = GetComponent<AudioSource>();
    if (!audio_source) audio_source = gameObject().AddComponent<AudioSource>();
    // The default count of 152 gives effect indexes 0 to 151, and the music count of 8 gives 0 to
    // 7.
    if (acAudio.empty()) acAudio = NumberedClips(audio_prefix, audio_count, 3);
    if (acMusic.empty()) acMusic = NumberedClips(music_prefix, music_count, 2);
    GameObject& o = gameObject();
    MakeChannel(o, scLoop_blood_stream, "blood_stream");
    MakeChannel(o, scLoop_pool_draining, "pool_draining");
    MakeChannel(o, scLoop_acid_shower, "acid_shower");
    MakeChannel(o, scLoop_blood_bubble, "blood_bubble");
    MakeChannel(o, scLoop_computer, "computer");
    MakeChannel(o, scLoop_acid_react, "acid_react");
    MakeChannel(o, scLoop_minecart, "minecart");
    MakeChannel(o, scLoop_podcrash, "podcrash");
    MakeChannel(o, scLoop_rooftop, "rooftop");
    MakeChannel(o, scLoop_ev_move, "ev_move");
    MakeChannel(o, scLoop_higurashi, "higurashi");
    MakeChannel(o, scLoop_storm, "storm");
    MakeChannel(o, scLoop_abyss, "abyss");
    MakeChannel(o, scSingle_shaft, "shaft");
    MakeChannel(o, scSingle_blade, "blade");
    MakeChannel(o, scSingle_kako_awake, "kako_awake");
    MakeChannel(o, scSingle_bgm, "bgm");
}

void AudioManager::OnDestroy() { ClearInstance(this); }

AudioClipRef AudioManager::EffectClip(int nClip) const {
    if (nClip < 0 || nClip >= static_cast<int>(acAudio.size())) return nullptr;
    return acAudio[static_cast<size_t>(nClip)];
}

AudioClipRef AudioManager::MusicClip(int nMusic) const {
    if (nMusic < 0 || nMusic >= static_cast<int>(acMusic.size())) return nullptr;
    return acMusic[static_cast<size_t>(nMusic)];
}

void AudioManager::PlayOnce(const AudioClipRef& clip, bool full_volume) {
    AudioSource* s = audio_source.get();
    if (!s || !clip) return;
    // The volume belongs to the shared source, so setting it to 1 carries over to later
    // PlaySoundKeepVolume calls until something changes it.
    if (full_volume) s->SetVolume(1);
    s->PlayOneShot(clip);
}

void AudioManager::PlaySound(int nClip) {
    auto clip = EffectClip(nClip);
    if (!clip) Debug::Log("AudioManager: no effect clip " + std::to_string(nClip));
    PlayOnce(clip, true);
    if (clip) Heard({SoundHeard::Kind::Effect, nClip, {}, 1});
}

void AudioManager::PlaySoundKeepVolume(int nClip) {
    PlayOnce(EffectClip(nClip), false);
    // Reports the source's present volume, where PlaySound can report a fixed 1.
    if (EffectClip(nClip)) Heard({SoundHeard::Kind::Effect, nClip, {}, audio_source ? audio_source->volume() : 1});
}

void AudioManager::PlaySoundDelay(int nClip, float delay) {
    StartRoutine(*this, DelayThenPlay(nClip, delay));
}

Routine AudioManager::DelayThenPlay(int nClip, float delay) {
    co_await Wait(delay);
    // The clip and the volume are looked up when the wait ends, not at the call; an index outside
    // the table plays nothing and logs nothing.
    PlaySoundKeepVolume(nClip);
}

void AudioManager::PlayMusic(int nMusic) {
    PlayOnce(MusicClip(nMusic), true);
    if (MusicClip(nMusic)) Heard({SoundHeard::Kind::Music, nMusic, {}, 1});
}

void AudioManager::FadeSound(float fade_time) {
    StartRoutine(*this, FadeOutSource(audio_source, fade_time));
}

void AudioManager::Pause(bool is_pause) {
    AudioSource* s = audio_source.get();
    if (!s) return;
    if (is_pause) s->Pause();
    else s->UnPause();
}

void AudioManager::PauseAll(bool is_pause) {
    Pause(is_pause);
    if (AudioLoop* l = scLoop_blood_stream.get()) l->Pause(is_pause);
}

void PlayEffect(int nClip) {
    // Effects started this way play at full volume, since PlaySound resets the source.
    if (AudioManager* m = AudioManager::Instance()) m->PlaySound(nClip);
}

void AudioController::PlaySound(int nClip) { PlayEffect(nClip); }

void AudioController::PlayMusic(int nClip) {
    if (auto* m = AudioManager::Instance()) m->PlayMusic(nClip);
}

}  // namespace vemra
