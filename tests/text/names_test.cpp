// Girls' names and voices, item names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/config.h"
#include "core/user_profile.h"
#include "text/girl_info.h"
#include "text/item_name.h"
#include "text/system_lang.h"

namespace vemra {
namespace {

// Checks the tables that turn girl and item ids into names, voice numbers and text tags. The
// answers also hang on shared state: the profile's language number picks the language of a
// localized name, and its syringe flag picks one girl's rescue voice. Tests change that state
// through SetLanguage and SetInjected and then ask the same object again, so an answer kept from
// an earlier call would show up as a failure. The text store must be loaded first, since localized
// names come from it.
class NamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserProfile::ResetInstance();
        SystemLang::ResetInstance();
        GirlInfo::ResetInstance();
        ItemName::ResetInstance();
        ASSERT_TRUE(SystemLang::Instance().LoadText());
    }
    // GirlInfo and ItemName are left as they are here; the next SetUp resets them before use.
    void TearDown() override {
        SystemLang::ResetInstance();
        UserProfile::ResetInstance();
    }
    // Takes the language number, not the code: 10 gives the English texts and 22 the Japanese
    // ones.
    static void SetLanguage(int lang_id) { UserProfile::Instance().SetLanguageCode(lang_id); }
    static void SetInjected(bool injected) {
        UserProfile::Instance().user_status.syringe_injected = injected;
    }
};

TEST_F(NamesTest, NamesAndVoicesByMetaId) {
    // A voice of 0 means there is none. The last two rows are ids without an entry, which must
    // give an empty name and no voices.
    const struct {
        int meta_id;
        const char* name;  // nullptr: the doll's localized name
        int rescue;
        int dead;
    } cases[] = {
        {Girl::KAKO, "A.KAKO", 0, 0},
        {Girl::UTSUNOMIYA, "K.UTSUNOMIYA", 126, 125},
        {Girl::AKUTSU, "R.AKUTSU", 100, 49},
        {Girl::AGATSUMA, "N.AGATSUMA", 83, 148},  // after the injection
        {Girl::TANAKA, "E.TANAKA", 57, 131},
        {Girl::YAGAMI, "K.YAGAMI", 86, 0},
        {Girl::LADY, "LADY", 127, 21},
        {Girl::KANAMORI, "KANAMORI", 129, 0},
        {Girl::META_KANAMORI_DOLL, nullptr, 0, 0},
        {Girl::META_UTSUNOMIYA_SORE, "K.UTSUNOMIYA", 85, 0},
        {-1, "", 0, 0},
        {10, "", 0, 0},
    };
    // The table expects 83 as Agatsuma's rescue voice, which holds only after the injection;
    // before it the answer is 149.
    SetInjected(true);
    const auto& info = GirlInfo::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meta_id);
        // A null name only marks the row. Comparing a string with a null pointer is undefined, so
        // the doll's name is left to its own test.
        if (c.name) {
            EXPECT_EQ(info.GetName(c.meta_id), c.name);
        }
        EXPECT_EQ(info.GetRescueVoice(c.meta_id), c.rescue);
        // Death voices exist for girls only; meta ids are not girls.
        EXPECT_EQ(info.GetDeadlyVoice(c.meta_id), c.dead);
    }
}

// The flag is flipped between calls on one GirlInfo, so the voice has to be chosen at each call:
// 149 before, 83 after.
TEST_F(NamesTest, AgatsumaCallsDifferentlyUntilTheSyringeIsDrivenIn) {
    const auto& info = GirlInfo::Instance();
    SetInjected(false);
    EXPECT_EQ(info.GetRescueVoice(Girl::AGATSUMA), 149);
    EXPECT_EQ(info.GetRescueVoice(Girl::AKUTSU), 100);  // nobody else changes
    SetInjected(true);
    EXPECT_EQ(info.GetRescueVoice(Girl::AGATSUMA), 83);
    EXPECT_EQ(info.GetDeadlyVoice(Girl::AGATSUMA), 148);  // either way
}

TEST_F(NamesTest, TheDollIsNamedInTheCurrentLanguageAndTheGirlsInNone) {
    const auto& info = GirlInfo::Instance();
    SetLanguage(10);
    // Kept as copies, so that the switch to Japanese below can't change what they are compared
    // with.
    const std::string doll_en = info.GetName(Girl::META_KANAMORI_DOLL);
    const std::string kanamori_en = info.GetName(Girl::KANAMORI);
    SetLanguage(22);
    const std::string doll_ja = info.GetName(Girl::META_KANAMORI_DOLL);
    EXPECT_FALSE(doll_en.empty());
    EXPECT_FALSE(doll_ja.empty());
    EXPECT_NE(doll_en, doll_ja);
    // Ties the doll's name to its entry in the character section; being different from the English
    // name alone would not prove it is the right text.
    EXPECT_EQ(doll_ja, SystemLang::Instance().GetCharacterText("charname_k16", "ja"));
    EXPECT_EQ(info.GetName(Girl::KANAMORI), kanamori_en);
}

TEST_F(NamesTest, ItemsOfOneKindShareOneName) {
    const auto& names = ItemName::Instance();
    for (int lang : {10, 22}) {
        SCOPED_TRACE(lang);
        SetLanguage(lang);
        const std::set<int> groups[] = {
            {Item::AGATSUMA_KEY_1, Item::AGATSUMA_KEY_2, Item::AGATSUMA_KEY_3},
            {Item::GOLDEN_KEY_1, Item::GOLDEN_KEY_2, Item::GOLDEN_KEY_3},
            {Item::INHALANT_1, Item::INHALANT_2},
        };
        for (const auto& group : groups) {
            // The set is sorted, so each name is compared with that of the lowest id in its group.
            // Two empty names would match as well; the next test rules those out.
            for (int id : group) EXPECT_EQ(names.GetName(id), names.GetName(*group.begin()));
        }
        // The gold filling is not a golden key, though it lies between them.
        EXPECT_NE(names.GetName(Item::GOLD_FILLING), names.GetName(Item::GOLDEN_KEY_1));
    }
}

TEST_F(NamesTest, EveryItemHasANameInBothLanguagesAndNonItemsHaveNone) {
    const auto& names = ItemName::Instance();
    std::set<std::string_view> tags;
    for (int id = 1; id <= Item::MATCH; ++id) {
        SCOPED_TRACE(id);
        // Items of one kind may share a tag and then count once. The set keeps views, so GetTag
        // has to return text that outlives the call.
        tags.insert(names.GetTag(id));
        SetLanguage(10);
        const std::string en = names.GetName(id);
        SetLanguage(22);
        const std::string ja = names.GetName(id);
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(ja.empty());
        // Equal names would mean that the language switch had no effect on this item.
        EXPECT_NE(en, ja);
    }
    // Counts distinct tags, not items, so a new tag, or a split or merged kind, changes the number
    // and has to be entered here.
    EXPECT_EQ(tags.size(), 23u);
    // These tags can't be derived from the constants' names: the filling's tag says crown.
    EXPECT_EQ(names.GetTag(Item::GOLD_FILLING), "item_gold_crown");
    EXPECT_EQ(names.GetTag(Item::BLOOD_TUB), "item_clean_tub_with_blood");
    // Ids below the first item, a gap, the table's end and far beyond it must all give empty
    // strings.
    for (int id : {0, 29, -1, Item::MAX_ITEM, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(names.GetTag(id), "");
        EXPECT_EQ(names.GetName(id), "");
    }
}

}  // namespace
}  // namespace vemra
