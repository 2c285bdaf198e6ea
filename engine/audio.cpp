/*
 * Loads named clips from a JSON file and keeps the state of everything that plays them. An
 * AudioSource holds one main play and a list of overlapping one-shots; starting a play opens a
 * voice on the current output and registers the source with AudioSystem. Each AudioSystem::Update
 * then advances the positions by the clock, ends finished plays and sends changed gain and pitch
 * to the output. Positions are tracked here and not read back from the output, so plays run their
 * course even with the null output, which only records voices.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/read_file.h"
#include "engine/synth.h"
#include "engine/time.h"

namespace vemra {

// ---- clips ----

namespace {

// Names in reported have a placeholder in clips: Get can return it, but Listed and Has leave it
// out.
struct ClipTable {
    bool loaded = false;
    std::map<std::string, AudioClipRef, std::less<>> clips;
    std::set<std::string, std::less<>> reported;
};

// Never destroyed: exit need not free what the process read.
ClipTable& table() {
    static auto* t = new ClipTable;
    return *t;
}

void LoadClips(ClipTable& t) {
    // Set before reading, so a missing or malformed file is logged once and not read again at each
    // lookup; Reset allows another try.
    t.loaded = true;
    auto path = DataRoot() / "sounds.json";
    const auto text = ReadFileText(path);
    if (!text) {
        Debug::Log("sounds: cannot read " + path.string());
        return;
    }
    Json doc;
    try {
        doc = ParseJson(*text);
    } catch (const std::exception& e) {
        Debug::Log("sounds: " + path.string() + ": " + e.what());
        return;
    }
    if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_object()) {
        Debug::Log("sounds: " + path.string() + ": expected an object with \"clips\"");
        return;
    }
    static const Json none = Json::object();
    const Json& named = doc.contains("sounds") ? doc["sounds"] : none;
    for (auto& [name, d] : doc["clips"].items()) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->length = AudioClips::kDefaultLength;
        // The try block covers one clip, so a value of the wrong type skips that clip and the rest
        // still load.
        try {
            if (d.contains("length")) c->length = d["length"].get<float>();
            if (d.contains("file")) c->file = d["file"].get<std::string>();
            if (d.contains("loop")) c->loop = d["loop"].get<bool>();
            if (d.contains("sound")) {
                std::string why;
                c->sound = ResolveSynth(d["sound"], named, &why);
                if (!why.empty()) Debug::Log("sounds: " + name + ": " + why);
            }
        } catch (const std::exception& e) {
            Debug::Log("sounds: " + path.string() + ": " + name + ": " + e.what());
            continue;
        }
        // Written as a negation so that NaN is caught as well as zero and negatives. A zero length
        // would also reach fmod as the divisor when Advance wraps a loop.
        if (!(c->length > 0)) {
            Debug::Log("sounds: " + name + ": length must be above 0");
            c->length = AudioClips::kDefaultLength;
        }
        t.clips[name] = std::move(c);
    }
}

ClipTable& loaded() {
    auto& t = table();
    if (!t.loaded) LoadClips(t);
    return t;
}

}  // namespace

// Does not return null: an unknown name gets a soundless clip of the default length. It is stored,
// so later calls return the same object and the message is logged once.
AudioClipRef AudioClips::Get(std::string_view name) {
    auto& t = loaded();
    if (auto it = t.clips.find(name); it != t.clips.end()) return it->second;
    if (t.reported.insert(std::string(name)).second)
        Debug::Log("sounds: unknown clip '" + std::string(name) + "', using a placeholder");
    auto c = std::make_shared<AudioClip>();
    c->name = std::string(name);
    c->length = kDefaultLength;
    t.clips[c->name] = c;
    return c;
}

std::vector<AudioClipRef> AudioClips::Listed() {
    auto& t = loaded();
    std::vector<AudioClipRef> out;
    for (const auto& [name, clip] : t.clips)
        if (!t.reported.count(name)) out.push_back(clip);
    return out;
}

bool AudioClips::Has(std::string_view name) {
    auto& t = loaded();
    return t.clips.count(name) != 0 && !t.reported.count(name);
}

// Replaces a clip of the same name, and turns a placeholder into a listed clip by clearing its
// reported mark. Sources that hold the earlier clip keep it.
AudioClipRef AudioClips::Add(AudioClip clip) {
    auto& t = loaded();
    auto c = std::make_shared<const AudioClip>(std::move(clip));
    t.reported.erase(c->name);
    t.clips[c->name] = c;
    return c;
}

void AudioClips::Reset() { table() = ClipTable{}; }

// Returns no samples for a clip without a sound, leaving error untouched, and also when synthesis
// fails, with the reason in error if one was passed.
std::vector<float> RenderClip(const AudioClip& clip, bool loop, int rate, std::string* error) {
    if (clip.sound.is_null()) return {};
    SynthResult r = RenderSynth(clip.sound, clip.length, loop, rate);
    if (error) *error = r.error;
    if (!r.error.empty()) return {};
    return std::move(r.samples);
}

void FieldCodec<AudioClipRef>::Assign(AudioClipRef& out, const Json& v, BindContext& ctx) {
    auto name = NameOf(v, ctx, "a clip name");
    if (!name) {
        if (v.is_null()) out = nullptr;  // a wrong value leaves the field as it was
        return;
    }
    // Checked with Has before Get, since Get would accept a misspelt name by making a placeholder.
    // On an error the field keeps its earlier value.
    if (!AudioClips::Has(*name)) {
        ctx.Error("unknown clip '" + *name + "'");
        return;
    }
    out = AudioClips::Get(*name);
}

// ---- null output ----

AudioOutput::Voice NullAudioOutput::Start(const AudioClip& clip, bool loop, float gain, float pitch,
                                          double) {
    VoiceState v;
    v.id = next_++;
    v.clip = clip.name;
    v.loop = loop;
    v.gain = gain;
    v.pitch = pitch;
    voices_.push_back(v);
    ++started_;
    return v.id;
}

NullAudioOutput::VoiceState* NullAudioOutput::FindMut(Voice v) {
    for (auto& s : voices_)
        if (s.id == v) return &s;
    return nullptr;
}

const NullAudioOutput::VoiceState* NullAudioOutput::Find(Voice v) const {
    for (const auto& s : voices_)
        if (s.id == v) return &s;
    return nullptr;
}

void NullAudioOutput::SetGain(Voice v, float gain) {
    if (auto* s = FindMut(v)) s->gain = gain;
}
void NullAudioOutput::SetPitch(Voice v, float pitch) {
    if (auto* s = FindMut(v)) s->pitch = pitch;
}
void NullAudioOutput::SetPaused(Voice v, bool paused) {
    if (auto* s = FindMut(v)) s->paused = paused;
}
void NullAudioOutput::Stop(Voice v) {
    // A recorded voice stays until it is stopped here; it does not end by itself. An unknown id is
    // ignored, as in the setters above.
    std::erase_if(voices_, [v](const VoiceState& s) { return s.id == v; });
}

// ---- sources ----

namespace {
// Null when there is no engine, which the callers use to skip work on the output.
AudioSystem* system() { return Engine::Exists() ? &Engine::Get().audio() : nullptr; }
constexpr double kEndSlack = 1e-6;  // frames of 1/60 s add up to a hair under a clip's length
}  // namespace

// Volume and pitch are exposed as methods and not as fields, so bound callers go through the
// clamping.
VEMRA_REGISTER(AudioSource) {
    t.field("clip", &AudioSource::clip);
    t.field("loop", &AudioSource::loop);
    t.field("mute", &AudioSource::mute);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.method("Play", &AudioSource::Play);
    t.method("Stop", &AudioSource::Stop);
    t.method("Pause", &AudioSource::Pause);
    t.method("UnPause", &AudioSource::UnPause);
    t.method("SetVolume", &AudioSource::SetVolume);
    t.method("SetPitch", &AudioSource::SetPitch);
}

AudioSource::~AudioSource() {
    if (auto* sys = system()) {
        StopPlay(main_);
        for (auto& s : shots_) StopPlay(s);
        sys->Unregister(this);
    }
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::SetPitch(float p) { pitch_ = std::clamp(p, 0.0f, 3.0f); }

// A one-shot scale may exceed 1, and so may the result. Example: volume 0.5, scale 0.8 and
// listener volume 0.5 give 0.2.
float AudioSource::effectiveGain(float volumeScale) const {
    if (mute) return 0;
    return volume_ * volumeScale * AudioListener::volume();
}

// Starts from p.position, which SetTime and a fresh play rely on. The stamp makes Advance count
// from now, and the sent values let SyncOutput spot later changes. A play begun while the source
// is paused has its voice paused at once.
void AudioSource::StartPlay(Play_& p) {
    auto* sys = system();
    if (!sys || !p.clip) return;
    p.stamp = sys->now();
    p.sent_gain = effectiveGain(p.scale);
    p.sent_pitch = pitch_;
    p.voice = sys->output().Start(*p.clip, p.loop, p.sent_gain, p.sent_pitch, p.position);
    if (paused_ && p.voice) sys->output().SetPaused(p.voice, true);
    sys->Register(this);
}

void AudioSource::StopPlay(Play_& p) {
    if (p.voice)
        if (auto* sys = system()) sys->output().Stop(p.voice);
    // Clearing the whole play also drops its clip, the mark by which Advance removes ended
    // one-shots.
    p = Play_{};
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip) return;
    // Only the main play restarts. One-shots carry on, and since the pause is lifted for the whole
    // source, their voices must be resumed too.
    StopPlay(main_);
    paused_ = false;
    for (auto& s : shots_)
        if (s.voice) system()->output().SetPaused(s.voice, false);
    main_.clip = clip;
    main_.loop = loop;
    StartPlay(main_);
}

void AudioSource::PlayOneShot(const AudioClipRef& one_shot, float volumeScale) {
    if (!isActiveAndEnabled() || !one_shot) return;
    Play_ p;
    p.clip = one_shot;
    p.scale = std::max(0.0f, volumeScale);
    StartPlay(p);
    shots_.push_back(std::move(p));
}

void AudioSource::PlayOneShot(std::string_view clip_name, float volumeScale) {
    PlayOneShot(AudioClips::Get(clip_name), volumeScale);
}

void AudioSource::Stop() {
    StopPlay(main_);
    for (auto& s : shots_) StopPlay(s);
    shots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    // Time up to now counts; nothing passes while paused.
    Advance(system() ? system()->now() : 0);
    if (auto* sys = system()) {
        if (main_.voice) sys->output().SetPaused(main_.voice, true);
        for (auto& s : shots_)
            if (s.voice) sys->output().SetPaused(s.voice, true);
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    auto* sys = system();
    if (!sys) return;
    double now = sys->now();
    main_.stamp = now;
    for (auto& s : shots_) s.stamp = now;
    if (main_.voice) sys->output().SetPaused(main_.voice, false);
    for (auto& s : shots_)
        if (s.voice) sys->output().SetPaused(s.voice, false);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    return HasMain() || !shots_.empty();
}

float AudioSource::time() const { return static_cast<float>(main_.position); }

// Clamps to the clip's length and does nothing without a main play. Restarting through StartPlay
// also resets the stamp and pauses the new voice again if the source is paused.
void AudioSource::SetTime(float seconds) {
    if (!HasMain()) return;
    main_.position = std::clamp<double>(seconds, 0, main_.clip->length);
    // The output has no seek of its own: the voice starts again where asked.
    if (auto* sys = system(); sys && main_.voice) {
        sys->output().Stop(main_.voice);
        main_.voice = 0;
        StartPlay(main_);
    }
}

void AudioSource::Advance(double now) {
    auto step = [&](Play_& p) -> bool {  // false when the play has ended
        if (!p.clip) return false;
        double dt = now - p.stamp;
        // The stamp moves on even while paused, so paused time is not added to the position later.
        p.stamp = now;
        if (paused_ || dt <= 0) return true;
        p.position += dt * pitch_;
        double len = p.clip->length;
        if (p.position + kEndSlack < len) return true;
        if (p.loop) {
            // Keeps the overshoot so loops stay in time: length 1.0, position 0.95 and a step of
            // 0.1 at pitch 1 give 1.05, which wraps to 0.05.
            p.position = std::fmod(p.position, len);
            // A position within the slack below the end passes through fmod unchanged; for length
            // 1, 0.9999995 would stay there and not count as the new loop's start.
            if (len - p.position < kEndSlack) p.position = 0;
            return true;
        }
        return false;
    };
    if (HasMain() && !step(main_)) StopPlay(main_);
    for (auto& s : shots_)
        if (!step(s)) StopPlay(s);
    std::erase_if(shots_, [](const Play_& s) { return !s.clip; });
}

// Sends only values that differ from the last ones sent. Muting arrives as gain 0, so the play
// keeps advancing silently.
void AudioSource::SyncOutput() {
    auto* sys = system();
    if (!sys) return;
    auto sync = [&](Play_& p) {
        if (!p.voice) return;
        float g = effectiveGain(p.scale);
        if (g != p.sent_gain) sys->output().SetGain(p.voice, p.sent_gain = g);
        if (pitch_ != p.sent_pitch) sys->output().SetPitch(p.voice, p.sent_pitch = pitch_);
    };
    sync(main_);
    for (auto& s : shots_) sync(s);
}

void AudioSource::Start() {
    started_ = true;
    if (playOnAwake) Play();
}

// Does nothing before Start has run, so the first enable does not play the clip twice. Later
// enables play from the beginning, as OnDisable stopped everything.
void AudioSource::OnEnable() {
    if (started_ && playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    if (auto* sys = system()) sys->Unregister(this);
}

// ---- listener ----

float AudioListener::volume() {
    auto* sys = system();
    return sys ? sys->listenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float v) {
    if (auto* sys = system()) sys->SetListenerVolume(v);
}

// ---- system ----

AudioSystem::AudioSystem() : output_(std::make_unique<NullAudioOutput>()) {}
AudioSystem::~AudioSystem() = default;

double AudioSystem::now() const { return Time::time(); }

void AudioSystem::SetListenerVolume(float v) { listener_volume_ = std::clamp(v, 0.0f, 1.0f); }

// Called for each started play, so a source already in the list is not added again.
void AudioSystem::Register(AudioSource* s) {
    for (auto& h : sources_)
        if (h.get() == s) return;
    sources_.emplace_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
    std::erase_if(sources_, [s](const Handle<AudioSource>& h) {
        AudioSource* p = h.get();
        return !p || p == s;
    });
}

void AudioSystem::Update(float) {
    double t = now();
    // Walks a copy so that changes to sources_ during the loop cannot invalidate it. Advance comes
    // before SyncOutput so that ended voices get no more updates.
    auto list = sources_;
    for (auto& h : list)
        if (auto* s = h.get()) {
            s->Advance(t);
            s->SyncOutput();
        }
    // Idle sources drop out here and return through StartPlay. Paused ones still hold their plays
    // and stay.
    std::erase_if(sources_, [](const Handle<AudioSource>& h) {
        AudioSource* p = h.get();
        return !p || (!p->HasMain() && p->shots_.empty());
    });
    output_->Update();
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (!output) output = std::make_unique<NullAudioOutput>();
    // Voice ids belong to the output that issued them, so the old output is kept until its voices
    // are stopped and each play has restarted on the new one at its current position.
    auto old = std::move(output_);
    output_ = std::move(output);
    for (auto& h : sources_) {
        auto* s = h.get();
        if (!s) continue;
        auto restart = [&](AudioSource::Play_& p) {
            if (!p.voice) return;
            old->Stop(p.voice);
            p.sent_gain = s->effectiveGain(p.scale);
            p.sent_pitch = s->pitch_;
            p.voice = output_->Start(*p.clip, p.loop, p.sent_gain, p.sent_pitch, p.position);
            if (s->paused_ && p.voice) output_->SetPaused(p.voice, true);
        };
        restart(s->main_);
        for (auto& shot : s->shots_) restart(shot);
    }
}

void AudioSystem::SetDevicePaused(bool paused) {
    if (paused == device_paused_) return;
    device_paused_ = paused;
    for (auto& h : sources_) {
        auto* s = h.get();
        if (!s) continue;
        auto apply = [&](const AudioSource::Play_& p) {
            // Lifting the device pause must not resume a source that was paused on its own, hence
            // the or.
            if (p.voice) output_->SetPaused(p.voice, paused || s->paused_);
        };
        apply(s->main_);
        for (const auto& shot : s->shots_) apply(shot);
    }
    output_->Update();
}

// Null when another kind of output is installed.
NullAudioOutput* AudioSystem::nullOutput() { return dynamic_cast<NullAudioOutput*>(output_.get()); }

// Includes paused sources. The pointers are plain and do not keep a source alive.
std::vector<AudioSource*> AudioSystem::activeSources() const {
    std::vector<AudioSource*> out;
    for (auto& h : sources_)
        if (auto* s = h.get(); s && (s->HasMain() || !s->shots_.empty())) out.push_back(s);
    return out;
}

}  // namespace vemra
