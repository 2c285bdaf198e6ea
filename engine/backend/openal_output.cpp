// The sound device for windowed play: one OpenAL source per voice, one buffer
// per clip (its file through libsndfile, else the synthesised sound of its
// description, else a placeholder made from its name), made on first use.
#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "engine/audio.h"
#include "engine/backend/placeholder_sound.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/synth.h"

namespace vemra {

namespace {

namespace fs = std::filesystem;

constexpr int kPlaceholderRate = 22050;
// Synthesised clips: enough for the glint of glass and metal.
constexpr int kSynthRate = 32000;

struct Pcm {
    std::vector<int16_t> samples;
    int channels = 1;
    int rate = kPlaceholderRate;
};

bool ReadFile(const fs::path& path, Pcm& out) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return false;
    bool ok = info.frames > 0 && (info.channels == 1 || info.channels == 2);
    if (ok) {
        out.channels = info.channels;
        out.rate = info.samplerate;
        out.samples.resize(static_cast<size_t>(info.frames) * info.channels);
        sf_count_t got = sf_readf_short(f, out.samples.data(), info.frames);
        out.samples.resize(static_cast<size_t>(std::max<sf_count_t>(0, got)) * info.channels);
        ok = !out.samples.empty();
    }
    sf_close(f);
    return ok;
}

// Without a sound server or sound cards there is nothing to open, and trying
// makes the audio libraries print errors of their own.
bool MayHaveDevice() {
    if (getenv("ALSOFT_DRIVERS") || getenv("PULSE_SERVER")) return true;  // someone chose
    if (const char* run = getenv("XDG_RUNTIME_DIR")) {
        std::error_code ec;
        if (fs::exists(fs::path(run) / "pulse" / "native", ec) || fs::exists(fs::path(run) / "pipewire-0", ec))
            return true;
    }
    std::error_code ec;
    for (auto it = fs::directory_iterator("/dev/snd", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
}

// Renders the synthesised clips ahead on a worker thread, each the way the
// data says it is played, so the frame that first plays one does not wait for
// it. Long clips (music) are left to their first use: held ahead, they would
// take more memory than the stutter they save.
class Prerender {
public:
    using Key = std::pair<std::string, bool>;  // clip name, looping
    static constexpr float kLongest = 10.0f;

    explicit Prerender(std::vector<AudioClipRef> clips) : clips_(std::move(clips)) {
        std::stable_sort(clips_.begin(), clips_.end(),
                         [](const AudioClipRef& a, const AudioClipRef& b) { return a->length < b->length; });
        worker_ = std::thread([this] { Run(); });
    }
    ~Prerender() {
        stop_ = true;
        worker_.join();
    }
    Prerender(const Prerender&) = delete;
    Prerender& operator=(const Prerender&) = delete;

    // The samples rendered for key, waiting if the worker is on it right now;
    // nothing when it has not got there (the caller renders, and the worker
    // skips it).
    std::optional<std::vector<int16_t>> Take(const Key& key) {
        std::unique_lock lock(mutex_);
        done_cv_.wait(lock, [&] { return busy_ != key; });
        taken_.insert(key);
        auto it = done_.find(key);
        if (it == done_.end()) return std::nullopt;
        auto samples = std::move(it->second);
        done_.erase(it);
        return samples;
    }

private:
    void Run() {
        for (const AudioClipRef& clip : clips_) {
            if (stop_) return;
            if (clip->sound.is_null() || !clip->file.empty() || clip->length > kLongest) continue;
            const Key key{clip->name, clip->loop};
            {
                std::lock_guard lock(mutex_);
                if (taken_.count(key)) continue;
                busy_ = key;
            }
            std::vector<int16_t> samples = ToPcm16(RenderClip(*clip, clip->loop, kSynthRate));
            {
                std::lock_guard lock(mutex_);
                if (!samples.empty()) done_[key] = std::move(samples);
                busy_ = {};
            }
            done_cv_.notify_all();
        }
    }

    std::vector<AudioClipRef> clips_;
    std::mutex mutex_;
    std::condition_variable done_cv_;
    std::map<Key, std::vector<int16_t>> done_;
    std::set<Key> taken_;
    Key busy_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

class OpenAlOutput : public AudioOutput {
public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context)
        : device_(device), context_(context), ahead_(std::make_unique<Prerender>(AudioClips::Listed())) {}

    ~OpenAlOutput() override {
        ahead_.reset();
        for (auto& [id, src] : voices_) {
            alSourceStop(src);
            alDeleteSources(1, &src);
        }
        for (auto& [key, buf] : buffers_) alDeleteBuffers(1, &buf);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string_view name() const override { return "openal"; }

    Voice Start(const AudioClip& clip, bool loop, float gain, float pitch, double offset) override {
        ALuint buf = Buffer(clip, loop);
        if (!buf) return 0;
        alGetError();
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: this one stays silent
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(src, AL_POSITION, 0, 0, 0);
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buf));
        alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(src, AL_GAIN, gain);
        alSourcef(src, AL_PITCH, DevicePitch(pitch));
        if (offset > 0) alSourcef(src, AL_SEC_OFFSET, static_cast<float>(offset));
        alSourcePlay(src);
        Voice v = next_++;
        voices_[v] = src;
        return v;
    }

    void SetGain(Voice v, float gain) override {
        if (auto* s = Find(v)) alSourcef(*s, AL_GAIN, gain);
    }
    void SetPitch(Voice v, float pitch) override {
        if (auto* s = Find(v)) alSourcef(*s, AL_PITCH, DevicePitch(pitch));
    }
    void SetPaused(Voice v, bool paused) override {
        if (auto* s = Find(v)) paused ? alSourcePause(*s) : alSourcePlay(*s);
    }
    void Stop(Voice v) override {
        auto it = voices_.find(v);
        if (it == voices_.end()) return;
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        voices_.erase(it);
    }

    void Update() override {
        // A file may end a hair before the engine's clock says so; free it then.
        for (auto it = voices_.begin(); it != voices_.end();) {
            ALint state = 0;
            alGetSourcei(it->second, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                alDeleteSources(1, &it->second);
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    // OpenAL wants a pitch above 0; a source at 0 is held instead by the engine.
    static float DevicePitch(float p) { return std::clamp(p, 0.01f, 3.0f); }

    ALuint* Find(Voice v) {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }

    ALuint Buffer(const AudioClip& clip, bool loop) {
        Pcm pcm;
        bool from_file = false;
        if (!clip.file.empty()) {
            auto path = DataRoot() / "sounds" / clip.file;
            std::error_code ec;
            if (fs::exists(path, ec)) from_file = true;
        }
        auto key = std::make_pair(clip.name, from_file ? false : loop);
        if (auto it = buffers_.find(key); it != buffers_.end()) return it->second;
        if (from_file) {
            auto path = DataRoot() / "sounds" / clip.file;
            if (!ReadFile(path, pcm)) {
                Debug::Log("sounds: cannot read " + path.string() + ", using a placeholder");
                from_file = false;
            } else {
                double secs = static_cast<double>(pcm.samples.size()) / pcm.channels / pcm.rate;
                if (std::fabs(secs - clip.length) > 0.05)
                    Debug::Log("sounds: " + clip.name + " lasts " + std::to_string(secs) + " s but is listed as " +
                               std::to_string(clip.length) + " s");
            }
        }
        if (!from_file) {
            pcm = {};
            std::string error;
            std::optional<std::vector<int16_t>> ready = ahead_->Take(key);
            if (!ready) {
                std::vector<float> synth = RenderClip(clip, loop, kSynthRate, &error);
                if (!error.empty()) Debug::Log("sounds: " + clip.name + ": " + error + ", using a placeholder");
                if (!synth.empty()) ready = ToPcm16(synth);
            }
            if (ready && !ready->empty()) {
                pcm.samples = std::move(*ready);
                pcm.rate = kSynthRate;
            } else {
                pcm.samples = PlaceholderSamples(clip.name, clip.length, loop, kPlaceholderRate);
            }
        }
        alGetError();
        ALuint buf = 0;
        alGenBuffers(1, &buf);
        alBufferData(buf, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                     static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buf);
            buf = 0;
        }
        buffers_[key] = buf;
        return buf;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unique_ptr<Prerender> ahead_;
    std::map<Voice, ALuint> voices_;
    std::map<std::pair<std::string, bool>, ALuint> buffers_;
    Voice next_ = 1;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateDeviceAudioOutput() {
    // OpenAL Soft's own error lines would repeat what the one line below says.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (!MayHaveDevice()) {
        Debug::Log("audio: no sound device, playing silently");
        return std::make_unique<NullAudioOutput>();
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Debug::Log("audio: no sound device, playing silently");
        return std::make_unique<NullAudioOutput>();
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Debug::Log("audio: the sound device would not start, playing silently");
        return std::make_unique<NullAudioOutput>();
    }
    return std::make_unique<OpenAlOutput>(device, context);
}

void InstallDeviceAudio() { Engine::Get().audio().SetOutput(CreateDeviceAudioOutput()); }

}  // namespace vemra
