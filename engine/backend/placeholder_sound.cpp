#include "engine/backend/placeholder_sound.h"

#include <algorithm>
#include <cmath>

namespace vemra {

namespace {

constexpr double kTwoPi = 6.283185307179586;

uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

int16_t ToSample(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)); }

}  // namespace

std::vector<int16_t> PlaceholderSamples(std::string_view name, float seconds, bool loop, int rate) {
    const uint32_t h = Fnv1a(name);
    const size_t n = std::max<size_t>(1, static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate)));
    std::vector<int16_t> out(n);
    const double len = static_cast<double>(n) / rate;
    // A pitch from the name, 200..800 Hz on a pentatonic-ish ladder so names sound apart.
    static constexpr double kSteps[] = {1.0, 1.125, 1.25, 1.5, 1.6875};
    const double base = 200.0 * std::pow(2.0, (h >> 8) % 2) * kSteps[(h >> 12) % 5];

    if (loop) {
        // Whole cycles over the clip, so the end meets the start; a slow swell
        // of whole cycles too.
        double f1 = std::max(1.0, std::round(base / 2 * len)) / len;
        double f2 = std::max(1.0, std::round(base * 0.75 * len)) / len;
        double swell = std::max(1.0, std::round(0.5 * len)) / len;
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / rate;
            double amp = 0.10 + 0.04 * std::sin(kTwoPi * swell * t);
            out[i] = ToSample(amp * (std::sin(kTwoPi * f1 * t) + 0.5 * std::sin(kTwoPi * f2 * t)));
        }
        return out;
    }

    // One-shots: short, then silence for the rest of the clip's length.
    const int kind = static_cast<int>(h % 4);  // blip, rising chirp, falling chirp, noise burst
    const double sound_len = std::min(len, 0.12 + ((h >> 16) % 5) * 0.05);
    uint32_t noise = h | 1u;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        if (t >= sound_len) break;
        double env = std::min(1.0, t / 0.005) * std::exp(-5.0 * t / sound_len);
        double f = base;
        if (kind == 1) f = base * (1.0 + t / sound_len);
        if (kind == 2) f = base * (2.0 - t / sound_len);
        phase += kTwoPi * f / rate;
        double v;
        if (kind == 3) {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            v = (static_cast<double>(noise) / 4294967295.0) * 2 - 1;
        } else {
            v = std::sin(phase) + 0.3 * std::sin(2 * phase);
        }
        out[i] = ToSample(0.35 * env * v);
    }
    return out;
}

}  // namespace vemra
