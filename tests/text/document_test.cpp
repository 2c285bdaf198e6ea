// The shipped text document: its layout, and a text in every language for every
// tag the game looks up.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/config.h"
#include "text/item_name.h"
#include "text/system_lang.h"
#include "text/text_tags.h"

namespace vemra {
namespace {

using Section = SystemLang::Section;

// Holds the shipped text document to the code that reads it, from two sides. Tags taken from the
// game's own tag tables, and tags scraped from its sources by a regular expression, must each find
// a non-empty text in every language. The raw XML tree is then walked to pin down its sections,
// entries and tips. The fixture drops the shared store and loads the document anew for each test,
// so no test sees another's state.
std::vector<pugi::xml_node> Elements(pugi::xml_node parent) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node n : parent.children())
        if (n.type() == pugi::node_element) out.push_back(n);
    return out;
}

// An ASSERT that fails in SetUp keeps the test body from running, so a document that doesn't load
// is reported once instead of as a miss for every tag.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemLang::ResetInstance();
        ASSERT_TRUE(lang().LoadText());
    }
    void TearDown() override { SystemLang::ResetInstance(); }
    static SystemLang& lang() { return SystemLang::Instance(); }

    // A missing text and an empty one both fail here. EXPECT lets the loop go on, so one run lists
    // every language a tag lacks.
    static void ExpectInEveryLanguage(Section section, std::string_view tag) {
        for (std::string_view code : text_tag::kLanguages) {
            auto text = lang().FindText(section, tag, code);
            EXPECT_TRUE(text && !text->empty())
                << "no text for \"" << tag << "\" in \"" << code << "\"";
        }
    }
};

TEST_F(DocumentTest, EveryTagTheGameNamesHasATextInEveryLanguage) {
    for (auto tag : text_tag::kMenuTags) ExpectInEveryLanguage(Section::Menu, tag);
    for (auto tag : text_tag::kCharacterTags) ExpectInEveryLanguage(Section::Character, tag);
    for (auto tag : text_tag::kNoticeTags) ExpectInEveryLanguage(Section::Notice, tag);
    // The item table has empty slots for ids that are no item; they have no text to look for.
    for (auto tag : ItemName::Instance().item_tag)
        if (!tag.empty()) ExpectInEveryLanguage(Section::Item, tag);
}

struct LiteralTag {
    Section section;
    std::string tag;
};

// Text lookups whose tag is a string literal, e.g. GetNoticeText("notice_not_human", ...).
std::vector<LiteralTag> LiteralTags(const std::string& source) {
    // The keys must be the same four names the pattern below accepts: at() throws for a getter
    // that only the pattern knows.
    static const std::map<std::string, Section> getters = {
        {"GetSystemText", Section::Menu},
        {"GetItemText", Section::Item},
        {"GetCharacterText", Section::Character},
        {"GetNoticeText", Section::Notice},
    };
    // Group 1 is the getter, group 2 the tag. \s also matches line breaks, so a call wrapped after
    // its parenthesis is found. The backslash before the last quote keeps a parenthesis and a
    // quote from meeting there, which would end the raw string too early.
    static const std::regex call(
        R"((Get(?:System|Item|Character|Notice)Text)\s*\(\s*"([^"]*)\")");
    std::vector<LiteralTag> out;
    for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
        out.push_back({getters.at((*it)[1]), (*it)[2].str()});
    return out;
}

TEST(LiteralTagScan, FindsEachLookupWithItsSection) {
    // Three lookups, two results: the first sits inside another call, the second has its tag on
    // the next line, and GetItemText(tag, code) has no literal, so it is passed over.
    const auto found = LiteralTags(
        "ui->ShowNoticeInfoDialog(SystemLang::Instance().GetNoticeText(\"notice_not_human\", l));\n"
        "lang.GetSystemText(\n    \"menu_save\", code); GetItemText(tag, code);");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].section, Section::Notice);
    EXPECT_EQ(found[0].tag, "notice_not_human");
    EXPECT_EQ(found[1].section, Section::Menu);
    EXPECT_EQ(found[1].tag, "menu_save");
}

// Catches a tag written as a literal anywhere in the game's code.
TEST_F(DocumentTest, EveryLiteralTagInTheSourcesHasATextInEveryLanguage) {
    // Two levels up from the fixtures folder: <root>/tests/fixtures gives <root>.
    const std::filesystem::path root =
        std::filesystem::path(VEMRA_TEST_FIXTURES).parent_path().parent_path();
    // The tests folder stays out of the list, since tests look up tags such as "no_such_tag" that
    // must have no text.
    for (const char* dir : {"app", "core", "engine", "inventory", "sound", "story", "stages",
                            "text", "ui"}) {
        // The directory iterator throws on a folder that doesn't exist.
        if (!std::filesystem::is_directory(root / dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream source;
            source << in.rdbuf();
            SCOPED_TRACE(entry.path().string());
            for (const auto& found : LiteralTags(source.str()))
                ExpectInEveryLanguage(found.section, found.tag);
        }
    }
}

TEST_F(DocumentTest, LayoutIsFiveSectionsOfTextsAndTips) {
    const pugi::xml_node data = lang().xmldoc().document_element();
    ASSERT_STREQ(data.name(), "data");
    // A multiset keeps repeats, so a section written twice fails the comparison; a plain set would
    // hide it.
    std::multiset<std::string> sections;
    for (pugi::xml_node s : Elements(data)) sections.insert(s.name());
    EXPECT_EQ(sections,
              (std::multiset<std::string>{"menu", "item", "character", "notice", "tips"}));

    for (const char* name : {"menu", "item", "character", "notice"}) {
        SCOPED_TRACE(name);
        std::set<std::string> tags;
        for (pugi::xml_node entry : Elements(data.child(name))) {
            SCOPED_TRACE(entry.name());
            EXPECT_TRUE(tags.insert(entry.name()).second) << "tag written twice";
            std::multiset<std::string> langs;
            for (pugi::xml_node t : Elements(entry)) {
                EXPECT_STREQ(t.name(), "text");
                langs.insert(t.attribute("lang").value());
                EXPECT_FALSE(std::string(t.child_value()).empty());
            }
            // Exactly one text per language: two "en" texts, a third language or a text without a
            // lang attribute all differ from {"en", "ja"}.
            EXPECT_EQ(langs, (std::multiset<std::string>{"en", "ja"}));
        }
    }
}

TEST_F(DocumentTest, TipsAreOnePerStageAndTheirPicturesHaveWords) {
    const pugi::xml_node tips = lang().xmldoc().document_element().child("tips");
    std::set<int> ids;
    for (pugi::xml_node tip : Elements(tips)) {
        ASSERT_STREQ(tip.name(), "tip");
        const std::string id_text = tip.attribute("id").value();
        SCOPED_TRACE(id_text);
        // Checked before stoi, which throws on text without a number and would read "12abc" as 12.
        ASSERT_TRUE(std::regex_match(id_text, std::regex("[0-9]+")));
        const int id = std::stoi(id_text);
        EXPECT_LT(id, Config::NUM_OF_TIPS);  // the uncovered-hint flags stop at 99
        EXPECT_GT(id, 0);
        EXPECT_TRUE(ids.insert(id).second) << "two tips for one stage";
        // The attribute is optional and tests false when absent. The store holds back a tip only
        // for "1", so any other value than "0" would quietly act as no mark.
        if (pugi::xml_attribute cleared = tip.attribute("cleared")) {
            EXPECT_TRUE(std::string(cleared.value()) == "0" || std::string(cleared.value()) == "1");
        }
        const std::string picture = tip.child_value();
        // regex_match must cover the whole string, so a space or line break around the picture
        // name fails too.
        EXPECT_TRUE(std::regex_match(picture, std::regex("[a-z0-9_]+")));
        // The placeholder of a hint picture draws the menu text of the same name.
        ExpectInEveryLanguage(Section::Menu, picture);
    }
    // Without a single tip the loop above would pass with nothing checked.
    EXPECT_FALSE(ids.empty());
}

}  // namespace
}  // namespace vemra
