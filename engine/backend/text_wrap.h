#pragma once
// Line breaking for drawn texts, by ICU's line break rules (UAX #14). Japanese
// breaks between phrases (ICU's `ja@lw=phrase`), so 「進行状況は」 stays whole,
// and under the strict rules, so no line starts with closing punctuation or a
// small kana.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vemra {

std::u32string DecodeUtf8(std::string_view text);  // invalid bytes become U+FFFD
std::string EncodeUtf8(std::u32string_view text);

// Ideographs, kana, CJK punctuation and full-width forms: drawn with the CJK font.
bool IsCjk(char32_t c);

// Holds ICU's break iterators, made on first use per language (making one is
// slow; the phrase rules load a dictionary), so keep one breaker and reuse it.
// Not thread-safe.
class LineBreaker {
public:
    // ascii_shortcut false: ICU for every paragraph (to check the shortcut by).
    explicit LineBreaker(bool ascii_shortcut = true);
    ~LineBreaker();
    LineBreaker(const LineBreaker&) = delete;
    LineBreaker& operator=(const LineBreaker&) = delete;

    // Lines of text no wider than width, by the advance of each character; "\n"
    // always breaks, spaces at a line's end are dropped. language is a language
    // code ("en", "ja"; empty: ICU's root rules). A line breaks inside a phrase
    // only when the phrase alone is wider than the line, then by the ordinary
    // rules, and between characters only when a run without a break is wider
    // still. Empty text is one empty line. ICU is not touched while every line
    // fits, nor for plain English prose.
    std::vector<std::u32string> WrapLines(std::u32string_view text, float width,
                                          const std::function<float(char32_t)>& advance,
                                          std::string_view language = {});

private:
    struct Iterators;  // ICU's, kept out of this header
    std::unique_ptr<Iterators> iterators_;
    bool ascii_shortcut_;
};

}  // namespace vemra
