/*
 * Turns a JSON description of a sound into a buffer of samples. ResolveSynth first expands names
 * and "like" references into one plain object; RenderSynth needs that form, since its parser
 * rejects "like" and "add" as unknown keys. Parse fills a Description, then RenderLayer splits
 * each layer into events, RenderEvent computes one event in its own buffer and Mix adds it to the
 * clip. Echoes, the closing fade of a one-shot and the scaling to a peak follow on the whole clip,
 * and ToPcm16 converts the result to integers. All randomness comes from seeds in the description,
 * so the same input gives the same samples.
 */
#include "engine/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>

namespace vemra {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

// A xorshift generator: each state follows from the one before, so one seed replays one sequence.
// A state of zero would shift into zero for good, which is why the constructor replaces it by 1.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 0x9E3779B9u) {
        if (s == 0) s = 1;
    }
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    double Uniform() { return Next() / 4294967296.0; }         // 0..1
    double Signed() { return Uniform() * 2.0 - 1.0; }          // -1..1
};

enum class Wave { Sine, Triangle, Square, Saw, Noise, Pink, Brown };
enum class FilterType { None, Low, High, Band };

// Cutoffs are in Hz and are multiplied by the layer's pitch when rendered. A "to" of zero or less
// means the cutoff does not glide.
struct Filter {
    FilterType type = FilterType::None;
    double freq = 1000, to = -1, q = 0.707;
    double lfo = 0, depth = 0;  // cutoff wobble: rate in Hz, octaves either way
};

// The last note of a parsed pattern has no freqs; its start gives the pattern's length in steps.
struct Note {
    double start = 0, length = 0;  // in steps
    std::vector<double> freqs;
};

// Times are in seconds before stretch, frequencies in Hz before pitch; both factors are applied
// during rendering, not here. For to, dur and decay a value of zero or less means "not set": no
// sweep, the rest of the clip, no decay.
struct Layer {
    Wave wave = Wave::Sine;
    double freq = 440, to = -1;
    std::vector<std::array<double, 3>> partials;  // ratio, gain, decay scale
    double fm_ratio = 0, fm_index = 0;
    double at = 0, dur = -1;
    double attack = 0.005, hold = 0, decay = -1, release = 0.01;
    double gain = 1;
    double drive = 0;
    Filter filter;
    double vib_rate = 0, vib_depth = 0, trem_rate = 0, trem_depth = 0;
    int repeat = 1;
    double every = 0.1, jitter = 0, vary = 0, fall = 1;
    std::vector<Note> notes;
    double step = 0.25, legato = 1;
    bool cycle = false;  // the pattern plays over and over, not once (loops always cycle)
    double pitch = 1, stretch = 1;
    int seed = 0;
};

struct Echo {
    double delay = 0.1, feedback = 0.3, mix = 0.3;
};

struct Description {
    std::vector<Layer> layers;
    std::vector<Echo> echoes;
    double peak = 0.7;
    double fade = -1;  // a one-shot's fade into silence at its end; -1: a fifth of it, at most 0.25 s
    int seed = 0;
};

// Reads a letter, an optional # or b, and an octave digit. Failure returns 0 and fills error;
// success leaves error untouched, so a bad note stays reported while later ones parse. "A4" gives
// semitone 9, then 12 * 5 + 9 = 69, which is 440 Hz; "C4" gives 60, about 261.6 Hz.
double NoteFreq(const std::string& name, std::string& error) {
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') {
        error = "bad note '" + name + "'";
        return 0;
    }
    int semi = kSemis[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') ++semi, ++i;
    else if (i < name.size() && name[i] == 'b') --semi, ++i;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) {
        error = "bad note '" + name + "'";
        return 0;
    }
    int octave = name[i] - '0';
    int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// "A3 - C4+E4 . G3": one token a step; "-" holds the note before, "." rests.
std::vector<Note> ParseNotes(const std::string& text, std::string& error) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string tok;
    int pos = 0;
    while (in >> tok) {
        if (tok == "-") {
            // Only a note that ends exactly at this step is lengthened, so a "-" after a rest
            // stays silent. In "A3 - . -" the note reaches length 2, and at step 3 its end (2) no
            // longer matches.
            if (!notes.empty() && notes.back().start + notes.back().length == pos) notes.back().length += 1;
        } else if (tok != ".") {
            Note n;
            n.start = pos;
            n.length = 1;
            std::string part;
            std::istringstream parts(tok);
            while (std::getline(parts, part, '+')) n.freqs.push_back(NoteFreq(part, error));
            notes.push_back(std::move(n));
        }
        ++pos;
    }
    // The pattern's length in steps rides on an empty note at its end.
    Note end;
    end.start = pos;
    notes.push_back(end);
    return notes;
}

// Refusing unknown keys makes a misspelt setting an error instead of a silent default. The first
// one found is named in error.
bool CheckKeys(const Json& j, std::initializer_list<const char*> keys, const std::string& where, std::string& error) {
    std::set<std::string> ok(keys.begin(), keys.end());
    for (auto& [k, v] : j.items())
        if (!ok.count(k)) {
            error = where + ": unknown key '" + k + "'";
            return false;
        }
    return true;
}

// A missing key and a value that is not a number both give def, without an error.
double Num(const Json& j, const char* key, double def) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : def;
}

// Like the other parsers here, it fills error and returns false in one statement through the comma
// operator. A missing type means a low-pass.
bool ParseFilter(const Json& j, Filter& f, std::string& error) {
    if (!j.is_object()) return error = "filter: expected an object", false;
    if (!CheckKeys(j, {"type", "freq", "to", "q", "lfo", "depth"}, "filter", error)) return false;
    std::string t = j.value("type", "low");
    if (t == "low") f.type = FilterType::Low;
    else if (t == "high") f.type = FilterType::High;
    else if (t == "band") f.type = FilterType::Band;
    else return error = "filter: unknown type '" + t + "'", false;
    f.freq = Num(j, "freq", 1000);
    f.to = Num(j, "to", -1);
    // The floor keeps q above zero, because Svf divides by it.
    f.q = std::max(0.1, Num(j, "q", 0.707));
    f.lfo = Num(j, "lfo", 0);
    f.depth = Num(j, "depth", 0);
    return true;
}

// Expects error to be empty on entry, since the notes branch tells failure from success by error
// alone. Values of the wrong JSON type may throw from get() or value(); Parse catches that and
// turns it into an error text.
bool ParseLayer(const Json& j, Layer& l, std::string& error) {
    if (!j.is_object()) return error = "layer: expected an object", false;
    if (!CheckKeys(j, {"wave", "freq", "to", "partials", "fm", "at", "dur", "attack", "hold", "decay", "release",
                       "gain", "drive", "filter", "vibrato", "tremolo", "repeat", "every", "jitter", "vary", "fall",
                       "notes", "step", "legato", "cycle", "pitch", "stretch", "seed"},
                   "layer", error))
        return false;
    static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},   {"triangle", Wave::Triangle},
                                                          {"square", Wave::Square}, {"saw", Wave::Saw},
                                                          {"noise", Wave::Noise}, {"pink", Wave::Pink},
                                                          {"brown", Wave::Brown}};
    std::string w = j.value("wave", "sine");
    bool found = false;
    for (auto& [name, wave] : kWaves)
        if (w == name) l.wave = wave, found = true;
    if (!found) return error = "layer: unknown wave '" + w + "'", false;
    l.freq = Num(j, "freq", 440);
    l.to = Num(j, "to", -1);
    if (j.contains("partials")) {
        for (const Json& p : j["partials"]) {
            if (!p.is_array() || p.size() < 2) return error = "partials: expected [ratio, gain(, decay scale)]", false;
            // Without a third number the decay scale is 1: the partial fades exactly with its
            // layer.
            l.partials.push_back({p[0].get<double>(), p[1].get<double>(), p.size() > 2 ? p[2].get<double>() : 1.0});
        }
    }
    if (j.contains("fm")) {
        const Json& fm = j["fm"];
        if (!fm.is_array() || fm.size() != 2) return error = "fm: expected [ratio, index]", false;
        l.fm_ratio = fm[0].get<double>();
        l.fm_index = fm[1].get<double>();
    }
    l.at = Num(j, "at", 0);
    l.dur = Num(j, "dur", -1);
    l.attack = std::max(0.0, Num(j, "attack", 0.005));
    l.hold = std::max(0.0, Num(j, "hold", 0));
    l.decay = Num(j, "decay", -1);
    l.release = std::max(0.001, Num(j, "release", 0.01));
    l.gain = Num(j, "gain", 1);
    l.drive = std::max(0.0, Num(j, "drive", 0));
    if (j.contains("filter") && !ParseFilter(j["filter"], l.filter, error)) return false;
    for (const char* key : {"vibrato", "tremolo"}) {
        if (!j.contains(key)) continue;
        const Json& v = j[key];
        if (!v.is_array() || v.size() != 2) return error = std::string(key) + ": expected [rate, depth]", false;
        (key[0] == 'v' ? l.vib_rate : l.trem_rate) = v[0].get<double>();
        (key[0] == 'v' ? l.vib_depth : l.trem_depth) = v[1].get<double>();
    }
    l.repeat = std::max(1, j.value("repeat", 1));
    l.every = Num(j, "every", 0.1);
    l.jitter = std::max(0.0, Num(j, "jitter", 0));
    // With at most 0.9, the factor 1 + vary * (-1..1) stays at 0.1 or above, so a varied pitch
    // can't reach zero or turn negative.
    l.vary = std::clamp(Num(j, "vary", 0), 0.0, 0.9);
    l.fall = Num(j, "fall", 1);
    if (j.contains("notes")) {
        l.notes = ParseNotes(j["notes"].get<std::string>(), error);
        if (!error.empty()) return false;
    }
    l.step = std::max(0.01, Num(j, "step", 0.25));
    l.legato = std::clamp(Num(j, "legato", 1), 0.05, 4.0);
    l.cycle = j.value("cycle", false);
    l.pitch = Num(j, "pitch", 1);
    l.stretch = Num(j, "stretch", 1);
    l.seed = j.value("seed", 0);
    return true;
}

// Fills d from an already resolved sound and stops at the first error, leaving d partly filled;
// the caller must not render it then. The sound's pitch and stretch are not kept in d but folded
// into its layers and echo delays.
bool Parse(const Json& j, Description& d, std::string& error) {
    if (!j.is_object()) return error = "sound: expected an object", false;
    if (!CheckKeys(j, {"layers", "echo", "peak", "fade", "seed", "pitch", "stretch", "about"}, "sound", error)) return false;
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        return error = "sound: expected \"layers\"", false;
    const double pitch = Num(j, "pitch", 1), stretch = Num(j, "stretch", 1);
    d.seed = j.value("seed", 0);
    for (const Json& lj : j["layers"]) {
        Layer l;
        try {
            if (!ParseLayer(lj, l, error)) return false;
        } catch (const std::exception& e) {
            return error = std::string("layer: ") + e.what(), false;
        }
        // The factors multiply: a sound pitch of 2 over a layer pitch of 1.5 renders at 3.
        l.pitch *= pitch;
        l.stretch *= stretch;
        d.layers.push_back(std::move(l));
    }
    if (j.contains("echo")) {
        // One echo object is wrapped into a list, so both spellings take the same loop.
        Json list = j["echo"].is_array() ? j["echo"] : Json::array({j["echo"]});
        for (const Json& e : list) {
            // CheckKeys writes its own message; error is still empty only when e was no object,
            // and that case gets its text here.
            if (!e.is_object() || !CheckKeys(e, {"delay", "feedback", "mix"}, "echo", error))
                return error.empty() ? (error = "echo: expected an object", false) : false;
            Echo echo;
            echo.delay = Num(e, "delay", 0.1) * stretch;
            // A feedback below 1 makes every repeat weaker than the one before, so the echo dies
            // out.
            echo.feedback = std::clamp(Num(e, "feedback", 0.3), 0.0, 0.9);
            echo.mix = Num(e, "mix", 0.3);
            d.echoes.push_back(echo);
        }
    }
    d.peak = std::clamp(Num(j, "peak", 0.7), 0.01, 0.95);
    d.fade = Num(j, "fade", -1);
    return true;
}

// A state-variable filter (trapezoidal), stable at any cutoff.
struct Svf {
    // ic1 and ic2 are the filter's memory from sample to sample, so each signal needs its own Svf,
    // fed in order.
    double ic1 = 0, ic2 = 0;
    double last_fc = -1, k = 1, a1 = 0, a2 = 0, a3 = 0;
    double Process(double x, double cutoff, double q, FilterType type, int rate) {
        // The upper limit keeps the tan() argument below a quarter turn, where it would blow up:
        // at 48000 samples a second the cutoff stops at 21600 Hz.
        double fc = std::clamp(cutoff, 10.0, rate * 0.45);
        // The coefficients are recomputed only when the cutoff moves, so q must stay the same for
        // the life of one Svf. The initial -1 lies outside the clamped range and forces the first
        // computation.
        if (fc != last_fc) {
            last_fc = fc;
            double g = std::tan(kPi * fc / rate);
            k = 1.0 / q;
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (type) {
            case FilterType::Low: return v2;
            case FilterType::High: return x - k * v1 - v2;
            case FilterType::Band: return v1;
            default: return x;
        }
    }
};

// sin(2 pi x) for x in [0, 1), from a table: oscillators call it millions of
// times a track.
double Sine(double x) {
    constexpr int kSize = 4096;
    static const std::vector<double> table = [] {
        std::vector<double> t(kSize + 1);
        for (int i = 0; i <= kSize; ++i) t[static_cast<size_t>(i)] = std::sin(kTwoPi * i / kSize);
        return t;
    }();
    double pos = x * kSize;
    // If rounding brings x up to 1, the index is held at 4095 and frac becomes 1, which reads the
    // extra last entry. That entry also lets table[i + 1] exist for every i.
    size_t i = static_cast<size_t>(pos);
    if (i >= kSize) i = kSize - 1;
    double frac = pos - static_cast<double>(i);
    return table[i] + frac * (table[i + 1] - table[i]);
}

// Bends a rate to the nearest one that fits a whole number of cycles, at least one, into span
// seconds. For 440.3 Hz over 2 s, 880.6 cycles round to 881, giving 440.5 Hz. Even a rate of 0
// becomes one cycle per span.
double WholeCycles(double f, double span) { return span > 0 ? std::max(1.0, std::round(f * span)) / span : f; }

// One sounding of a layer: dur seconds starting at 0 of its own buffer.
// periodic: the layer fills a loop of exactly dur, so every rate is bent to
// whole cycles and the filter is run twice round to settle.
std::vector<double> RenderEvent(const Layer& l, const std::vector<double>& freqs, double dur, double env_scale,
                                uint32_t seed, bool periodic, int rate) {
    const size_t n = static_cast<size_t>(std::max(1.0, std::round(dur * rate)));
    std::vector<double> src(n, 0.0);
    // The length is taken back from the rounded sample count, so that whole cycles over T meet
    // exactly at the buffer's seam.
    const double T = static_cast<double>(n) / rate;
    const double vib_rate = periodic ? WholeCycles(l.vib_rate, T) : l.vib_rate;
    const double trem_rate = periodic ? WholeCycles(l.trem_rate, T) : l.trem_rate;
    const bool noise = l.wave == Wave::Noise || l.wave == Wave::Pink || l.wave == Wave::Brown;

    if (noise) {
        double b0 = 0, b1 = 0, b2 = 0, brown = 0;
        // Pink and brown noise remember what came before: a loop draws its
        // noise twice round so its end leads into its start.
        const int passes = periodic && l.wave != Wave::Noise ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
        // Reseeding inside the pass repeats the same raw noise, while b0, b1, b2 and brown carry
        // over. The second pass overwrites the first, starting from the state the end of the loop
        // leaves behind.
        Rng rng(seed);
        for (size_t i = 0; i < n; ++i) {
            double w = rng.Signed();
            double v = w;
            if (l.wave == Wave::Pink) {
                // Three running averages with long, middle and short memory, plus some raw noise,
                // add up to a spectrum that falls gently towards the highs.
                b0 = 0.99765 * b0 + w * 0.0990460;
                b1 = 0.96300 * b1 + w * 0.2965164;
                b2 = 0.57000 * b2 + w * 1.0526913;
                v = (b0 + b1 + b2 + w * 0.1848) * 0.25;
            } else if (l.wave == Wave::Brown) {
                // The factor 0.995 leaks a little of the sum away each sample; a plain running sum
                // would wander without bound.
                brown = 0.995 * brown + w * 0.1;
                v = brown * 2.5;
            }
            src[i] = v;
        }
        }
    } else {
        std::vector<std::array<double, 3>> partials = l.partials;
        if (partials.empty()) partials.push_back({1, 1, 1});
        for (double f0 : freqs) {
            double start = f0 * l.pitch;
            // Every note of a chord sweeps by the same ratio as the first. With to = 220 and notes
            // at 440 and 660 Hz, the second ends at 220 * 660 / 440 = 330 Hz.
            double end = (l.to > 0 ? l.to * l.pitch * (f0 / std::max(1e-9, freqs[0])) : start);
            // A loop ignores the sweep: ending on another frequency would break the seam.
            if (periodic) start = end = WholeCycles(start, T);
            for (const auto& p : partials) {
                double phase = 0, mod_phase = 0;
                // Higher partials may die sooner than the whole, as struck metal does.
                double extra = 0;
                // In an event with an envelope, every partial is later multiplied by the layer's
                // decay, so only the difference in rate is added here. With a whole decay of 1 s
                // and a scale of 0.5, extra is 2 - 1 = 1, and both together fall with a time
                // constant of 0.5 s. A scale above 1 makes extra negative and the partial outlasts
                // the others.
                if (l.decay > 0 && p[2] > 0 && p[2] != 1) {
                    const double whole = l.decay * l.stretch * env_scale;
                    extra = 1 / (whole * p[2]) - 1 / whole;
                }
                // A loop's partials hold whole cycles too, each on its own.
                const double p_start = periodic ? WholeCycles(start * p[0], T) : start * p[0];
                const double p_end = periodic ? p_start : end * p[0];
                // Sweeps and overtone decays run as products, not a pow or exp a sample.
                const double sweep = p_end == p_start ? 1.0 : std::pow(p_end / p_start, 1.0 / double(n));
                const double fade = extra != 0 ? std::exp(-extra / rate) : 1.0;
                double base = p_start, g = p[1];
                for (size_t i = 0; i < n; ++i, base *= sweep, g *= fade) {
                    double pf = base;
                    if (l.vib_depth > 0) pf *= 1 + l.vib_depth * std::sin(kTwoPi * vib_rate * double(i) / rate);
                    // Close to half the sample rate a tone would fold back as a false lower one,
                    // so the partial stops here for the rest of the event. At 48000 samples a
                    // second the limit is 23040 Hz.
                    if (pf >= rate * 0.48) break;
                    phase += pf / rate;
                    phase -= std::floor(phase);
                    double ph = phase;
                    if (l.fm_index > 0) {
                        // The modulator follows the swept and wobbled carrier, which keeps their
                        // ratio. fm_index is in radians, hence the division by kTwoPi below, as ph
                        // counts cycles.
                        mod_phase += pf * l.fm_ratio / rate;
                        mod_phase -= std::floor(mod_phase);
                        ph += l.fm_index * Sine(mod_phase) / kTwoPi;
                        // The offset can push ph below 0 or past 1, while Sine and the wave shapes
                        // need [0, 1): -0.05 becomes 0.95.
                        ph -= std::floor(ph);
                    }
                    double v;
                    switch (l.wave) {
                        case Wave::Triangle: v = 1 - 4 * std::fabs(ph - 0.5); break;
                        case Wave::Square: v = ph < 0.5 ? 0.7 : -0.7; break;
                        case Wave::Saw: v = (2 * ph - 1) * 0.8; break;
                        default: v = Sine(ph); break;
                    }
                    src[i] += v * g;
                }
            }
        }
    }

    // Filter, with its cutoff swept over the event or wobbling.
    if (l.filter.type != FilterType::None) {
        const double lfo = periodic ? WholeCycles(l.filter.lfo, T) : l.filter.lfo;
        const double f0 = l.filter.freq * l.pitch;
        const double f1 = l.filter.to > 0 ? l.filter.to * l.pitch : f0;
        // Declared outside the passes on purpose: the second round of a loop starts with the state
        // left by the first and overwrites its output, so no settling click remains at the seam.
        Svf svf;
        std::vector<double> out(n);
        for (int pass = 0; pass < (periodic ? 2 : 1); ++pass) {
            // The cutoff moves in steps of a half millisecond or so: slow
            // enough to spare the filter's arithmetic, too quick to hear.
            double fc = f0;
            for (size_t i = 0; i < n; ++i) {
                if (i % 16 == 0) {
                    double t = static_cast<double>(i) / rate;
                    // The glide is even in pitch rather than in Hz: from 200 to 800 Hz it passes
                    // 400 at the midpoint. The wobble below works in octaves too, so a depth of 1
                    // swings between half and double the cutoff.
                    fc = (periodic || f1 == f0) ? f0 : f0 * std::pow(f1 / f0, t / T);
                    if (l.filter.depth != 0 && lfo > 0) fc *= std::pow(2.0, l.filter.depth * std::sin(kTwoPi * lfo * t));
                }
                out[i] = svf.Process(src[i], fc, l.filter.q, l.filter.type, rate);
            }
        }
        src = std::move(out);
    }

    // Envelope: attack, hold, exponential decay, and a release into silence.
    const double attack = l.attack * l.stretch * env_scale, hold = l.hold * l.stretch * env_scale;
    const double decay = l.decay > 0 ? l.decay * l.stretch * env_scale : -1;
    // A release may take up half the event at most; a 10 ms event with a 10 ms release fades over
    // its last 5 ms.
    const double release = std::min(l.release * l.stretch, T * 0.5);
    // The decay as a factor per sample: after decay seconds of multiplying, the level is down to
    // 1/e, about 0.37.
    const double fall = decay > 0 ? std::exp(-1.0 / (decay * rate)) : 1.0;
    double falling = 1;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double e = 1;
        // An event that fills a loop gets no attack, decay or release, since any of them would
        // make the level jump where the end meets the start.
        if (!periodic) {
            if (attack > 0 && t < attack) e = t / attack;
            else if (decay > 0 && t > attack + hold) e = (falling *= fall);
            double left = T - t;
            if (left < release) e *= std::max(0.0, left / release);
        }
        // The level moves between 1 and 1 - trem_depth and starts at full: a depth of 0.4 dips to
        // 0.6 halfway through each cycle.
        if (l.trem_depth > 0) e *= 1 - l.trem_depth * 0.5 * (1 - std::cos(kTwoPi * trem_rate * t));
        double v = src[i] * e;
        // Dividing by tanh(drive) keeps an input of 1 at 1 while quieter parts are raised. A drive
        // of 0 must skip this, as it would divide zero by zero.
        if (l.drive > 0) v = std::tanh(l.drive * v) / std::tanh(l.drive);
        src[i] = v;
    }
    return src;
}

// Adds an event into the clip at start; a loop takes what runs past its end
// back in at its start.
void Mix(std::vector<double>& out, const std::vector<double>& ev, double start, double gain, bool loop, int rate) {
    const long n = static_cast<long>(out.size());
    long s = std::lround(start * rate);
    for (size_t i = 0; i < ev.size(); ++i) {
        long k = s + static_cast<long>(i);
        if (loop) {
            // The remainder keeps the sign of k, so a negative position needs n added. With n =
            // 1000, sample 1200 lands at 200 and sample -1 at 999. In a one-shot, samples outside
            // the clip are dropped instead.
            k %= n;
            if (k < 0) k += n;
        } else if (k < 0 || k >= n) {
            continue;
        }
        out[static_cast<size_t>(k)] += ev[i] * gain;
    }
}

// Splits a layer into events and adds them to out. A layer with notes takes its pitches and timing
// from the pattern and uses neither freq nor repeat; otherwise freq sounds repeat times.
void RenderLayer(const Layer& l, std::vector<double>& out, double clip_len, bool loop, uint32_t seed, int rate) {
    const double at = l.at * l.stretch;
    if (!l.notes.empty()) {
        // A pattern played over and over from at to the end of the layer.
        const double step = l.step * l.stretch;
        // The start of the closing empty note is the pattern's length: "A3 - C4 ." ends at step 4,
        // which is 1 s at a step of 0.25.
        const double pattern = l.notes.back().start * step;
        double span = l.dur > 0 ? l.dur * l.stretch : clip_len - at;
        // A pattern without steps would never advance the loop below, so it must leave here.
        if (pattern <= 0) return;
        if (!loop && !l.cycle) span = std::min(span, pattern);
        // The small tolerance stops rounding errors in the growing base from starting one more
        // round right at the end of the span.
        for (double base = 0; base < span - 1e-9; base += pattern) {
            // The bound leaves out the closing empty note, which has nothing to sound.
            for (size_t k = 0; k + 1 < l.notes.size(); ++k) {
                const Note& nt = l.notes[k];
                double start = base + nt.start * step;
                if (start >= span - 1e-9) break;
                double len = nt.length * step * l.legato;
                // In a one-shot the note is shortened to the clip, so its release still falls
                // inside. In a loop it keeps its length and Mix wraps the tail to the start.
                if (!loop) len = std::min(len, clip_len - at - start);
                if (len <= 0) continue;
                // The seed depends on the note's place in the pattern, not on the round, so noise
                // repeats exactly each time. Notes keep their envelope even in a loop, hence the
                // false for periodic.
                auto ev = RenderEvent(l, nt.freqs, len, 1, seed + static_cast<uint32_t>(k), false, rate);
                Mix(out, ev, at + start, l.gain, loop, rate);
            }
        }
        return;
    }
    // The changed seed keeps the timing and pitch draws apart from the noise that RenderEvent
    // draws from the plain seed.
    Rng rng(seed ^ 0xA5A5u);
    for (int r = 0; r < l.repeat; ++r) {
        // Both random draws come before any continue, so a skipped repeat does not shift the
        // values of later ones. With every = 0.1 the third repeat starts 0.2 s after the first,
        // plus up to jitter.
        double start = at + r * l.every * l.stretch + l.jitter * l.stretch * rng.Uniform();
        double vary = 1 + l.vary * rng.Signed();
        // Without a duration, a layer in a loop fills the whole clip as a periodic event placed at
        // 0, whatever its start. In a one-shot it lasts from its start to the end of the clip.
        bool whole = l.dur <= 0;
        double dur = whole ? clip_len - (loop ? 0 : start) : l.dur * l.stretch;
        if (!loop && whole && dur <= 0) continue;
        if (!loop) dur = std::min(dur, clip_len - start);
        if (dur <= 0) continue;
        Layer v = l;
        // Varying the pitch factor moves oscillators and filter cutoffs together; working on a
        // copy keeps the variations from piling up.
        v.pitch *= vary;
        auto ev = RenderEvent(v, {l.freq}, dur, 1, seed + static_cast<uint32_t>(r) * 7919u, loop && whole, rate);
        Mix(out, ev, loop && whole ? 0 : start, l.gain * std::pow(l.fall, r), loop, rate);
    }
}

}  // namespace

// The result holds at least one sample, and a description that fails to parse gives silence of the
// asked length with the reason in error. For a loop, everything below is arranged so that the last
// sample leads into the first.
SynthResult RenderSynth(const Json& sound, float seconds, bool loop, int rate) {
    SynthResult result;
    const size_t n = std::max<size_t>(1, static_cast<size_t>(std::lround(std::max(0.0f, seconds) * rate)));
    Description d;
    bool ok = false;
    try {
        ok = Parse(sound, d, result.error);
    } catch (const std::exception& e) {
        result.error = std::string("sound: ") + e.what();
    }
    if (!ok) {
        result.samples.assign(n, 0.0f);
        return result;
    }
    const double len = static_cast<double>(n) / rate;
    std::vector<double> mix(n, 0.0);
    // The index in the seed sets layers apart even when no seeds are given: the first two then get
    // 1 and 2.
    for (size_t i = 0; i < d.layers.size(); ++i)
        RenderLayer(d.layers[i], mix, len, loop, static_cast<uint32_t>(d.seed * 131 + d.layers[i].seed * 17 + i + 1), rate);

    // The echoes run in series: each one works on the output of the one before, so their order in
    // the list matters.
    for (const Echo& e : d.echoes) {
        // A delay of zero is raised to one sample, because fb[i] can't be read before it is
        // written.
        const size_t delay = std::max<size_t>(1, static_cast<size_t>(std::lround(e.delay * rate)));
        std::vector<double> fb(n, 0.0), out(n, 0.0);
        // A loop goes round twice so the echo of its end sounds over its start.
        for (int pass = 0; pass < (loop ? 2 : 1); ++pass) {
            for (size_t i = 0; i < n; ++i) {
                double back = 0;
                // In a loop the position wraps backwards; adding enough whole lengths first keeps
                // the unsigned sum from going below zero. With n = 1000, delay = 2300 and i = 100,
                // this is 3100 - 2300 = 800.
                if (i >= delay) back = fb[i - delay];
                else if (loop) back = fb[(i + n * ((delay / n) + 1) - delay) % n];
                // fb feeds on itself while out takes only the delayed part, so mix sets the first
                // echo and feedback the ratio of those after it: 0.3 and 0.5 give 0.3, 0.15,
                // 0.075.
                fb[i] = mix[i] + e.feedback * back;
                out[i] = mix[i] + e.mix * back;
            }
        }
        mix = std::move(out);
    }

    if (!loop) {
        // Game time ends a one-shot at its length: it dies away before, however
        // its layers end.
        const double secs = d.fade >= 0 ? d.fade : std::min(0.25, len * 0.2);
        // Even an explicit fade of 0 gets about 10 ms, and no fade exceeds the clip. By default a
        // 1 s clip fades over 0.2 s and a 2 s clip over 0.25 s.
        const size_t fade = std::min(n, std::max<size_t>(static_cast<size_t>(rate * 0.01), static_cast<size_t>(secs * rate)));
        // Counts back from the end: the last sample is multiplied by 0, the middle of the fade by
        // 0.25.
        for (size_t i = 0; i < fade; ++i) {
            double x = static_cast<double>(i) / fade;
            mix[n - 1 - i] *= x * x;
        }
    }
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::fabs(v));
    // The clip is scaled up or down until its loudest sample equals d.peak, so layer gains only
    // matter relative to each other. With a peak of 2 and a target of 0.7 the factor is 0.35. A
    // silent clip stays at zero instead of dividing by it.
    const double scale = peak > 0 ? d.peak / peak : 0;
    result.samples.resize(n);
    for (size_t i = 0; i < n; ++i) result.samples[i] = static_cast<float>(mix[i] * scale);
    return result;
}

namespace {

// Follows names and "like" links down to a plain object, then lays each level's own settings over
// it on the way back. Failure returns a null Json with error filled, and that null is passed up
// through every level.
Json Resolve(const Json& value, const Json& named, int depth, std::string& error) {
    // A link costs two levels, one for the name and one for what it names. Starting from an
    // object, four links resolve and a fifth stops here, as does a circle.
    if (depth > 8) return error = "sound: 'like' goes round in a circle", Json();
    if (value.is_string()) {
        std::string name = value.get<std::string>();
        if (!named.is_object() || !named.contains(name)) return error = "unknown sound '" + name + "'", Json();
        return Resolve(named[name], named, depth + 1, error);
    }
    if (!value.is_object()) return error = "sound: expected a name or an object", Json();
    if (!value.contains("like")) return value;
    if (!value["like"].is_string()) return error = "like: expected a sound's name", Json();
    Json base = Resolve(value["like"], named, depth + 1, error);
    if (base.is_null()) return base;
    for (auto& [k, val] : value.items()) {
        if (k == "like") continue;
        // Pitch and stretch build on the base: 1.5 over a base of 2 gives 3. "add" appends layers
        // to the inherited ones; other keys replace the inherited value whole. base is a copy, so
        // the named sounds stay as they are.
        if ((k == "pitch" || k == "stretch") && val.is_number()) {
            base[k] = Num(base, k.c_str(), 1) * val.get<double>();
        } else if (k == "add") {
            if (!val.is_array()) return error = "add: expected a list of layers", Json();
            for (const Json& l : val) base["layers"].push_back(l);
        } else {
            base[k] = val;
        }
    }
    return base;
}

}  // namespace

// Returns null on failure. error may be null; otherwise it is overwritten in every case, with an
// empty string on success.
Json ResolveSynth(const Json& value, const Json& named, std::string* error) {
    std::string why;
    Json out = Resolve(value, named, 0, why);
    if (error) *error = why;
    return out;
}

// Clamping first keeps a sample beyond full scale from wrapping to the opposite sign. The range is
// symmetric, -32767 to 32767, and 0.5 becomes 16384 after rounding.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace vemra
