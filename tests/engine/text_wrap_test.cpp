#include "engine/backend/text_wrap.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/resources.h"

namespace vemra {
namespace {

// Every character one unit wide, CJK ones two, as with a real font roughly.
float Advance(char32_t c) { return IsCjk(c) ? 2.0f : 1.0f; }

float Width(std::u32string_view line) {
    float w = 0;
    for (char32_t c : line) w += Advance(c);
    return w;
}

class TextWrapTest : public testing::Test {
protected:
    std::vector<std::string> Wrap(const std::string& text, float width, const char* lang) {
        std::vector<std::string> out;
        for (const auto& line : breaker_.WrapLines(DecodeUtf8(text), width, Advance, lang))
            out.push_back(EncodeUtf8(line));
        return out;
    }

    // Every Japanese text of the shipped document, "\n" kept.
    static std::vector<std::string> JapaneseTexts() {
        auto doc = Resources::LoadText("text/system.xml");
        EXPECT_TRUE(doc.has_value());
        std::vector<std::string> out;
        if (!doc) return out;
        static const std::regex kText(R"re(<text lang="ja">([^<]*)</text>)re");
        for (std::sregex_iterator it(doc->begin(), doc->end(), kText), end; it != end; ++it)
            out.push_back((*it)[1].str());
        return out;
    }

    LineBreaker breaker_;
};

struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

TEST_F(TextWrapTest, EnglishBreaksAtSpacesAndAfterHyphensAsUax14Says) {
    const Case cases[] = {
        {"open the door", 100, {"open the door"}},
        {"open the door", 8, {"open the", "door"}},
        {"open the door", 4, {"open", "the", "door"}},
        // Spaces at the end of a line are dropped, however many.
        {"open    the", 5, {"open", "the"}},
        {"a well-known door", 8, {"a well-", "known", "door"}},
        {"state-of-the-art", 10, {"state-of-", "the-art"}},
        // No break after a hyphen that joins numbers, nor before closing punctuation.
        {"pages 2-3 only", 8, {"pages", "2-3 only"}},
        {"the key (gold)", 12, {"the key", "(gold)"}},
        {"Quit the game?", 13, {"Quit the", "game?"}},
        // Newlines always break; empty lines stay.
        {"a\nb c", 10, {"a", "b c"}},
        {"a\n\nb", 10, {"a", "", "b"}},
        {"a\n", 10, {"a", ""}},
        {"", 10, {""}},
        // A word wider than a line is cut where it must be, on a line of its own.
        {"unbreakable", 4, {"unbr", "eaka", "ble"}},
        {"a unbreakable b", 4, {"a", "unbr", "eaka", "ble", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Wrap(c.text, c.width, "en"), c.lines) << c.text << " @ " << c.width;
}

TEST_F(TextWrapTest, JapaneseBreaksBetweenPhrasesAndInsideOnlyWhenOneIsTooWide) {
    const Case cases[] = {
        // The quit dialog's words: whole phrases on each line.
        {"進行状況は保存されます。", 14, {"進行状況は", "保存されます。"}},
        {"これ以上は持てません。持てるアイテムは4つまでです。", 24,
         {"これ以上は持てません。", "持てるアイテムは", "4つまでです。"}},
        {"ゲームを終了しますか？\n進行状況は保存されます。", 30,
         {"ゲームを終了しますか？", "進行状況は保存されます。"}},
        // A bracket keeps with its phrase.
        {"「はい」と言った", 10, {"「はい」と", "言った"}},
        // 保存されます。 is wider than 8: broken inside, by the ordinary rules.
        {"保存されます。", 8, {"保存され", "ます。"}},
        // Even then no small kana starts a line, so ちょっ runs past the edge.
        {"ちょっと待って", 4, {"ちょっ", "と", "待っ", "て"}},
        // And when nothing can be cut, the punctuation hangs.
        {"あ！？！", 4, {"あ！？！"}},
        // Latin words inside Japanese keep together.
        {"鍵 key です", 8, {"鍵 key", "です"}},
        {"一歩ごとに命が削られる脱出ゲーム「vemra」", 16,
         {"一歩ごとに命が", "削られる脱出", "ゲーム「vemra」"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Wrap(c.text, c.width, "ja"), c.lines) << c.text << " @ " << c.width;
}

// Over every Japanese text of the game and many widths: nothing lost, no line
// starting with closing punctuation or a small kana, lines within the width
// unless one run cannot be cut, and the phrases named here whole whenever they fit.
TEST_F(TextWrapTest, ShippedJapaneseTextsWrapCleanlyAtAnyWidth) {
    const std::u32string kNoStart = DecodeUtf8(
        "。、，．」』）］｝〕〉》】？！ー…ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ");
    const std::u32string kMayHang = kNoStart + U".,!?)";
    const std::u32string kOpening = U"「『（［｛〔〈《【(";
    const std::vector<std::u32string> kPhrases = {
        U"保存されます。", U"終了しますか？", U"持てません。", U"アイテムは", U"ありません。",
        U"セーブしますか？", U"押しのければ、", U"やり直しますか？", U"見えてきます。"};
    const auto texts = JapaneseTexts();
    ASSERT_GT(texts.size(), 50u);
    for (const auto& text : texts) {
        const std::u32string whole = DecodeUtf8(text);
        std::u32string flat;
        for (char32_t c : whole)
            if (c != U'\n' && c != U' ') flat.push_back(c);
        for (float w = 2; w <= 40; w += 2) {
            auto lines = breaker_.WrapLines(whole, w, Advance, "ja");
            std::u32string joined;
            std::vector<std::size_t> ends;  // where each line ends in joined
            for (const auto& line : lines) {
                SCOPED_TRACE(text + " @ " + std::to_string(w) + ": " + EncodeUtf8(line));
                if (!line.empty()) {
                    EXPECT_EQ(kNoStart.find(line.front()), std::u32string::npos);
                }
                // Only a run with no cut left runs past: one character (with the opening
                // marks before it) and what may not start a line.
                if (Width(line) > w) {
                    std::size_t first = 0;
                    while (first + 1 < line.size() && kOpening.find(line[first]) != std::u32string::npos) ++first;
                    for (char32_t c : line.substr(first + 1)) EXPECT_NE(kMayHang.find(c), std::u32string::npos);
                }
                for (char32_t c : line)
                    if (c != U' ') joined.push_back(c);
                ends.push_back(joined.size());
            }
            ASSERT_EQ(EncodeUtf8(joined), EncodeUtf8(flat)) << text << " @ " << w;
            for (const auto& phrase : kPhrases) {
                if (Width(phrase) > w) continue;
                for (auto at = joined.find(phrase); at != std::u32string::npos;
                     at = joined.find(phrase, at + 1))
                    for (std::size_t end : ends)
                        EXPECT_FALSE(end > at && end < at + phrase.size())
                            << EncodeUtf8(phrase) << " split in " << text << " @ " << w;
            }
        }
    }
}

// English prose skips ICU; it must wrap exactly as ICU would, at every width.
TEST_F(TextWrapTest, EnglishShortcutWrapsAsIcuDoes) {
    auto doc = Resources::LoadText("text/system.xml");
    ASSERT_TRUE(doc.has_value());
    std::vector<std::string> texts;
    static const std::regex kText(R"re(<text lang="en">([^<]*)</text>)re");
    for (std::sregex_iterator it(doc->begin(), doc->end(), kText), end; it != end; ++it)
        texts.push_back((*it)[1].str());
    ASSERT_GT(texts.size(), 50u);
    for (const char* extra :
         {"Don't go (yet), please!  Really?  Yes.", "e.g. 3,000 steps; 4.5 seconds: \"done\" (or not)",
          "(a) b (c)d \"quoted\" 'single' it's", "well-known and/or a|b", "a!b c?d e)f", "x  y   z",
          "Supercalifragilisticexpialidocious is long", ",,,... ((( ))) !!!", "Hi ( there ) now",
          "\"x\" (y) 'q' (r)", "a  ,b c  .d", "  leading and trailing  ", "1. 2) 3: end"})
        texts.push_back(extra);
    LineBreaker icu(false);
    for (const auto& text : texts) {
        const std::u32string u = DecodeUtf8(text);
        for (float w = 1; w <= 60; w += 1) {
            SCOPED_TRACE(text + " @ " + std::to_string(w));
            EXPECT_EQ(breaker_.WrapLines(u, w, Advance, "en"), icu.WrapLines(u, w, Advance, "en"));
        }
    }
}

TEST_F(TextWrapTest, TextsThatFitAreNotBrokenInAnyLanguage) {
    for (const char* lang : {"en", "ja", ""}) {
        EXPECT_EQ(Wrap("Take it with you?", 100, lang), std::vector<std::string>{"Take it with you?"});
        EXPECT_EQ(Wrap("持っていきますか？", 100, lang), std::vector<std::string>{"持っていきますか？"});
        EXPECT_EQ(Wrap("two\nlines", 1e9f, lang), (std::vector<std::string>{"two", "lines"}));
    }
}

TEST(TextUtf8Test, RoundTripsAndBadBytesBecomeReplacement) {
    std::string s = "aé鍵😀";
    EXPECT_EQ(DecodeUtf8(s).size(), 4u);
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(s)), s);
    EXPECT_EQ(DecodeUtf8("a\xff" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
    EXPECT_EQ(DecodeUtf8("\xe3\x81"), (std::u32string{0xFFFD, 0xFFFD}));
}

// Characters outside the basic plane count as one; a text with them wraps like any other.
TEST_F(TextWrapTest, CharactersOutsideTheBasicPlaneKeepTheirPlace) {
    EXPECT_EQ(Wrap("😀😀 😀😀", 3, "en"), (std::vector<std::string>{"😀😀", "😀😀"}));
    EXPECT_EQ(Wrap("𠮷野家の𠮷野家", 8, "ja"), (std::vector<std::string>{"𠮷野家の", "𠮷野家"}));
}

}  // namespace
}  // namespace vemra
