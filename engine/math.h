/*
 * Provides plain values that are passed and returned by copy, with their arithmetic inline.
 * Positions and angles are floats, with angles given in degrees. Colours are blended as floats and
 * become bytes only through Color32::From, while the way back to Color is implicit.
 */
#pragma once
// Small value types of the design space: 2D vectors, colours, rectangles.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vemra {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Compares exactly, without a tolerance, so values reached by different sums may differ.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // t is not clamped: 0 gives a, 1 gives b, and values beyond them run past the ends.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Rotates v by deg degrees counter-clockwise.
inline Vec2 Rotate(Vec2 v, float deg) {
    // Leaves an unrotated vector bit for bit as it was and skips the trigonometry.
    if (deg == 0.0f) return v;
    float r = deg * kDegToRad, c = std::cos(r), s = std::sin(r);
    // (1, 0) turned by 90 degrees gives (0, 1), up to float rounding.
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Colour with float channels 0..1 (the engine's working colour).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                p.a + (q.a - p.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Colour with byte channels 0..255, as the design gives most colours.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    static Color32 From(Color c) {
        auto q = [](float v) {
            // Clamps before scaling, since a cast of a larger number would wrap: 1.2 becomes 255,
            // and 0.5 rounds from 127.5 to 128.
            return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // centre and full size
    bool Contains(Vec2 p) const {
        // Edges count as inside: x = 0 and w = 2 accept -1 to 1 inclusive. A negative size
        // contains nothing.
        return p.x >= x - w / 2 && p.x <= x + w / 2 && p.y >= y - h / 2 && p.y <= y + h / 2;
    }
};

}  // namespace vemra
