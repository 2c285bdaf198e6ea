#include "engine/backend/text_wrap.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <iterator>
#include <map>

#include "engine/log.h"

namespace vemra {

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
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
        bool ok = extra > 0 && i + extra < s.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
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

namespace {

// A small tolerance so a line that fits exactly is not broken by rounding.
constexpr float kTolerance = 0.01f;

// Spaces at a line's end hang past the edge and are dropped.
bool Hangs(char32_t c) {
    if (c < 0x80) return c == U' ' || (c >= U'\t' && c <= U'\r');
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

// Plain English prose: letters, digits, spaces and the marks below, none of them
// glued to a following word. In such text ICU breaks only after spaces and cuts
// as AsciiCuts does, so it is not asked (its rules and data are megabytes to
// page in, for the title's first paragraph).
constexpr std::u32string_view kPlainMarks = U".,;:'\"!?()";

bool PlainAscii(std::u32string_view t, std::size_t a, std::size_t b) {
    auto alnum = [](char32_t c) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
    };
    for (std::size_t i = a; i < b; ++i) {
        const char32_t c = t[i];
        if (alnum(c) || c == U' ') continue;
        if (kPlainMarks.find(c) == std::u32string_view::npos) return false;
        if ((c == U'!' || c == U'?' || c == U')' || c == U'"') && i + 1 < b && alnum(t[i + 1])) return false;
    }
    return true;
}

// ICU's levels for plain ASCII prose. Breaks after a run of spaces, but never
// before a closing mark, a stop or a comma, nor after "(" and spaces, nor between
// a quote and spaces and "(". Cuts anywhere but before those marks or after "(".
std::vector<std::vector<std::size_t>> AsciiLevels(std::u32string_view t, std::size_t a, std::size_t b) {
    constexpr std::u32string_view kNoBreakBefore = U")!?,.:;";
    std::vector<std::size_t> line, cuts;
    for (std::size_t p = a + 1; p < b; ++p) {
        if (t[p - 1] != U' ' || t[p] == U' ' || kNoBreakBefore.find(t[p]) != std::u32string_view::npos) continue;
        std::size_t q = p - 1;
        while (q > a && t[q] == U' ') --q;
        const char32_t before = t[q] == U' ' ? U' ' : t[q];
        if (before == U'(' || (t[p] == U'(' && (before == U'"' || before == U'\''))) continue;
        line.push_back(p);
    }
    line.push_back(b);
    for (std::size_t p = a + 1; p <= b; ++p)
        if (p == b || (kNoBreakBefore.find(t[p]) == std::u32string_view::npos && t[p - 1] != U'('))
            cuts.push_back(p);
    return {std::move(line), std::move(cuts)};
}

// A run without a break is cut between characters, but not before a closing
// mark or a non-starter nor after an opening mark, where a cut keeps that.
bool MayCutBefore(std::u32string_view t, std::size_t i) {
    switch (u_getIntPropertyValue(static_cast<UChar32>(t[i]), UCHAR_LINE_BREAK)) {
        case U_LB_CLOSE_PUNCTUATION:
        case U_LB_CLOSE_PARENTHESIS:
        case U_LB_EXCLAMATION:
        case U_LB_INFIX_NUMERIC:
        case U_LB_INSEPARABLE:
        case U_LB_NONSTARTER:
        case U_LB_CONDITIONAL_JAPANESE_STARTER:
            return false;
        default:
            return u_getIntPropertyValue(static_cast<UChar32>(t[i - 1]), UCHAR_LINE_BREAK) !=
                   U_LB_OPEN_PUNCTUATION;
    }
}

std::unique_ptr<icu::BreakIterator> MakeIterator(const char* locale, bool line) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        line ? icu::BreakIterator::createLineInstance(icu::Locale(locale), status)
             : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        Debug::Log(std::string("text: no ICU break rules for '") + locale + "': " + u_errorName(status));
        return nullptr;
    }
    return it;
}

}  // namespace

struct LineBreaker::Iterators {
    // One language's line rules, coarsest first. Japanese: the phrase rules, then
    // the strict rules (the phrase rules alone would let a small kana start a line).
    struct Language {
        std::unique_ptr<icu::BreakIterator> phrase;  // Japanese only
        std::unique_ptr<icu::BreakIterator> line;
    };
    std::map<std::string, Language, std::less<>> languages;
    std::unique_ptr<icu::BreakIterator> characters;
    bool characters_made = false;

    Language& For(std::string_view language) {
        auto it = languages.find(language);
        if (it != languages.end()) return it->second;
        Language& l = languages[std::string(language)];
        if (language == "ja") {
            l.phrase = MakeIterator("ja@lw=phrase", true);
            l.line = MakeIterator("ja@lb=strict", true);
        } else {
            l.line = MakeIterator(std::string(language).c_str(), true);
        }
        return l;
    }

    icu::BreakIterator* Characters() {
        if (!characters_made) characters = MakeIterator("", false);
        characters_made = true;
        return characters.get();
    }
};

LineBreaker::LineBreaker(bool ascii_shortcut)
    : iterators_(std::make_unique<Iterators>()), ascii_shortcut_(ascii_shortcut) {}
LineBreaker::~LineBreaker() = default;

namespace {

// Greedy filling of one paragraph (no "\n" inside) from a list of break levels:
// a piece that does not fit on the current line starts the next one, and a piece
// wider than a whole line is split by the next finer level.
class Filler {
public:
    using Levels = std::vector<std::vector<std::size_t>>;  // break positions, sorted

    Filler(std::u32string_view t, const std::vector<float>& prefix, float limit,
           std::vector<std::u32string>& lines)
        : t_(t), prefix_(prefix), limit_(limit), lines_(lines) {}

    bool Fits(std::size_t a, std::size_t b) const {
        std::size_t end = b;
        while (end > a && Hangs(t_[end - 1])) --end;
        return prefix_[end] - prefix_[a] <= limit_;
    }

    void Push(std::size_t a, std::size_t b) {
        while (b > a && Hangs(t_[b - 1])) --b;
        lines_.emplace_back(t_.substr(a, b - a));
    }

    void Fill(std::size_t a, std::size_t b, const Levels& levels) {
        levels_ = &levels;
        start_ = end_ = a;
        Split(0, a, b);
        Push(start_, end_);
    }

private:
    // Places [s, e), which begins where the current line has got to.
    void Place(std::size_t level, std::size_t s, std::size_t e) {
        if (Fits(start_, e)) {
            end_ = e;
            return;
        }
        if (end_ > start_) {
            Push(start_, end_);
            start_ = end_;
        }
        if (level + 1 >= levels_->size() || Fits(s, e)) {
            end_ = e;  // fits alone, or cannot be split further and so runs past the edge
            return;
        }
        Split(level + 1, s, e);
    }

    // Places [s, e) piece by piece at level's breaks.
    void Split(std::size_t level, std::size_t s, std::size_t e) {
        const auto& breaks = (*levels_)[level];
        std::size_t from = s;
        for (auto it = std::upper_bound(breaks.begin(), breaks.end(), s); it != breaks.end() && *it < e; ++it) {
            Place(level, from, *it);
            from = *it;
        }
        Place(level, from, e);
    }

    std::u32string_view t_;
    const std::vector<float>& prefix_;
    float limit_;
    std::vector<std::u32string>& lines_;
    const Levels* levels_ = nullptr;
    std::size_t start_ = 0, end_ = 0;  // the current line so far
};

// ICU works in UTF-16: the paragraph t[a, b) as UTF-16, with the index in t of
// each UTF-16 unit.
struct Utf16 {
    std::u16string text;
    std::vector<std::size_t> index;

    Utf16(std::u32string_view t, std::size_t a, std::size_t b) {
        text.reserve(b - a);
        index.reserve(b - a + 1);
        for (std::size_t i = a; i < b; ++i) {
            auto c = static_cast<UChar32>(t[i]);
            if (c > 0x10FFFF || U_IS_SURROGATE(c)) c = 0xFFFD;
            if (U16_LENGTH(c) == 2) {
                text.push_back(static_cast<char16_t>(U16_LEAD(c)));
                text.push_back(static_cast<char16_t>(U16_TRAIL(c)));
                index.push_back(i);
            } else {
                text.push_back(static_cast<char16_t>(c));
            }
            index.push_back(i);
        }
        index.push_back(b);
    }

    // Break positions after a (in t's indices), b included.
    std::vector<std::size_t> Breaks(icu::BreakIterator* it) const {
        std::vector<std::size_t> out;
        if (it) {
            UErrorCode status = U_ZERO_ERROR;
            UText* ut = utext_openUChars(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
            it->setText(ut, status);
            if (U_SUCCESS(status))
                for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next())
                    out.push_back(index[static_cast<std::size_t>(p)]);
            utext_close(ut);
        }
        if (out.empty() || out.back() != index.back()) out.push_back(index.back());
        return out;
    }
};

}  // namespace

std::vector<std::u32string> LineBreaker::WrapLines(std::u32string_view t, float width,
                                                   const std::function<float(char32_t)>& advance,
                                                   std::string_view language) {
    std::vector<std::u32string> lines;
    std::vector<float> prefix(t.size() + 1, 0.0f);
    for (std::size_t i = 0; i < t.size(); ++i)
        prefix[i + 1] = prefix[i] + (t[i] == U'\n' ? 0.0f : advance(t[i]));
    Filler filler(t, prefix, width + kTolerance, lines);

    std::size_t a = 0;
    while (true) {
        std::size_t b = std::min(t.find(U'\n', a), t.size());
        if (filler.Fits(a, b)) {
            filler.Push(a, b);
        } else if (ascii_shortcut_ && language != "ja" && PlainAscii(t, a, b)) {
            filler.Fill(a, b, AsciiLevels(t, a, b));
        } else {
            Iterators::Language& rules = iterators_->For(language);
            Utf16 u(t, a, b);
            Filler::Levels levels;
            std::vector<std::size_t> line = u.Breaks(rules.line.get());
            if (rules.phrase) {
                // Phrase ends where the strict rules also allow a break.
                std::vector<std::size_t> phrase = u.Breaks(rules.phrase.get()), both;
                std::set_intersection(phrase.begin(), phrase.end(), line.begin(), line.end(),
                                      std::back_inserter(both));
                levels.push_back(std::move(both));
            }
            levels.push_back(std::move(line));
            std::vector<std::size_t> cuts;
            for (std::size_t p : u.Breaks(iterators_->Characters()))
                if (p == b || MayCutBefore(t, p)) cuts.push_back(p);
            levels.push_back(std::move(cuts));
            filler.Fill(a, b, levels);
        }
        if (b == t.size()) break;
        a = b + 1;
    }
    return lines;
}

}  // namespace vemra
