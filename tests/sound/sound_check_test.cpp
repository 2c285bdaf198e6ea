// Every clip of data/sounds.json as the synthesiser renders it: it renders,
// is heard, does not clip, lasts the length game time follows, loops without a
// seam; and the clips the game plays for different events do not sound alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/json.h"
#include "engine/paths.h"
#include "engine/synth.h"
#include "tests/sound/sound_features.h"

namespace vemra {
namespace {

namespace fs = std::filesystem;
using test::Features;
using test::SoundFeatures;

constexpr int kRate = 32000;
const fs::path kSource = fs::path(VEMRA_TEST_FIXTURES).parent_path().parent_path();

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Effect(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "se_%03d", n);
    return name;
}

// The clips the game's code and data name, each with where it was found.
std::map<std::string, std::string> ClipsTheGameNames() {
    std::map<std::string, std::string> used;
    // Constants, one or a list to a declaration: "constexpr int SOUND_A = 3, SOUND_B = 4;".
    const std::regex declaration(R"(constexpr int ([^;]*);)");
    const std::regex constant(R"((\w+) *= *(\d+))");
    const std::regex manager_call(R"(\baudio->PlaySound\((\d+)\))");
    const std::regex voices(R"(girl_voice_\w+ *= *\{([\d, ]+)\})");
    const std::regex channel(R"(\bsc(Loop|Single)_(\w+))");
    for (const char* dir : {"core", "ui", "stages", "story", "inventory", "sound", "text", "app"}) {
        for (const auto& e : fs::recursive_directory_iterator(kSource / dir)) {
            auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string text = ReadAll(e.path());
            const std::string where = fs::relative(e.path(), kSource).string();
            for (std::sregex_iterator d(text.begin(), text.end(), declaration), end; d != end; ++d) {
                const std::string list = (*d)[1].str();
                for (std::sregex_iterator it(list.begin(), list.end(), constant); it != end; ++it) {
                    const std::string name = (*it)[1].str();
                    const int n = std::stoi((*it)[2]);
                    if (name.rfind("MUSIC", 0) == 0) {
                        char music[16];
                        std::snprintf(music, sizeof music, "bgm_%02d", n);
                        used.emplace(music, where + " " + name);
                    } else if (std::regex_search(name, std::regex("SOUND|Sound|VOICE"))) {
                        used.emplace(Effect(n), where + " " + name);
                    }
                }
            }
            for (std::sregex_iterator it(text.begin(), text.end(), manager_call), end; it != end; ++it)
                used.emplace(Effect(std::stoi((*it)[1])), where);
            for (std::sregex_iterator it(text.begin(), text.end(), voices), end; it != end; ++it) {
                std::stringstream list((*it)[1].str());
                std::string n;
                while (std::getline(list, n, ','))
                    if (int v = std::stoi(n); v > 0) used.emplace(Effect(v), where + " voice");
            }
            for (std::sregex_iterator it(text.begin(), text.end(), channel), end; it != end; ++it)
                used.emplace(((*it)[1] == "Loop" ? "loop_" : "single_") + (*it)[2].str(), where);
        }
    }
    // Data: animation events, and clip fields of templates.
    const std::regex event(R"re("method": *"PlaySound", *"arg": *(\d+))re");
    const std::regex clip_field(R"re("clip\w*": *"((?:se|bgm|loop|single)_\w+)")re");
    for (const auto& e : fs::recursive_directory_iterator(kSource / "data")) {
        if (e.path().extension() != ".json" || e.path().filename() == "sounds.json") continue;
        const std::string text = ReadAll(e.path());
        const std::string where = fs::relative(e.path(), kSource).string();
        for (std::sregex_iterator it(text.begin(), text.end(), event), end; it != end; ++it)
            used.emplace(Effect(std::stoi((*it)[1])), where);
        for (std::sregex_iterator it(text.begin(), text.end(), clip_field), end; it != end; ++it)
            used.emplace((*it)[1].str(), where);
    }
    return used;
}

Json SoundsFile() {
    std::ifstream in(DataRoot() / "sounds.json");
    return Json::parse(in);
}

bool IsLoop(const std::string& name) { return name.rfind("loop_", 0) == 0; }
bool IsMusic(const std::string& name) { return name.rfind("bgm_", 0) == 0 || name == "single_bgm"; }

double Rms(const std::vector<float>& s, size_t from, size_t to) {
    double e = 0;
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i) e += double(s[i]) * s[i];
    return to > from ? std::sqrt(e / double(to - from)) : 0;
}
double Db(double v) { return 20 * std::log10(std::max(v, 1e-9)); }

TEST(SoundCheck, EveryNamedClipIsListedAndDesigned) {
    AudioClips::Reset();
    const auto used = ClipsTheGameNames();
    // The scan itself must see the game: the title's effect, a voice, a constant in a list, a loop.
    for (const char* known : {"se_000", "se_021", "se_143", "loop_acid_shower", "single_shaft", "bgm_04"})
        EXPECT_TRUE(used.count(known)) << known << " was not found in the code";
    const Json clips = SoundsFile()["clips"];
    for (const auto& [name, where] : used) {
        ASSERT_TRUE(AudioClips::Has(name)) << name << " (" << where << ") is not in data/sounds.json";
        const Json sound = clips[name].value("sound", Json());
        EXPECT_FALSE(sound == "spare" || (sound.is_object() && sound.value("like", "") == "spare"))
            << name << " (" << where << ") is played but keeps the tick of unplayed numbers";
        auto clip = AudioClips::Get(name);
        bool file = !clip->file.empty() && fs::exists(DataRoot() / "sounds" / clip->file);
        EXPECT_TRUE(file || !clip->sound.is_null()) << name << " (" << where << ") has neither a file nor a sound";
    }
}

// Renders, is heard, stays below full scale, lasts its length; a one-shot has
// died away by its end (or game time would cut it), a loop's end leads into
// its start.
TEST(SoundCheck, EveryClipRendersAudiblyAtItsLength) {
    AudioClips::Reset();
    const Json doc = SoundsFile();
    for (auto& [name, entry] : doc["clips"].items()) {
        SCOPED_TRACE(name);
        auto clip = AudioClips::Get(name);
        if (clip->sound.is_null()) continue;  // a file, or a placeholder: not ours to judge
        EXPECT_EQ(clip->loop, IsLoop(name)) << "\"loop\" must say how the game plays the clip";
        const bool loop = IsLoop(name) || IsMusic(name);
        std::string error;
        std::vector<float> s = RenderClip(*clip, loop, kRate, &error);
        ASSERT_EQ(error, "");
        ASSERT_EQ(s.size(), static_cast<size_t>(std::lround(entry["length"].get<double>() * kRate)))
            << "the rendered length must be the listed length";
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 0.99f) << "clips";
        // Heard: the loudest tenth of a second carries real energy, not a lone click.
        const size_t win = kRate / 10;
        double loudest = 0;
        for (size_t i = 0; i + win <= s.size(); i += win / 2) loudest = std::max(loudest, Rms(s, i, i + win));
        EXPECT_GT(Db(loudest), -30) << "too quiet to hear";
        if (loop) {
            // Noise that comes round again within a few seconds is heard as a pattern.
            EXPECT_GE(s.size(), static_cast<size_t>(kRate * 4)) << "a loop this short repeats audibly";
            // The seam is no sharper than the sharpest moment inside, sample to
            // sample (a click) and window to window (a swell or a fade).
            float largest = 0;
            for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
            EXPECT_LE(std::fabs(s.back() - s.front()), largest + 1e-6f) << "the seam clicks";
            const size_t w = kRate / 20;
            double inside = 0;
            for (size_t i = w; i + w <= s.size(); i += w / 16)
                inside = std::max(inside, std::fabs(Db(Rms(s, i - w, i)) - Db(Rms(s, i, i + w))));
            const double seam = std::fabs(Db(Rms(s, s.size() - w, s.size())) - Db(Rms(s, 0, w)));
            EXPECT_LE(seam, inside + 3.0) << "the loop swells or fades at its seam";
        } else {
            const size_t end = kRate / 20;
            EXPECT_LT(Db(Rms(s, s.size() - end, s.size())) - Db(loudest), -20.0)
                << "still sounding at its end: game time would cut it off";
        }
    }
}

// Two clips for different events must not be mistaken for each other: their
// spread over the spectrum and their envelope over time differ.
TEST(SoundCheck, ClipsForDifferentEventsSoundApart) {
    AudioClips::Reset();
    const auto used = ClipsTheGameNames();
    std::vector<std::pair<std::string, Features>> all;
    for (const auto& [name, where] : used) {
        auto clip = AudioClips::Get(name);
        if (clip->sound.is_null()) continue;
        auto s = RenderClip(*clip, IsLoop(name), kRate);
        all.emplace_back(name, SoundFeatures(s, kRate));
    }
    double closest = 1e9;
    std::string pair;
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b) {
            double d = test::Distance(all[a].second, all[b].second);
            EXPECT_GT(d, test::kSameSound) << all[a].first << " and " << all[b].first << " sound the same";
            if (d < closest) closest = d, pair = all[a].first + " / " + all[b].first;
        }
    std::printf("closest pair: %s (%.2f dB apart)\n", pair.c_str(), closest);
}

// The measure above tells a copy from a real variation: a clip with only its
// noise drawn anew is the same sound; a third higher or half as long is not.
TEST(SoundCheck, TheMeasureTellsCopiesFromVariations) {
    const Json named = SoundsFile()["sounds"];
    struct Case {
        const char* base;
        Json change;
        bool same;
    };
    const Case cases[] = {
        {"metal_clank", Json{{"seed", 9}}, true},
        {"water_bubbles", Json{{"seed", 4}}, true},
        {"scream", Json{{"seed", 2}}, true},
        {"metal_clank", Json{{"pitch", 1.3}}, false},
        {"door_creak", Json{{"stretch", 0.5}}, false},
        {"sigh", Json{{"pitch", 1.4}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + c.change.dump());
        Json a = ResolveSynth(c.base, named);
        Json change = c.change;
        change["like"] = c.base;
        Json b = ResolveSynth(change, named);
        ASSERT_FALSE(a.is_null());
        auto fa = SoundFeatures(RenderSynth(a, 1.2f, false, kRate).samples, kRate);
        auto fb = SoundFeatures(RenderSynth(b, 1.2f, false, kRate).samples, kRate);
        EXPECT_EQ(test::Distance(fa, fb) <= test::kSameSound, c.same) << test::Distance(fa, fb);
    }
}

}  // namespace
}  // namespace vemra
