// The words the game draws on its pictures: each "@key" label of data/sprites.json
// names a text of the document in both languages, and reads on a phone.
#include <gtest/gtest.h>

#include "engine/sprite_library.h"
#include "tests/ui/front_end_fixture.h"
#include "ui/label_words.h"

namespace vemra {
namespace {

using PictureWordsTest = FrontEndTest;

TEST_F(PictureWordsTest, EveryLabelKeyHasWordsInBothLanguagesAtAReadableSize) {
    SpriteLibrary::Reset();
    int keyed = 0;
    for (const SpriteRef& s : SpriteLibrary::LoadAll("")) {
        if (s->label.size() < 2 || s->label[0] != '@') continue;
        ++keyed;
        const std::string key = s->label.substr(1);
        for (const char* lang : {"en", "ja"}) {
            bool found = false;
            for (auto section : {SystemLang::Section::Menu, SystemLang::Section::Item,
                                 SystemLang::Section::Character, SystemLang::Section::Notice})
                found |= SystemLang::Instance().FindText(section, key, lang).has_value();
            EXPECT_TRUE(found) << s->name << ": no " << lang << " text " << key;
        }
        if (s->label_size > 0) {
            EXPECT_GE(s->label_size, 7.0f) << s->name << ": words under 7 units";
        }
    }
    EXPECT_GT(keyed, 0);
}

TEST_F(PictureWordsTest, ButtonsAndWindowsSpeakThePlayersLanguage) {
    // The words on the windows' buttons and captions, switched with the language.
    struct Case {
        const char* sprite;
        const char* en;
        const char* ja;
    };
    const Case cases[] = {
        {"ui/button_yes", "YES", "はい"},
        {"ui/button_no", "NO", "いいえ"},
        {"ui/button_close", "CLOSE", "とじる"},
        {"ui/button_cancel", "CANCEL", "やめる"},
        {"tips/title", "Hint", "ヒント"},
        {"endlist/caption", "Endings", "エンディング一覧"},
    };
    LabelResolver words = GameLabelResolver();
    for (const Case& c : cases) {
        SpriteRef s = SpriteLibrary::Get(c.sprite);
        ASSERT_TRUE(s) << c.sprite;
        ASSERT_EQ(s->label.rfind('@', 0), 0u) << c.sprite;
        UserProfile::Instance().SetLanguageCode(10);
        EXPECT_EQ(words(s->label.substr(1)), c.en) << c.sprite;
        UserProfile::Instance().SetLanguageCode(22);
        EXPECT_EQ(words(s->label.substr(1)), c.ja) << c.sprite;
    }
}

}  // namespace
}  // namespace vemra
