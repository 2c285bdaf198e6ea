#pragma once
// Sounds made from a clip's name when it has neither a file nor a description
// for the synthesiser: each name its own short blip, chirp or noise burst; loops
// a soft tone that joins up seamlessly.
#include <cstdint>
#include <string_view>
#include <vector>

namespace vemra {

// Mono 16-bit samples at rate, seconds long (at least one frame).
std::vector<int16_t> PlaceholderSamples(std::string_view name, float seconds, bool loop, int rate);

}  // namespace vemra
