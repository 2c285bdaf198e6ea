#pragma once
// Line breaking for drawn texts: Latin words break at spaces, Japanese between
// any two characters, except that closing brackets, small kana, the long-vowel
// mark and punctuation never start a line and opening brackets never end one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vemra {

std::u32string DecodeUtf8(std::string_view text);  // invalid bytes become U+FFFD
std::string EncodeUtf8(std::u32string_view text);

// Ideographs, kana, CJK punctuation and full-width forms: drawn with the CJK font
// and breakable on either side.
bool IsCjk(char32_t c);
bool CannotStartLine(char32_t c);
bool CannotEndLine(char32_t c);

// Lines of text no wider than width, by the advance of each character; "\n" always
// breaks. A word wider than a line is cut where it must be.
std::vector<std::u32string> WrapLines(std::u32string_view text, float width,
                                      const std::function<float(char32_t)>& advance);

}  // namespace vemra
