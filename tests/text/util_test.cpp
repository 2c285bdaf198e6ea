// Language numbers, language codes and store country codes.
#include "text/util.h"

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/log.h"

namespace vemra {
namespace {

using L = SystemLanguage;

// Checks how language numbers and the device's language become text codes, store country codes and
// log names. Each test walks a table or a few fixed cases. The device language is shared state in
// Application: a test overrides it before calling Util, and TearDown lifts the override so that it
// can't reach later tests.
class UtilTest : public ::testing::Test {
protected:
    void TearDown() override { Application::ClearSystemLanguageOverride(); }
};

// 22 alone gives "ja". Every other number tried, even -1 and 1000, falls back to "en" instead of
// failing.
TEST_F(UtilTest, OnlyJapaneseGivesTheJapaneseTexts) {
    const struct {
        int lang_id;
        const char* code;
    } cases[] = {
        {10, "en"}, {22, "ja"}, {41, "en"}, {40, "en"}, {6, "en"},
        {23, "en"}, {0, "en"},  {42, "en"}, {-1, "en"}, {1000, "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang_id);
        EXPECT_EQ(Util::GetLanguageCode(c.lang_id), c.code);
    }
}

TEST_F(UtilTest, CountryCodeFollowsTheDeviceLanguage) {
    const struct {
        L device;
        const char* country;
    } cases[] = {
        {L::English, "us"},
        {L::Spanish, "us"},
        {L::Unknown, "us"},
        {L::Italian, "us"},
        {L::Chinese, "cn"},
        {L::ChineseSimplified, "cn"},
        {L::ChineseTraditional, "cn"},
        {L::French, "fr"},
        {L::German, "de"},
        {L::Japanese, "jp"},
        {L::Korean, "kr"},
        {L::Russian, "ru"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Util::LanguageName(static_cast<int>(c.device)));
        Application::OverrideSystemLanguage(c.device);
        EXPECT_EQ(Util::GetCountryCode(), c.country);
    }
}

TEST_F(UtilTest, ValidLanguageIsJapaneseOrEnglishAndLogsTheDeviceLanguage) {
    const struct {
        L device;
        int id;
        const char* logged;
    } cases[] = {
        {L::Japanese, 22, "Japanese"},
        {L::English, 10, "English"},
        {L::Spanish, 10, "Spanish"},
        {L::ChineseTraditional, 10, "ChineseTraditional"},
        {L::Unknown, 10, "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        Application::OverrideSystemLanguage(c.device);
        // Drops earlier lines, so the comparison below sees only what this call logs.
        Debug::TakeLines();
        EXPECT_EQ(Util::GetValidLanguageID(), c.id);
        // The log names the real device language even where the id falls back: Spanish returns 10
        // but logs "Spanish".
        EXPECT_EQ(Debug::TakeLines(), std::vector<std::string>{c.logged});
    }
}

TEST_F(UtilTest, LanguageNamesCoverTheNumbering) {
    EXPECT_EQ(Util::LanguageName(0), "Afrikaans");
    EXPECT_EQ(Util::LanguageName(static_cast<int>(L::Vietnamese)), "Vietnamese");
    // Numbers on either side of the numbering must read as "Unknown".
    EXPECT_EQ(Util::LanguageName(-1), "Unknown");
    EXPECT_EQ(Util::LanguageName(43), "Unknown");
}

}  // namespace
}  // namespace vemra
