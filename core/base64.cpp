/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time through a
 * 24-bit value filled from the top. One alphabet serves both ways: the decode table is its
 * inverse, built at compile time.
 */
#include "core/base64.h"

#include <array>

namespace vemra {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> t{};
    // -1 marks a byte outside the alphabet; "=" gets it too, so padding needs its own test in the
    // decoder.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool Base64Decode(std::string_view text, std::vector<uint8_t>& out, std::string& error) {
    // A failure in a later group leaves the earlier groups' bytes here, so use out only when the
    // result is true.
    out.clear();
    if (text.size() % 4 != 0) {
        error = "Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4";
        return false;
    }
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            int8_t d = kDecode[static_cast<uint8_t>(c)];
            // Padding counts only in the last two places of the last group; once seen, anything
            // but "=" fails, as in "TQ=A".
            if (c == '=' && last && k >= 2) {
                ++pad;
                d = 0;
            } else if (d < 0 || pad > 0) {
                error = "invalid Base64 character at offset " + std::to_string(i + k);
                return false;
            }
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        // Bits that padding drops must be zero, so each byte string has one spelling: "TQ=="
        // passes, while "TR==" leaves 0x1000 and fails.
        if ((pad == 1 && (v & 0xFF) != 0) || (pad == 2 && (v & 0xFFFF) != 0)) {
            error = "non-canonical Base64 padding bits";
            return false;
        }
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

}  // namespace vemra
