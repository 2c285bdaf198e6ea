// The ground floor played in a window with the sound device writing a wave
// file instead of a speaker: the recording must hold every sound the script
// made the game start, at the moment it started, as that clip and no other.
// Its own ctest entry (window.sound): the writer's settings have to be in the
// environment before anything in the process opens a sound device. Skipped
// without a display or without the wave writer.
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "app/play.h"
#include "app/runner.h"
#include "core/user_profile.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/store.h"
#include "engine/time.h"
#include "tests/app/window_support.h"

namespace vemra {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 32000;  // the writer's rate, the synthesiser's too: no resampling between

// The device output, watched: every voice it was told to play, when, how
// loud, and when it was stopped.
class WatchedOutput : public AudioOutput {
public:
    struct Played {
        std::string clip;
        bool loop = false;
        double at = 0;      // seconds since the device opened
        double script = 0;  // the script's clock then
        double offset = 0;  // seconds into the clip it started from
        double stopped = 1e9;
        std::vector<std::pair<double, float>> gains;  // from when, how loud
        bool bent = false;                            // paused or pitched: not followed here
    };
    WatchedOutput(std::unique_ptr<AudioOutput> inner, Clock::time_point opened, const double* script_clock)
        : inner_(std::move(inner)), opened_(opened), script_clock_(script_clock) {}
    std::string_view name() const override { return inner_->name(); }
    Voice Start(const AudioClip& clip, bool loop, float gain, float pitch, double offset) override {
        Voice v = inner_->Start(clip, loop, gain, pitch, offset);
        if (!v) return v;
        Played p;
        p.clip = clip.name;
        p.loop = loop;
        p.at = Now();
        p.script = *script_clock_;
        p.offset = offset;
        p.gains.push_back({p.at, gain});
        p.bent = pitch != 1.0f;
        played[v] = p;
        return v;
    }
    void SetGain(Voice v, float gain) override {
        if (auto it = played.find(v); it != played.end()) it->second.gains.push_back({Now(), gain});
        inner_->SetGain(v, gain);
    }
    void SetPitch(Voice v, float pitch) override {
        if (auto it = played.find(v); it != played.end() && pitch != 1.0f) it->second.bent = true;
        inner_->SetPitch(v, pitch);
    }
    void SetPaused(Voice v, bool paused) override {
        if (auto it = played.find(v); it != played.end()) it->second.bent = true;
        inner_->SetPaused(v, paused);
    }
    void Stop(Voice v) override {
        if (auto it = played.find(v); it != played.end()) it->second.stopped = std::min(it->second.stopped, Now());
        inner_->Stop(v);
    }
    void Update() override { inner_->Update(); }

    std::map<Voice, Played> played;

private:
    double Now() const { return std::chrono::duration<double>(Clock::now() - opened_).count(); }
    std::unique_ptr<AudioOutput> inner_;
    Clock::time_point opened_;
    const double* script_clock_;
};

// Mono samples of a wave file as the writer makes it (16-bit or float PCM,
// plain or extensible header); empty when unreadable.
std::vector<float> ReadWave(const fs::path& path, int& rate, int& channels) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), {});
    auto u16 = [&](size_t at) { return uint16_t(uint8_t(data[at]) | uint8_t(data[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at) | uint32_t(u16(at + 2)) << 16); };
    std::vector<float> out;
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0) return out;
    int format = 0, bits = 0;
    for (size_t at = 12; at + 8 <= data.size();) {
        std::string id = data.substr(at, 4);
        size_t size = u32(at + 4), body = at + 8;
        // The writer leaves the data size open while it writes; what is there counts.
        if (id == "data" && (size == 0 || body + size > data.size())) size = data.size() - body;
        if (id == "fmt ") {
            format = u16(body);
            channels = u16(body + 2);
            rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE) format = u16(body + 24);  // the sub-format's first two bytes
        } else if (id == "data" && channels > 0) {
            const size_t step = static_cast<size_t>(bits / 8) * static_cast<size_t>(channels);
            if (step == 0) return out;
            for (size_t f = body; f + step <= body + size; f += step) {
                float v = 0;
                if (format == 1 && bits == 16) v = int16_t(u16(f)) / 32768.0f;
                else if (format == 3 && bits == 32) std::memcpy(&v, &data[f], 4);
                out.push_back(v);  // the first channel
            }
        }
        at = body + size + (size & 1);
    }
    return out;
}

using Played = WatchedOutput::Played;

// What the device was told to play, as one track: every voice's clip from its
// start to its stop at its gains (a loop going round); `leave_out` is left out,
// `instead` (when given) plays in its place.
std::vector<float> ExpectedTrack(const std::map<AudioOutput::Voice, Played>& played, size_t length,
                                 AudioOutput::Voice leave_out = 0, const std::string& instead = "") {
    std::vector<float> track(length, 0.0f);
    for (const auto& [voice, p] : played) {
        std::string clip = voice == leave_out ? instead : p.clip;
        if (clip.empty()) continue;
        std::vector<float> s = RenderClip(*AudioClips::Get(clip), p.loop, kRate);
        if (s.empty()) continue;
        const size_t from = static_cast<size_t>(std::lround(p.at * kRate));
        const double ends = p.loop ? p.stopped : std::min(p.stopped, p.at + double(s.size()) / kRate - p.offset);
        const size_t to = std::min(length, static_cast<size_t>(std::max(0.0, ends) * kRate));
        size_t g = 0;
        for (size_t i = from; i < to; ++i) {
            const double t = double(i) / kRate;
            while (g + 1 < p.gains.size() && p.gains[g + 1].first <= t) ++g;
            size_t k = static_cast<size_t>(std::lround(p.offset * kRate)) + (i - from);
            if (p.loop) k %= s.size();
            if (k >= s.size()) break;
            track[i] += s[k] * p.gains[g].second;
        }
    }
    return track;
}

// How alike the recording around at + lag is to the track over [at, at + len),
// at the best lag within reach (normalised correlation, 1 = the same shape).
std::pair<double, double> Likeness(const std::vector<float>& rec, const std::vector<float>& track, double at,
                                   double len, double reach) {
    const long a = std::lround(at * kRate), n = std::lround(len * kRate);
    double best = -1, best_lag = 0;
    for (long lag = -std::lround(reach * kRate); lag <= std::lround(reach * kRate); lag += 2) {
        if (a + lag < 0 || a + lag + n > long(rec.size()) || a + n > long(track.size())) continue;
        double dot = 0, er = 0, et = 0;
        for (long i = 0; i < n; ++i) {
            double r = rec[size_t(a + lag + i)], t = track[size_t(a + i)];
            dot += r * t, er += r * r, et += t * t;
        }
        double c = dot / std::sqrt(std::max(1e-12, er * et));
        if (c > best) best = c, best_lag = double(lag) / kRate;
    }
    return {best_lag, best};
}

// The walk: the tutorial closed, the card key fetched from the west (the
// acquire dialog's chime) and read at the gate, through the gate to the central
// hall, the cable pulled and put back (its spark, the shaft grinding), west to
// push the lock bar off the backyard door. Each wait lets the sound before it
// ring out.
// Beside each line, the sounds it must start at once.
struct Line {
    const char* command;
    std::vector<const char*> sounds;
};
const Line kScript[] = {
    {"new", {}}, {"close", {}}, {"wait 1", {}},
    {"tap arrows/way/left", {}}, {"wait 1", {}}, {"tap base/card_key", {"se_007"}}, {"wait 1", {}}, {"yes", {}},
    {"wait 1", {}}, {"tap arrows/way/right", {}}, {"wait 1", {}}, {"select 1", {}}, {"tap base/reader", {}},
    {"wait 1.5", {}}, {"tap base/gate", {}}, {"wait 1.5", {}},
    {"tap base/cable_on", {"se_042", "single_shaft"}}, {"wait 3.5", {}},
    {"tap base/cable_off", {"se_042", "single_shaft"}}, {"wait 3.5", {}},
    {"tap arrows/way/left", {}}, {"wait 1", {}}, {"tap base/lock_bar", {"se_110"}}, {"wait 1.5", {}},
};

TEST(WindowSoundTest, RecordingOfTheGroundFloorHoldsEverySoundAtItsTime) {
    if (!test::HaveDisplay()) GTEST_SKIP() << "no display";
    const fs::path dir = test::ShotDir("sound");
    const fs::path wav = dir / "ground_floor.wav", conf = dir / "alsoft.conf";
    // Short mixing periods: a sound starts in the file within a few milliseconds of its call.
    std::ofstream(conf) << "[general]\nchannels=mono\nfrequency=" << kRate << "\nperiod_size=256\n[wave]\nfile="
                        << wav.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    // With only the writer allowed, a device opens only if the writer is there.
    ALCdevice* probe = alcOpenDevice(nullptr);
    if (!probe) GTEST_SKIP() << "no wave writer in this OpenAL";
    alcCloseDevice(probe);

    KeyValueStore::OpenInMemory();
    UserProfile::ResetInstance();
    PlaySession session(test::PhoneWindow());
    std::string error;
    ASSERT_TRUE(session.Open(error)) << error;
    // The device the session opened is closed first, so the file is the watched one's alone.
    session.engine().audio().SetOutput(std::make_unique<NullAudioOutput>());
    std::filesystem::remove(wav);
    double script_clock = 0;
    auto device_out = CreateDeviceAudioOutput();
    const Clock::time_point opened = Clock::now();
    ASSERT_EQ(device_out->name(), "openal");
    auto watched = std::make_unique<WatchedOutput>(std::move(device_out), opened, &script_clock);
    WatchedOutput* watch = watched.get();
    session.engine().audio().SetOutput(std::move(watched));

    // Frames of 1/60 s kept to the wall clock, so the recording plays as the game did.
    Clock::time_point next = Clock::now();
    auto frame = [&](float dt) {
        session.Update(dt);
        session.Render();
        next += std::chrono::microseconds(16'667);
        if (next < Clock::now()) next = Clock::now();
        std::this_thread::sleep_until(next);
    };
    std::ostringstream out, err;
    Runner runner(session.engine(), out, err);
    int line = 0;
    std::vector<std::pair<std::string, double>> expected;  // a sound and the script's time it must start at
    for (const Line& l : kScript) {
        ++line;
        std::string text = l.command;
        if (text.rfind("wait ", 0) == 0) {
            const double secs = std::stod(text.substr(5));
            for (long i = 0; i < std::lround(secs * 60); ++i) {
                frame(Engine::kFixedFrame);
                script_clock += Engine::kFixedFrame;
            }
            continue;
        }
        for (const char* sound : l.sounds) expected.emplace_back(sound, script_clock);
        ASSERT_EQ(runner.RunLine(text, "ground floor:" + std::to_string(line)), kRunOk) << err.str();
        frame(0);
        next = Clock::now();  // a command takes no script time
    }
    const auto played = watch->played;
    const double ended = std::chrono::duration<double>(Clock::now() - opened).count();
    session.engine().audio().SetOutput(std::make_unique<NullAudioOutput>());  // the writer finishes the file

    // The walk makes these sounds at these moments of its script, whatever else it makes.
    for (const auto& [clip, at] : expected) {
        bool found = false;
        for (const auto& [voice, p] : played) found |= p.clip == clip && std::fabs(p.script - at) < 0.5 / 60;
        EXPECT_TRUE(found) << clip << " was not started at " << at << " s of the script";
    }

    int rate = 0, channels = 0;
    const std::vector<float> rec = ReadWave(wav, rate, channels);
    ASSERT_EQ(rate, kRate);
    ASSERT_EQ(channels, 1);
    EXPECT_NEAR(double(rec.size()) / kRate, ended, 0.5) << "the writer keeps to the wall clock";

    // Every one-shot that played a while is in the recording where the device
    // was told to start it: the recording there is shaped like what was sent,
    // and less so without that sound or with another clip in its place.
    const std::vector<float> track = ExpectedTrack(played, rec.size());
    int checked = 0;
    for (const auto& [voice, p] : played) {
        const double len = std::min({0.3, p.stopped - p.at, double(AudioClips::Get(p.clip)->length)});
        if (p.loop || p.bent || len < 0.1 || p.gains.front().second < 0.05f) continue;
        SCOPED_TRACE(p.clip + " at " + std::to_string(p.at) + " s");
        ++checked;
        auto [lag, likeness] = Likeness(rec, track, p.at, len, 0.1);
        EXPECT_GT(likeness, 0.7) << "the recording does not hold what was sent";
        EXPECT_LT(std::fabs(lag), 0.08) << "in the recording " << lag << " s off its time";
        // Started together with another sound, its share is told apart only as
        // well as the device's mixing periods keep the two in step: the mix
        // above is what is judged then.
        bool alone = true;
        for (const auto& [other_voice, o] : played)
            if (other_voice != voice && !o.loop && o.stopped > o.at + 0.05 && std::fabs(o.at - p.at) < len) alone = false;
        if (alone) {
            const double without = Likeness(rec, ExpectedTrack(played, rec.size(), voice), p.at, len, 0.1).second;
            EXPECT_LT(without, likeness - 0.05) << "the recording is as like without it";
            const std::string other = p.clip == "se_003" ? "se_004" : "se_003";
            const double swapped =
                Likeness(rec, ExpectedTrack(played, rec.size(), voice, other), p.at, len, 0.1).second;
            EXPECT_LT(swapped, likeness - 0.05) << "the recording is as like with " << other << " in its place";
        }
    }
    EXPECT_GE(checked, 4) << "too few sounds reached the device to judge";
}

}  // namespace
}  // namespace vemra
