#pragma once
// Easing curves: progress 0..1 of a tween's time in, progress of its value out.
// Every curve runs from 0 at t = 0 to 1 at t = 1, except Flash with an even count.
#include <optional>
#include <string_view>

namespace vemra {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    OutBounce,
    // A triangle wave of `flashes` equal legs: the odd legs (1st, 3rd, ...) run from
    // 0 to 1, the even ones back from 1 to 0. An odd count ends at 1 (the end value),
    // an even count at 0 (back at the start); one flash is linear. It turns a move
    // into a vibration, a colour tween into blinking.
    Flash,
};

// t is clamped to 0..1; flashes is read by Flash only (below 1 counts as 1).
[[nodiscard]] float EaseValue(Ease ease, float t, int flashes = 1);

// Names as data writes them: "Linear", "InQuad", "OutQuad", ... "OutBounce", "Flash".
[[nodiscard]] std::optional<Ease> EaseFromName(std::string_view name);
[[nodiscard]] std::string_view EaseName(Ease ease);

}  // namespace vemra
