/*
 * Turns UTF-8 into code points and back, and breaks text into lines by measured width. WrapLines
 * goes through the text once, remembering the last place a break was allowed. When a character
 * passes the edge it cuts at that place, or asks ForcedCut for one if there is none.
 * CanBreakBefore and ForcedCut share the two punctuation sets, so a change to a set affects both
 * ordinary and forced breaks.
 */
#include "engine/text_wrap.h"

#include <algorithm>

namespace vemra {

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        // The lead byte gives the length and the top bits, and each following byte adds six more:
        // E3 81 82 gives 3, then 0xC1, then U+3042.
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t c = 0;
        if ((b & 0xE0) == 0xC0) extra = 1, c = b & 0x1F;
        else if ((b & 0xF0) == 0xE0) extra = 2, c = b & 0x0F;
        else if ((b & 0xF8) == 0xF0) extra = 3, c = b & 0x07;
        // With extra still 0 the byte cannot lead a sequence. The bound makes sure the last
        // continuation byte lies inside s before the loop reads it.
        bool ok = extra > 0 && i + extra < s.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still decoded: E3 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+3042 becomes E3 81 82: the top four bits, then two groups of six.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||   // radicals, CJK punctuation, kana, ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||   // vertical forms
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full- and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF);   // extension planes
}

bool CannotStartLine(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"、。，．・：；？！‼⁇⁈⁉ー－～〜…‥ヽヾゝゞ々〻゛゜"
        U"）〕］｝〉》」』】〙〗〟’”｠»"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
        U"）］｝＞｡､･ｰ"
        U",.!?:;)]}%";
    return kSet.find(c) != std::u32string_view::npos;
}

bool CannotEndLine(char32_t c) {
    static constexpr std::u32string_view kSet = U"（〔［｛〈《「『【〘〖〝‘“｟«＜([{";
    return kSet.find(c) != std::u32string_view::npos;
}

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// A line may break between t[i-1] and t[i].
bool CanBreakBefore(std::u32string_view t, std::size_t i) {
    char32_t prev = t[i - 1], c = t[i];
    // This test must come before the IsCjk one, because the ideographic space U+3000 also counts
    // as CJK and would otherwise be allowed to start a line.
    if (IsSpace(c)) return false;  // spaces stay at the end of the line
    if (CannotStartLine(c) || CannotEndLine(prev)) return false;
    if (IsSpace(prev)) return true;
    return IsCjk(prev) || IsCjk(c);
}

// Where to cut a run with no break opportunity: as late as fits, moved back so
// the kinsoku rules hold; 0 when no cut keeps them (the punctuation then hangs
// past the edge rather than start a line).
std::size_t ForcedCut(std::u32string_view t, std::size_t start, std::size_t i) {
    for (std::size_t cut = i; cut > start; --cut)
        if (!CannotStartLine(t[cut]) && !CannotEndLine(t[cut - 1])) return cut;
    return 0;
}

std::u32string TrimEnd(std::u32string_view t, std::size_t a, std::size_t b) {
    while (b > a && IsSpace(t[b - 1])) --b;
    return std::u32string(t.substr(a, b - a));
}

}  // namespace

std::vector<std::u32string> WrapLines(std::u32string_view t, float width,
                                      const std::function<float(char32_t)>& advance) {
    std::vector<std::u32string> lines;
    // prefix[i] is the width of the first i characters, so any span is one subtraction. A newline
    // has no width and is never passed to advance.
    std::vector<float> prefix(t.size() + 1, 0.0f);
    for (std::size_t i = 0; i < t.size(); ++i)
        prefix[i + 1] = prefix[i] + (t[i] == U'\n' ? 0.0f : advance(t[i]));
    auto span = [&](std::size_t a, std::size_t b) { return prefix[b] - prefix[a]; };
    // A small tolerance so a line that fits exactly is not broken by rounding.
    const float limit = width + 0.01f;

    std::size_t start = 0;
    std::size_t bp = 0;  // last break opportunity after start; 0 = none
    for (std::size_t i = 0; i < t.size(); ++i) {
        char32_t c = t[i];
        if (c == U'\n') {
            lines.push_back(TrimEnd(t, start, i));
            start = i + 1;
            bp = 0;
            continue;
        }
        if (i > start && CanBreakBefore(t, i)) bp = i;
        // Spaces never force a break, and i > start leaves at least one character on each line,
        // however narrow the width. With unit advances and width 3, "ab cd" passes the edge at "c"
        // and is cut at 3, giving "ab" and "cd".
        while (!IsSpace(c) && i > start && span(start, i + 1) > limit) {
            std::size_t cut = bp > start ? bp : ForcedCut(t, start, i);
            if (cut == 0) break;
            lines.push_back(TrimEnd(t, start, cut));
            start = cut;
            while (start < i && IsSpace(t[start])) ++start;
            bp = 0;
            // The old break lies behind the new start, so the characters already passed are
            // searched again for the latest one.
            for (std::size_t j = start + 1; j <= i; ++j)
                if (CanBreakBefore(t, j)) bp = j;
        }
    }
    // Runs even when nothing is left, so empty text gives one empty line and a final newline adds
    // one.
    lines.push_back(TrimEnd(t, start, t.size()));
    return lines;
}

}  // namespace vemra
