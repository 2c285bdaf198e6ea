#pragma once
// Sound: clips named in data/sounds.json, audio sources that play them, the
// global listener volume, and the output that makes them heard.
//
// The engine keeps every source's state itself (playing, paused, elapsed time,
// one-shots ending after length / pitch), so a headless run behaves exactly like
// windowed play; the output only mirrors that state to a device.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bind.h"
#include "engine/json.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace vemra {

struct AudioClip {
    AudioClip() = default;
    AudioClip(std::string name_, float length_, std::string file_ = {}, Json sound_ = {})
        : name(std::move(name_)), length(length_), file(std::move(file_)), sound(std::move(sound_)) {}

    std::string name;     // e.g. "se_045"
    float length = 0.5f;  // seconds at pitch 1
    std::string file;     // WAV/OGG under data/sounds/, played instead of the synthesised sound when present
    Json sound;           // what the synthesiser makes of it (engine/synth.h); null: a placeholder from the name
    bool loop = false;    // played looping: the device renders it ahead that way
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// The clip's synthesised samples (mono, -1..1, length seconds at rate), empty
// when it has no sound description; error tells what was wrong with one.
std::vector<float> RenderClip(const AudioClip& clip, bool loop, int rate, std::string* error = nullptr);

// The clips of data/sounds.json.
class AudioClips {
public:
    // The clip with this name; an unlisted name is logged once and gets a
    // placeholder clip of the default length, so play never fails.
    static AudioClipRef Get(std::string_view name);
    static bool Has(std::string_view name);
    // The clips of the file (not the placeholders made for unknown names).
    static std::vector<AudioClipRef> Listed();
    // Registers or replaces a clip (tests, code-made sounds).
    static AudioClipRef Add(AudioClip clip);
    // Forgets everything; the file is read again on next use.
    static void Reset();
    static constexpr float kDefaultLength = 0.5f;
};

template <>
struct FieldCodec<AudioClipRef> {
    static void Assign(AudioClipRef& out, const Json& v, BindContext& ctx);
};

// Where sound goes. Voices are numbered by the output; 0 is "no voice".
class AudioOutput {
public:
    using Voice = uint64_t;
    virtual ~AudioOutput() = default;
    virtual std::string_view name() const = 0;
    // Starts clip from offset seconds. gain already includes the listener volume.
    virtual Voice Start(const AudioClip& clip, bool loop, float gain, float pitch, double offset) = 0;
    virtual void SetGain(Voice v, float gain) = 0;
    virtual void SetPitch(Voice v, float pitch) = 0;
    virtual void SetPaused(Voice v, bool paused) = 0;
    virtual void Stop(Voice v) = 0;
    // Once a frame, after the sources have been advanced.
    virtual void Update() {}
};

// Keeps what a device would be told, for headless runs and tests.
class NullAudioOutput : public AudioOutput {
public:
    struct VoiceState {
        Voice id = 0;
        std::string clip;
        bool loop = false;
        float gain = 1, pitch = 1;
        bool paused = false;
    };
    std::string_view name() const override { return "null"; }
    Voice Start(const AudioClip& clip, bool loop, float gain, float pitch, double offset) override;
    void SetGain(Voice v, float gain) override;
    void SetPitch(Voice v, float pitch) override;
    void SetPaused(Voice v, bool paused) override;
    void Stop(Voice v) override;
    // Voices started and not yet stopped.
    const std::vector<VoiceState>& voices() const { return voices_; }
    const VoiceState* Find(Voice v) const;
    long startedCount() const { return started_; }

private:
    VoiceState* FindMut(Voice v);
    std::vector<VoiceState> voices_;
    Voice next_ = 1;
    long started_ = 0;
};

class AudioSource : public Component {
    VEMRA_COMPONENT(AudioSource)
public:
    ~AudioSource() override;

    AudioClipRef clip;
    bool loop = false;
    bool mute = false;
    // Plays the clip when the source starts and whenever it is enabled again.
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    // Speed and pitch together; a one-shot lasts length / pitch. Not below 0.
    float pitch() const { return pitch_; }
    void SetPitch(float p);

    // Plays clip from its start (again, if it plays), looping when loop is set.
    void Play();
    // Plays a clip once, over whatever this source already plays.
    void PlayOneShot(const AudioClipRef& one_shot, float volumeScale = 1.0f);
    void PlayOneShot(std::string_view clip_name, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // Holds the clip and the one-shots where they are; one-shots started while
    // paused wait as well.
    void Pause();
    void UnPause();

    // Playing and not paused: the clip or any one-shot.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position in the clip, in seconds of the clip.
    float time() const;
    void SetTime(float seconds);

    // What the output is told: volume x listener volume (0 when muted).
    float effectiveGain(float volumeScale = 1.0f) const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Play_ {
        AudioClipRef clip;
        bool loop = false;
        float scale = 1;
        double position = 0;  // seconds into the clip
        double stamp = 0;     // clock time up to which position is counted
        AudioOutput::Voice voice = 0;
        float sent_gain = -1, sent_pitch = -1;
    };
    void StartPlay(Play_& p);
    void StopPlay(Play_& p);
    void Advance(double now);
    void SyncOutput();
    bool HasMain() const { return main_.clip != nullptr; }

    float volume_ = 1;
    float pitch_ = 1;
    bool paused_ = false;
    bool started_ = false;
    Play_ main_;
    std::vector<Play_> shots_;
};

// The global listener volume, 0..1, that scales every source.
class AudioListener {
public:
    static float volume();
    static void SetVolume(float v);
};

// Owns the output and advances every source once a frame.
class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void Update(float dt);

    float listenerVolume() const { return listener_volume_; }
    void SetListenerVolume(float v);

    AudioOutput& output() { return *output_; }
    // Replaces the output (the window installs the device one). Sources that
    // play are started again on the new output where they are.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    // Holds every voice on the device (the window minimised, the app in the
    // background) without touching the sources, and lets them go on again.
    void SetDevicePaused(bool paused);
    bool devicePaused() const { return device_paused_; }
    // The null output, when that is what is installed (tests).
    NullAudioOutput* nullOutput();

    // Sources that play or are paused now.
    std::vector<AudioSource*> activeSources() const;

private:
    friend class AudioSource;
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    double now() const;

    std::unique_ptr<AudioOutput> output_;
    std::vector<Handle<AudioSource>> sources_;
    float listener_volume_ = 1;
    bool device_paused_ = false;
};

// The output for windowed play, made by the backend: the sound device, or the
// null output (after one log line) when there is none.
std::unique_ptr<AudioOutput> CreateDeviceAudioOutput();
// Installs the device output on the running engine.
void InstallDeviceAudio();

}  // namespace vemra
