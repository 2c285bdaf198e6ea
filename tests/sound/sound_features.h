#pragma once
// Simple features that tell sounds apart: how the energy spreads over the
// spectrum (two-thirds-octave bands) and how it runs over time (an envelope in
// equal parts of the clip), both in dB.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace vemra::test {

struct Features {
    std::vector<double> bands;     // dB of each band's share of the energy
    std::vector<double> envelope;  // dB of each part's loudness against the loudest
};

// Two clips closer than this are one sound to the ear.
constexpr double kSameSound = 2.5;

inline void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2 * 3.141592653589793 / double(len);
        const std::complex<double> w(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> v(1);
            for (size_t k = 0; k < len / 2; ++k) {
                auto x = a[i + k], y = a[i + k + len / 2] * v;
                a[i + k] = x + y;
                a[i + k + len / 2] = x - y;
                v *= w;
            }
        }
    }
}

// Energy per band over [from, to) of the samples, summed over windowed frames.
inline std::vector<double> BandEnergy(const std::vector<float>& s, size_t from, size_t to, int rate) {
    constexpr size_t kFrame = 1024;
    constexpr int kBands = 12;  // 62.5 Hz .. 16 kHz
    std::vector<double> bands(kBands, 0.0);
    to = std::min(to, s.size());
    std::vector<std::complex<double>> buf(kFrame);
    for (size_t start = from; start < to; start += kFrame / 2) {
        for (size_t i = 0; i < kFrame; ++i) {
            double w = 0.5 - 0.5 * std::cos(2 * 3.141592653589793 * double(i) / kFrame);
            buf[i] = start + i < to ? s[start + i] * w : 0.0;
        }
        Fft(buf);
        for (size_t k = 1; k < kFrame / 2; ++k) {
            double f = double(k) * rate / kFrame;
            int b = static_cast<int>(std::floor(std::log2(f / 62.5) * 1.5));
            if (b >= 0 && b < kBands) bands[static_cast<size_t>(b)] += std::norm(buf[k]);
        }
    }
    return bands;
}

inline Features SoundFeatures(const std::vector<float>& s, int rate) {
    Features f;
    auto bands = BandEnergy(s, 0, s.size(), rate);
    double total = 0;
    for (double e : bands) total += e;
    for (double e : bands) f.bands.push_back(std::max(-50.0, 10 * std::log10(std::max(e / std::max(total, 1e-30), 1e-30))));
    constexpr size_t kParts = 24;
    std::vector<double> rms(kParts, 0.0);
    double loudest = 1e-12;
    for (size_t p = 0; p < kParts; ++p) {
        size_t a = s.size() * p / kParts, b = s.size() * (p + 1) / kParts;
        double e = 0;
        for (size_t i = a; i < b; ++i) e += double(s[i]) * s[i];
        rms[p] = b > a ? std::sqrt(e / double(b - a)) : 0;
        loudest = std::max(loudest, rms[p]);
    }
    for (double r : rms) f.envelope.push_back(std::max(-45.0, 20 * std::log10(std::max(r / loudest, 1e-12))));
    return f;
}

// Mean difference of the band levels plus mean difference of the envelopes, in dB.
inline double Distance(const Features& a, const Features& b) {
    double d_bands = 0, d_env = 0;
    for (size_t i = 0; i < a.bands.size(); ++i) d_bands += std::fabs(a.bands[i] - b.bands[i]);
    for (size_t i = 0; i < a.envelope.size(); ++i) d_env += std::fabs(a.envelope[i] - b.envelope[i]);
    return d_bands / double(a.bands.size()) + d_env / double(a.envelope.size());
}

}  // namespace vemra::test
