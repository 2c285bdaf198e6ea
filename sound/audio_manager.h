#pragma once
// The scene's sound manager: one source for effects and music by clip index,
// thirteen looping ambience channels and four single-clip channels.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/singleton.h"
#include "sound/audio_loop.h"
#include "sound/audio_single.h"

namespace vemra {

// A sound as it starts (or a channel as it stops), told to whoever shows captions.
struct SoundHeard {
    enum class Kind { Effect, Music, ChannelPlay, ChannelStop };
    Kind kind = Kind::Effect;
    int clip = -1;        // effects and music: the clip index
    std::string channel;  // channels: the name ("shaft", "ev_move", ...)
    float volume = 1;     // what it plays at
};

class AudioManager : public Component, public SceneSingleton<AudioManager> {
    VEMRA_COMPONENT(AudioManager)
public:
    // Clip tables. Empty tables are filled at wake with clip names made from the
    // prefixes ("se_000" ...), so a scene file needs to list only what differs.
    std::vector<AudioClipRef> acAudio;
    std::vector<AudioClipRef> acMusic;
    std::string audio_prefix = "se_";
    int audio_count = 152;
    std::string music_prefix = "bgm_";
    int music_count = 8;

    Handle<AudioSource> audio_source;

    Handle<AudioLoop> scLoop_blood_stream, scLoop_pool_draining, scLoop_acid_shower,
        scLoop_blood_bubble, scLoop_computer, scLoop_acid_react, scLoop_minecart,
        scLoop_podcrash, scLoop_rooftop, scLoop_ev_move, scLoop_higurashi, scLoop_storm,
        scLoop_abyss;
    Handle<AudioSingle> scSingle_shaft, scSingle_blade, scSingle_kako_awake, scSingle_bgm;

    void PlaySound(int nClip);
    void PlaySoundKeepVolume(int nClip);
    void PlaySoundDelay(int nClip, float delay);
    void PlayMusic(int nMusic);
    void FadeSound(float fade_time);
    void Pause(bool is_pause);
    void PauseAll(bool is_pause);

    AudioSource* GetAudioSource() const { return audio_source.get(); }
    AudioLoop* GetAudioLoop_blood_stream() const { return scLoop_blood_stream.get(); }
    AudioLoop* GetAudioLoop_pool_draining() const { return scLoop_pool_draining.get(); }
    AudioLoop* GetAudioLoop_acid_shower() const { return scLoop_acid_shower.get(); }
    AudioLoop* GetAudioLoop_blood_bubble() const { return scLoop_blood_bubble.get(); }
    AudioLoop* GetAudioLoop_computer() const { return scLoop_computer.get(); }
    AudioLoop* GetAudioLoop_acid_react() const { return scLoop_acid_react.get(); }
    AudioLoop* GetAudioLoop_minecart() const { return scLoop_minecart.get(); }
    AudioLoop* GetAudioLoop_podcrash() const { return scLoop_podcrash.get(); }
    AudioLoop* GetAudioLoop_rooftop() const { return scLoop_rooftop.get(); }
    AudioLoop* GetAudioLoop_ev_move() const { return scLoop_ev_move.get(); }
    AudioLoop* GetAudioLoop_higurashi() const { return scLoop_higurashi.get(); }
    AudioLoop* GetAudioLoop_storm() const { return scLoop_storm.get(); }
    AudioLoop* GetAudioLoop_abyss() const { return scLoop_abyss.get(); }
    AudioSingle* GetAudioSingle_shaft() const { return scSingle_shaft.get(); }
    AudioSingle* GetAudioSingle_blade() const { return scSingle_blade.get(); }
    AudioSingle* GetAudioSingle_kako_awake() const { return scSingle_kako_awake.get(); }
    AudioSingle* GetAudioSingle_bgm() const { return scSingle_bgm.get(); }

    // Called for every sound started through the manager or its channels.
    std::function<void(const SoundHeard&)> onHeard;
    void Heard(const SoundHeard& heard) const {
        if (onHeard) onHeard(heard);
    }

    // The clip an index names, or nullptr outside the table.
    AudioClipRef EffectClip(int nClip) const;
    AudioClipRef MusicClip(int nMusic) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PlayOnce(const AudioClipRef& clip, bool full_volume);
    Routine DelayThenPlay(int nClip, float delay);
};

// Effect clip n through the scene's manager; nothing in a scene without one.
void PlayEffect(int nClip);

// Forwards to the manager; animations and buttons call it by name.
class AudioController : public Component {
    VEMRA_COMPONENT(AudioController)
public:
    void PlaySound(int nClip);
    void PlayMusic(int nClip);
};

}  // namespace vemra
