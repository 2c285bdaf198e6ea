/*
 * Maps a tween's progress through a closed formula for its curve, and converts curves to and from
 * text names. EaseValue clamps t first, so the bounce and flash helpers can count on 0..1. Both
 * name lookups read the kNames table, so a new curve needs a row there as well as a case in the
 * switch.
 */
#include "engine/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace vemra {

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPi = 3.14159265358979323846f;

// n equals d squared, so the arcs join at 1: t = 1/d gives 1 on the first, and 0.25 + 0.75 on the
// second.
float OutBounce(float t) {
    // Four parabolic arcs of falling height; each lands on 1.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Flash(float t, int flashes) {
    int n = std::max(flashes, 1);
    float s = t * static_cast<float>(n);
    // With 2 flashes, t = 1 gives s = 2; leg is held at 1, so u is 1 and the result 0.
    int leg = std::min(static_cast<int>(std::floor(s)), n - 1);
    float u = s - static_cast<float>(leg);
    return leg % 2 == 0 ? u : 1 - u;
}

constexpr std::array<std::pair<Ease, std::string_view>, 9> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::Flash, "Flash"},
}};

}  // namespace

float EaseValue(Ease ease, float t, int flashes) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // The halves meet at 0.5; t = 0.75 gives 1 - 0.25 / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InSine: return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;
        case Ease::OutBounce: return OutBounce(t);
        case Ease::Flash: return Flash(t, flashes);
    }
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (auto& [ease, n] : kNames)
        if (n == name) return ease;
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (auto& [e, n] : kNames)
        if (e == ease) return n;
    // A value without a row reads as Linear, matching EaseValue's fallback.
    return "Linear";
}

}  // namespace vemra
