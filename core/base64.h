#pragma once
// Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vemra {

std::string Base64Encode(std::span<const uint8_t> bytes);
// Strict: rejects other characters, whitespace, missing or misplaced padding and
// non-zero unused bits. On failure returns false and says why in error.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out, std::string& error);

}  // namespace vemra
