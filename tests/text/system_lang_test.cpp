// Lookups of the text store: sections, languages, misses, hostile tags and the tips.
#include "text/system_lang.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/log.h"

namespace vemra {
namespace {

// Loads a small document from memory into the text store and checks what its lookups return. A
// text is found by section, tag and language, a tip's picture by stage id and by whether an ending
// has been reached. The document is built around the edge cases: one tag in two sections, an empty
// text, a notice without Japanese, and tips with each form of the cleared mark. The fixture
// reloads it for each test, so tests may replace the document or record endings freely.
constexpr const char* kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<data>
  <menu>
    <menu_save><text lang="en">Save</text><text lang="ja">セーブ</text></menu_save>
    <dialog_quit><text lang="en">Quit?
Progress is saved.</text><text lang="ja">終了しますか？</text></dialog_quit>
    <empty_text><text lang="en"></text><text lang="ja"></text></empty_text>
  </menu>
  <item>
    <item_ball><text lang="en">Ball</text><text lang="ja">ボール</text></item_ball>
  </item>
  <character>
    <charname_k16><text lang="en">DOLL</text><text lang="ja">人形</text></charname_k16>
  </character>
  <notice>
    <notice_quick_load><text lang="en">Go back?</text><text lang="ja">戻りますか？</text></notice_quick_load>
    <menu_save><text lang="en">not a menu text</text></menu_save>
  </notice>
  <tips>
    <tip id="1">guide_plain</tip>
    <tip id="2" cleared="1">guide_after_ending</tip>
    <tip id="3" cleared="0">guide_cleared_zero</tip>
    <tip id="4" cleared="yes">guide_cleared_other</tip>
  </tips>
</data>)";

// The profile is reset along with the store because tips depend on it: an ending left over from
// another test would reveal tip 2 too soon.
class SystemLangTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserProfile::ResetInstance();
        SystemLang::ResetInstance();
        ASSERT_TRUE(lang().LoadFromString(kDocument));
    }
    void TearDown() override {
        SystemLang::ResetInstance();
        UserProfile::ResetInstance();
    }
    // Asks for the instance at each call, so a test that resets the store in its middle never
    // holds a reference to the old one.
    static SystemLang& lang() { return SystemLang::Instance(); }
};

using Section = SystemLang::Section;

struct LookupCase {
    Section section;
    const char* tag;
    const char* lang;
    // nullopt stands for a miss and "" for a text that exists but is empty; the comparison tells
    // the two apart.
    std::optional<std::string> expected;
};

// Besides plain hits, the rows check that a line break inside a text comes through as written, and
// that menu_save gives "Save" or "not a menu text" depending on the section.
TEST_F(SystemLangTest, LooksUpEachSectionInBothLanguages) {
    const LookupCase cases[] = {
        {Section::Menu, "menu_save", "en", "Save"},
        {Section::Menu, "menu_save", "ja", "セーブ"},
        {Section::Menu, "dialog_quit", "en", "Quit?\nProgress is saved."},
        {Section::Menu, "dialog_quit", "ja", "終了しますか？"},
        {Section::Item, "item_ball", "en", "Ball"},
        {Section::Item, "item_ball", "ja", "ボール"},
        {Section::Character, "charname_k16", "en", "DOLL"},
        {Section::Character, "charname_k16", "ja", "人形"},
        {Section::Notice, "notice_quick_load", "en", "Go back?"},
        {Section::Notice, "notice_quick_load", "ja", "戻りますか？"},
        // Each section is its own namespace.
        {Section::Notice, "menu_save", "en", "not a menu text"},
        {Section::Item, "menu_save", "en", std::nullopt},
        {Section::Menu, "item_ball", "en", std::nullopt},
        // Misses: unknown tag, unknown or missing language, a language not written.
        {Section::Menu, "no_such_tag", "en", std::nullopt},
        {Section::Menu, "menu_save", "fr", std::nullopt},
        {Section::Menu, "menu_save", "", std::nullopt},
        {Section::Notice, "menu_save", "ja", std::nullopt},
        // An empty text is found and is empty.
        {Section::Menu, "empty_text", "en", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " / " + c.lang);
        EXPECT_EQ(lang().FindText(c.section, c.tag, c.lang), c.expected);
    }
}

TEST_F(SystemLangTest, TheFourGettersReadTheirOwnSectionAndMissAsEmpty) {
    EXPECT_EQ(lang().GetSystemText("menu_save", "ja"), "セーブ");
    EXPECT_EQ(lang().GetItemText("item_ball", "en"), "Ball");
    EXPECT_EQ(lang().GetCharacterText("charname_k16", "ja"), "人形");
    EXPECT_EQ(lang().GetNoticeText("notice_quick_load", "en"), "Go back?");
    EXPECT_EQ(lang().GetNoticeText("menu_save", "en"), "not a menu text");

    // Unlike FindText, the getters turn a miss into an empty string, so a caller can't tell an
    // unknown tag from an empty text.
    EXPECT_EQ(lang().GetSystemText("no_such_tag", "en"), "");
    // The tag exists, but in the menu and notice sections; the item getter must not reach into
    // them.
    EXPECT_EQ(lang().GetItemText("menu_save", "en"), "");
    EXPECT_EQ(lang().GetCharacterText("charname_k16", "de"), "");
    EXPECT_EQ(lang().GetNoticeText("", ""), "");
}

// Tags and languages come from callers; none of them may widen or change the
// search. Each of these would select some node if it were pasted into the query.
TEST_F(SystemLangTest, TagsAndLanguagesCannotChangeTheQuery) {
    // The list mixes query syntax, lone quotes and brackets, a variable's name, and a real tag
    // with a space before or after it. The last kind shows that tags are matched exactly and not
    // trimmed.
    const char* hostile_tags[] = {
        "a'] | //*[1",
        "*",
        "menu_save/text[@lang='en'] | //text",
        "menu_save']/text[@lang='en",
        "..",
        "//text",
        "text",
        "menu_save | //item_ball",
        "menu_save[1]",
        "\"",
        "'",
        "]",
        "$tag",
        "menu_save ",
        " menu_save",
    };
    for (const char* tag : hostile_tags) {
        SCOPED_TRACE(tag);
        // Every section is tried, because some of these strings name nodes that lie in another
        // one.
        for (auto section : {Section::Menu, Section::Item, Section::Character, Section::Notice}) {
            EXPECT_EQ(lang().FindText(section, tag, "en"), std::nullopt);
            // The language is malformed here as well, to show that two bad values together don't
            // combine into a match.
            EXPECT_EQ(lang().FindText(section, tag, "en' or '1'='1"), std::nullopt);
        }
        EXPECT_EQ(lang().GetSystemText(tag, "en"), "");
    }
    // The tag is valid, so the language alone must cause the miss. "en " checks that languages
    // aren't trimmed either.
    const char* hostile_langs[] = {"en' or '1'='1", "en' or @lang='ja", "*", "'", "$lang", "en "};
    for (const char* l : hostile_langs) {
        SCOPED_TRACE(l);
        EXPECT_EQ(lang().FindText(Section::Menu, "menu_save", l), std::nullopt);
    }
    // A NUL would cut the bound value short and make "menu_save\0x" read as "menu_save".
    using namespace std::string_view_literals;
    // The sv suffix keeps the full length, NUL and "junk" included. A plain literal would end at
    // the NUL and arrive as the valid "menu_save", which is found.
    EXPECT_EQ(lang().FindText(Section::Menu, "menu_save\0junk"sv, "en"), std::nullopt);
    EXPECT_EQ(lang().FindText(Section::Menu, "menu_save", "en\0junk"sv), std::nullopt);
    // The store still answers normally afterwards.
    EXPECT_EQ(lang().GetSystemText("menu_save", "en"), "Save");
}

// The picture expected for a stage with no ending reached, and again once one has been; nullopt
// means no tip is offered.
struct TipCase {
    int stage_id;
    std::optional<std::string> before_ending;
    std::optional<std::string> after_ending;
};

TEST_F(SystemLangTest, TipsMarkedClearedAppearOnlyAfterAnEnding) {
    const TipCase cases[] = {
        {1, "guide_plain", "guide_plain"},                  // no attribute
        {2, std::nullopt, "guide_after_ending"},            // cleared="1"
        {3, "guide_cleared_zero", "guide_cleared_zero"},    // cleared="0"
        {4, "guide_cleared_other", "guide_cleared_other"},  // only "1" holds a tip back
        {5, std::nullopt, std::nullopt},                    // no tip
        {0, std::nullopt, std::nullopt},
        {-1, std::nullopt, std::nullopt},
        {Config::NUM_OF_TIPS, std::nullopt, std::nullopt},
    };
    auto& profile = UserProfile::Instance();
    // The first column holds only while no ending is recorded, so the loop below must run before
    // any is set.
    ASSERT_FALSE(profile.isCleared());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage_id);
        EXPECT_EQ(lang().GetTipsImageID(c.stage_id), c.before_ending);
    }
    // Any one ending counts, E (index 0) included.
    for (int end_type : {Config::END_TYPE_E, Config::END_TYPE_C}) {
        SCOPED_TRACE(end_type);
        // Clears the ending set in the previous round. Without this, E would still count in the
        // second round and C would never be tested alone.
        profile.user_config.ending_achievement = {};
        profile.SetEndingAchievement(end_type, true);
        // If the profile didn't take the ending, the second column would fail for a reason that
        // has nothing to do with tips.
        ASSERT_TRUE(profile.isCleared());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.stage_id);
            EXPECT_EQ(lang().GetTipsImageID(c.stage_id), c.after_ending);
        }
    }
}

// The new document has only a menu section. If loading merged instead of replacing, "Ball" and the
// first tip would still be found.
TEST_F(SystemLangTest, EachLoadReplacesTheDocument) {
    ASSERT_TRUE(lang().LoadFromString(
        "<data><menu><menu_save><text lang=\"en\">Store</text></menu_save></menu></data>"));
    EXPECT_EQ(lang().GetSystemText("menu_save", "en"), "Store");
    EXPECT_EQ(lang().GetItemText("item_ball", "en"), "");
    EXPECT_EQ(lang().GetTipsImageID(1), std::nullopt);
}

TEST_F(SystemLangTest, ABrokenDocumentLeavesAnEmptyStoreAndSaysWhy) {
    // Empties the log, so that the single line expected below can only come from the failed load.
    Debug::TakeLines();
    EXPECT_FALSE(lang().LoadFromString("<data><menu><menu_save>"));
    auto lines = Debug::TakeLines();
    // Stops here if the log is empty, since the next line reads lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SystemLang"), std::string::npos);
    // SetUp had loaded a document in which this tag is "Save". A failed load must drop that text
    // too and not go on answering from it.
    EXPECT_EQ(lang().GetSystemText("menu_save", "en"), "");
    EXPECT_EQ(lang().GetTipsImageID(1), std::nullopt);
}

TEST_F(SystemLangTest, AFreshStoreAnswersNothingUntilLoaded) {
    // Throws away the document SetUp loaded; the next lang() call gets a store that has read
    // nothing.
    SystemLang::ResetInstance();
    EXPECT_EQ(lang().GetSystemText("menu_save", "en"), "");
    EXPECT_EQ(lang().GetTipsImageID(1), std::nullopt);
}

TEST_F(SystemLangTest, LoadTextReadsTheGamesDocument) {
    ASSERT_TRUE(lang().LoadText());
    EXPECT_EQ(lang().GetSystemText("menu_save", "en"), "Save");
    EXPECT_EQ(lang().GetSystemText("menu_save", "ja"), "セーブ");
}

}  // namespace
}  // namespace vemra
