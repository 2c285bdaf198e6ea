/*
 * Renders short JSON sound descriptions at a low sample rate and judges them by their samples:
 * energy over a range, peak, step size and count of non-zero values. Faulty descriptions must give
 * an error and full-length silence, and a one-shot and a loop must treat the clip's end
 * differently. ResolveSynth is checked apart on a table of named sounds, where it follows 'like'
 * to a finished description.
 */
#include "engine/synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vemra {
namespace {

constexpr int kRate = 8000;

// The range is half open and cut to the vector's length, so an empty vector gives 0 just as
// silence does. Squares cannot cancel, so 0 over a filled range means every sample is zero.
double Energy(const std::vector<float>& s, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) e += double(s[i]) * s[i];
    return e;
}

TEST(Synth, DescriptionsThatAreWrongSayWhyAndStaySilent) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"layers": []})", "layers"},
        {R"({"layers": [{"wave": "sine", "frq": 440}]})", "unknown key 'frq'"},
        {R"({"layers": [{"wave": "hum"}]})", "unknown wave 'hum'"},
        {R"({"layers": [{"notes": "A3 H4"}]})", "bad note 'H4'"},
        {R"({"layers": [{"filter": {"type": "comb"}}]})", "unknown type 'comb'"},
        {R"({"layers": [{}], "reverb": 1})", "unknown key 'reverb'"},
        {R"({"layers": [{}], "seed": "one"})", "sound: "},
        {R"({"layers": [{"repeat": "twice"}]})", "layer: "},
    };
    for (const auto& c : cases) {
        SynthResult r = RenderSynth(Json::parse(c.json), 0.25f, false, kRate);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.json << ": " << r.error;
        // Must come before the energy check, which an empty vector would also pass. 0.25 s at 8000
        // is 2000 samples.
        ASSERT_EQ(r.samples.size(), size_t(kRate / 4)) << c.json;
        EXPECT_EQ(Energy(r.samples, 0, r.samples.size()), 0.0) << c.json;
    }
}

TEST(Synth, OneShotsStartWhereTheyAreToldAndEndSilent) {
    // A blip at 0.3 s of a 0.5 s clip: nothing before, sound after, silence at the end.
    Json d = Json::parse(R"({"layers": [{"wave": "square", "freq": 200, "at": 0.3, "dur": 0.1}], "fade": 0})");
    SynthResult r = RenderSynth(d, 0.5f, false, kRate);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.samples.size(), size_t(kRate / 2));
    // The blip covers samples 2400 to 3199. The silent ranges end at 2398 and start at 3201, which
    // leaves a sample on each side for rounding.
    EXPECT_EQ(Energy(r.samples, 0, kRate * 3 / 10 - 1), 0.0);
    EXPECT_GT(Energy(r.samples, kRate * 3 / 10, kRate * 4 / 10), 1.0);
    EXPECT_EQ(Energy(r.samples, kRate * 4 / 10 + 1, kRate / 2), 0.0);
    float peak = 0;
    for (float v : r.samples) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.7f, 1e-3f);  // scaled to the default peak
    EXPECT_EQ(r.samples, RenderSynth(d, 0.5f, false, kRate).samples);  // the same every time
}

TEST(Synth, ALoopCarriesWhatRunsPastItsEndToItsStart) {
    // The same blip near the end of a loop rings on at its start; a one-shot cuts it.
    Json d = Json::parse(R"({"layers": [{"wave": "sine", "freq": 300, "at": 0.9, "dur": 0.3}]})");
    // The blip runs 0.2 s past the end, so its tail fills the loop's first 1600 samples; the check
    // reads 800 of them.
    SynthResult loop = RenderSynth(d, 1.0f, true, kRate), once = RenderSynth(d, 1.0f, false, kRate);
    EXPECT_GT(Energy(loop.samples, 0, kRate / 10), 1.0);
    EXPECT_EQ(Energy(once.samples, 0, kRate / 10), 0.0);
    // A steady tone and a wobbling filtered noise join up end to start.
    Json bed = Json::parse(R"({"layers": [{"wave": "sine", "freq": 123.4, "vibrato": [3.3, 0.02]},
        {"wave": "pink", "filter": {"type": "band", "freq": 700, "lfo": 0.7, "depth": 0.5}}], "echo": {"delay": 0.13}})");
    // 123.4 cycles a second over 1.5 s is 185.1 cycles, so a tone left as written would not meet
    // its own start.
    auto s = RenderSynth(bed, 1.5f, true, kRate).samples;
    float largest = 0;
    for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
    // The step across the seam may be no larger than the largest step inside the clip, so a click
    // there fails.
    EXPECT_LE(std::fabs(s.back() - s.front()), largest);
}

TEST(Synth, NamedSoundsAreVariedByLike) {
    const Json named = Json::parse(R"({
        "knock": {"layers": [{"wave": "sine", "freq": 200, "dur": 0.1}], "peak": 0.5},
        "hard_knock": {"like": "knock", "pitch": 2},
        "loop_a": {"like": "loop_b"}, "loop_b": {"like": "loop_a"}})");
    Json v = ResolveSynth(Json::parse(R"({"like": "hard_knock", "pitch": 1.5, "stretch": 2,
        "add": [{"wave": "noise", "dur": 0.05}], "peak": 0.3})"), named);
    // Pitch multiplies along the chain, 2 * 1.5, while peak below is replaced: 0.3, not 0.5 * 0.3.
    EXPECT_DOUBLE_EQ(v["pitch"].get<double>(), 3.0);
    EXPECT_DOUBLE_EQ(v["stretch"].get<double>(), 2.0);
    EXPECT_EQ(v["layers"].size(), 2u);
    EXPECT_DOUBLE_EQ(v["peak"].get<double>(), 0.3);
    EXPECT_EQ(ResolveSynth("knock", named), named["knock"]);
    std::string error;
    EXPECT_TRUE(ResolveSynth("thump", named, &error).is_null());
    EXPECT_NE(error.find("unknown sound 'thump'"), std::string::npos);
    EXPECT_TRUE(ResolveSynth("loop_a", named, &error).is_null());
    EXPECT_NE(error.find("circle"), std::string::npos);
    // Stretched twice as long, the blip takes twice the samples.
    auto count = [](const std::vector<float>& s) {
        size_t n = 0;
        for (float x : s) n += x != 0.0f;
        return n;
    };
    auto plain = RenderSynth(named["knock"], 0.5f, false, kRate).samples;
    Json longer = named["knock"];
    longer["stretch"] = 2;
    longer["fade"] = 0;
    // About 800 samples become 1600, and both fit the clip's 4000. The tolerance covers samples at
    // the edges or exactly on zero.
    EXPECT_NEAR(double(count(RenderSynth(longer, 0.5f, false, kRate).samples)), 2.0 * double(count(plain)), 4.0);
}

}  // namespace
}  // namespace vemra
