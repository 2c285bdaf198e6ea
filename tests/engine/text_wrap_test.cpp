#include "engine/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemra {
namespace {

// Every character one unit wide, CJK ones two, as with a real font roughly.
float Advance(char32_t c) { return IsCjk(c) ? 2.0f : 1.0f; }

std::vector<std::string> Wrap(const std::string& text, float width) {
    std::vector<std::string> out;
    for (const auto& line : WrapLines(DecodeUtf8(text), width, Advance)) out.push_back(EncodeUtf8(line));
    return out;
}

TEST(TextWrapTest, BreaksLatinAtSpacesAndJapaneseBetweenCharactersWithKinsoku) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"open the door", 100, {"open the door"}},
        {"open the door", 8, {"open the", "door"}},
        {"open the door", 4, {"open", "the", "door"}},
        {"a\nb c", 10, {"a", "b c"}},
        {"unbreakable", 4, {"unbr", "eaka", "ble"}},
        // Five characters of two units fit in ten.
        {"鍵がかかっている", 10, {"鍵がかかっ", "ている"}},
        // 。 may not start a line: the character before it goes down with it.
        {"扉が開いた。", 10, {"扉が開い", "た。"}},
        // Small kana and the long-vowel mark stay off the start too.
        {"ちょっと待って", 6, {"ちょっ", "と待っ", "て"}},
        {"ボールーム", 6, {"ボー", "ルーム"}},
        // A closing bracket goes with the word before it, an opening one with the word after.
        {"「はい」と言った", 8, {"「はい」", "と言った"}},
        {"これは「鍵」", 8, {"これは", "「鍵」"}},
        {"え、本当？！", 8, {"え、本", "当？！"}},
        // When no cut keeps the rules, the punctuation hangs past the edge.
        {"あ！？！", 4, {"あ！？！"}},
        // Latin words inside Japanese keep together.
        {"鍵 key です", 8, {"鍵 key", "です"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.text << " @ " << c.width;
}

TEST(TextWrapTest, NoLineStartsWithForbiddenPunctuation) {
    const std::string text = "もう一度、確かめてみよう。「ここ」には何もない！ーーっ、ああ。";
    for (float w = 4; w <= 30; w += 2)
        for (const auto& line : WrapLines(DecodeUtf8(text), w, Advance)) {
            ASSERT_FALSE(line.empty());
            EXPECT_FALSE(CannotStartLine(line.front())) << EncodeUtf8(line) << " @ " << w;
            EXPECT_FALSE(CannotEndLine(line.back())) << EncodeUtf8(line) << " @ " << w;
        }
}

TEST(TextWrapTest, Utf8RoundTripsAndBadBytesBecomeReplacement) {
    std::string s = "aé鍵😀";
    EXPECT_EQ(DecodeUtf8(s).size(), 4u);
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(s)), s);
    EXPECT_EQ(DecodeUtf8("a\xff" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
    EXPECT_EQ(DecodeUtf8("\xe3\x81"), (std::u32string{0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace vemra
