/*
 * Exercises how the player's profile is saved, loaded and configured, working through the profile
 * singleton and the key-value store behind it. A record goes from the profile's current status
 * through a text encoding into a store entry and back, and the tests look at both ends. Entry 0
 * holds the current save and entry n + 1 holds slot n, so a slot is checked under a number one
 * higher than its own. Most tests run on an in-memory store; two use a database file to cover
 * restarts, a full disk and a lock held by another connection. Where a restart is played out, the
 * store is reopened and the profile reset before anything is loaded.
 */
#include "core/user_profile.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/save_codec.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "tests/support/faulty_vfs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

namespace vemra {
namespace {

// The profile, store, inventory hooks, language override and log are shared by the whole process,
// so state is put right both before and after each test.
class UserProfileTest : public testing::Test {
protected:
    void SetUp() override {
        // Replacing the store comes first, so nothing the new profile does can reach entries left
        // by an earlier test.
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        UserStatus::ClearInventoryHooks();
        // The default language code follows the system language. Without a fixed one, the expected
        // codes would depend on the machine running the tests.
        Application::OverrideSystemLanguage(SystemLanguage::English);
        Debug::SetEcho(false);
        Debug::Clear();
    }
    void TearDown() override {
        // One test installs a hook that throws. Left in place, it would make saves fail in
        // whatever test runs next.
        UserStatus::ClearInventoryHooks();
        Application::ClearSystemLanguageOverride();
        UserProfile::ResetInstance();
        Debug::SetEcho(true);
    }

    static UserProfile& profile() { return UserProfile::Instance(); }
    static KeyValueStore& store() { return KeyValueStore::Instance(); }

    // Counts the log lines that begin with the prefix. rfind with position 0 can only match at the
    // very start, so a line that has the text further along is not counted.
    static int CountLines(std::string_view prefix) {
        int n = 0;
        for (const auto& l : Debug::Lines()) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    // Stores a record with the given step count as store entry n.
    static UserStatus StoreRecord(int n, int step) {
        UserStatus s;
        s.step_count = step;
        // The stage follows from the step, so records with different steps differ in a second
        // field too: step 12 gives stage 42.
        s.current_stage_id = 30 + step;
        // Writes straight to the store. The profile's own rules for refusing a save do not apply,
        // and its records in memory stay as they were until it loads.
        store().SetString(UserProfile::StatusKey(n), EncodeSaveText(s));
        return s;
    }
};

TEST_F(UserProfileTest, FreshInstallLoadsNewRecordsAndDeviceDefaults) {
    // SetUp runs once per test and not once per language, so each pass repeats the parts that
    // loading depends on. Japanese should give code 22, while English and French both end up at
    // 10.
    for (auto lang : {SystemLanguage::English, SystemLanguage::Japanese, SystemLanguage::French}) {
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        Debug::Clear();
        Application::OverrideSystemLanguage(lang);
        UserProfile& p = profile();
        p.InitialLoad();
        EXPECT_EQ(Debug::Lines().front(), "UserProfile.InitialLoad");
        EXPECT_EQ(CountLines("DEC ERROR: "), 3);  // three missing status keys
        EXPECT_EQ(p.GetUserStatus().step_count, 0);
        ASSERT_NE(p.GetUserStatus(0), nullptr);
        ASSERT_NE(p.GetUserStatus(1), nullptr);
        EXPECT_EQ(p.GetUserStatus(0)->step_count, 0);
        // A starting value of -1 tells a properly constructed record from one that was merely
        // filled with zeros.
        EXPECT_EQ(p.GetUserStatus(1)->pod_ride_girl, -1);
        // Only slots 0 and 1 exist. Any other index tried here gives null, whereas an existing
        // slot with nothing stored gives a new record.
        EXPECT_EQ(p.GetUserStatus(2), nullptr);
        EXPECT_EQ(p.GetUserStatus(3), nullptr);
        EXPECT_EQ(p.GetUserStatus(-1), nullptr);
        EXPECT_EQ(p.user_config.master_volume, 5);
        EXPECT_FLOAT_EQ(p.GetMasterVolumeReal(), 1.0f);
        EXPECT_EQ(p.user_config.language_code, lang == SystemLanguage::Japanese ? 22 : 10);
        EXPECT_EQ(p.GetLanguageCode(), lang == SystemLanguage::Japanese ? "ja" : "en");
        EXPECT_FALSE(p.isCleared());
        EXPECT_FALSE(store().HasKey("user_status_0"));  // loading writes nothing
    }
}

TEST_F(UserProfileTest, InitialLoadReadsStoredRecordsAndSettings) {
    // Entry 0 is the current save and entry 2 is slot 1. Entry 1 stays absent, so a single load
    // meets both stored and missing records.
    UserStatus current = StoreRecord(0, 12);
    UserStatus slot1 = StoreRecord(2, 4);
    store().SetInt("master_volume", 2);
    store().SetInt("language_code", 22);
    store().SetInt("ending_achievement_3", 1);
    profile().InitialLoad();
    EXPECT_EQ(profile().GetUserStatus(), current);
    EXPECT_EQ(*profile().GetUserStatus(1), slot1);
    EXPECT_EQ(profile().GetUserStatus(0)->step_count, 0);  // slot 0 missing: new record
    // The real volume is the level divided by the top level of 5: 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(profile().GetMasterVolumeReal(), 0.4f);
    EXPECT_EQ(profile().GetLanguageCode(), "ja");
    // The number in the key is the ending's constant, so key 3 is END_TYPE_C. One reached ending
    // is enough for isCleared.
    EXPECT_TRUE(profile().GetEndingAchievement(Config::END_TYPE_C));
    EXPECT_TRUE(profile().isCleared());
}

// A save refused by the rules still has an effect: the record in memory is replaced by the stored
// one. Each refused case therefore changes memory first, so that a reload can be told from leaving
// things alone.
TEST_F(UserProfileTest, SaveCurrentStatusSavesOnlyAGameInProgress) {
    UserStatus stored = StoreRecord(0, 7);
    // Step 0: nothing written, the stored current save comes back.
    profile().user_status.step_count = 0;
    // The stored record has stage 37, from step 7, so the comparison below fails if this 55
    // survives.
    profile().user_status.current_stage_id = 55;
    profile().SaveCurrentStatus();
    EXPECT_EQ(profile().GetUserStatus(), stored);
    // Saving disabled: the same.
    profile().user_status.step_count = 20;
    profile().is_disable_save = true;
    profile().SaveCurrentStatus();
    EXPECT_EQ(profile().GetUserStatus(), stored);
    // Memory was just reloaded from this entry, so the entry is also checked for the step 7 it
    // started with, which shows that 20 was never written.
    EXPECT_EQ(UserProfile::DecodeUserStatus(store().GetString("user_status_0")), stored);
    // Allowed: stored as the current save.
    profile().is_disable_save = false;
    profile().user_status.step_count = 21;
    profile().SaveCurrentStatus();
    EXPECT_EQ(UserProfile::DecodeUserStatus(store().GetString("user_status_0")).step_count, 21);
}

// With no entry to fall back on, the reload decodes a missing text and yields a new record, so
// stage 55 becomes 0.
TEST_F(UserProfileTest, SaveCurrentStatusAtStepZeroOnFreshInstallGivesNewRecord) {
    profile().user_status.step_count = 0;
    profile().user_status.current_stage_id = 55;
    profile().SaveCurrentStatus();
    EXPECT_FALSE(store().HasKey("user_status_0"));
    EXPECT_EQ(profile().GetUserStatus().current_stage_id, 0);
}

// A slot save obeys the same two conditions as the current save: a step count above zero and
// saving not disabled. InitialLoad is not called here, so a slot stays null until a save to it
// succeeds.
TEST_F(UserProfileTest, SaveUserStatusSlot) {
    profile().user_status.step_count = 0;
    profile().SaveUserStatusSlot(0);
    EXPECT_FALSE(store().HasKey("user_status_1"));
    EXPECT_EQ(profile().GetUserStatus(0), nullptr);

    profile().user_status.step_count = 9;
    profile().is_disable_save = true;
    profile().SaveUserStatusSlot(1);
    EXPECT_FALSE(store().HasKey("user_status_2"));

    profile().is_disable_save = false;
    profile().SaveUserStatusSlot(1);
    ASSERT_TRUE(store().HasKey("user_status_2"));
    ASSERT_NE(profile().GetUserStatus(1), nullptr);
    EXPECT_EQ(*profile().GetUserStatus(1), profile().GetUserStatus());
    profile().user_status.step_count = 10;  // the slot is a copy
    EXPECT_EQ(profile().GetUserStatus(1)->step_count, 9);
    // By the n + 1 rule slot 7 would land in entry 8. The missing key shows that the index is
    // refused before the store is touched.
    profile().SaveUserStatusSlot(7);  // no such slot: ignored
    EXPECT_FALSE(store().HasKey("user_status_8"));
}

// A store that cannot take writes (here a full disk from start-up) keeps its saves:
// they are read, every refused save says so, and nothing refused shows as saved.
TEST_F(UserProfileTest, AStoreThatCannotBeWrittenKeepsItsSavesAndEverySaveSaysWhetherItLanded) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the X characters in place, so the string must be writable, and afterwards
    // it holds the real directory name that the clean-up at the end needs.
    std::string pattern = (fs::temp_directory_path() / "vemra-profile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path path = fs::path(pattern) / "store.db";
    KeyValueStore::Open(path);
    // These three values are written while the disk still works: current save at step 40, slot 0
    // at step 12, volume 2. Everything after this is measured against them.
    StoreRecord(0, 40);
    StoreRecord(1, 12);
    store().SetInt("master_volume", 2);

    {
        // The faulty file system and its fault are in place before the store is opened, so the
        // opening itself already meets the full disk. The block sets how long it lives.
        store_faults::FaultyVfs vfs;
        vfs.fault = store_faults::Fault::FullDisk;
        KeyValueStore::Open(path);
        // Dropping the profile's memory means that whatever InitialLoad shows next can only have
        // come from the file.
        UserProfile::ResetInstance();
        profile().InitialLoad();
        EXPECT_EQ(profile().GetUserStatus().step_count, 40);
        ASSERT_NE(profile().GetUserStatus(0), nullptr);
        EXPECT_EQ(profile().GetUserStatus(0)->step_count, 12);
        EXPECT_EQ(profile().GetUserConfig().master_volume, 2);
        // Trouble with the store is told once per spell by loading and by saving settings, as
        // CannotSaveNow. A refused slot save or current save answers SaveFailed each time. A save
        // that lands ends the spell, after which the next failure gives CannotSaveNow again.
        EXPECT_EQ(profile().TakeSaveNotice(), SaveNotice::CannotSaveNow);
        profile().InitialLoad();  // back at the title: told once is enough
        EXPECT_EQ(profile().TakeSaveNotice(), SaveNotice::None);

        profile().user_status.step_count = 41;
        EXPECT_FALSE(profile().SaveUserStatusSlot(0));
        // The copy in memory may change only after the write has landed. Otherwise the slot would
        // show step 41 while the store still holds 12.
        EXPECT_EQ(profile().GetUserStatus(0)->step_count, 12) << "the slot shows what it holds";
        EXPECT_EQ(profile().TakeSaveNotice(), SaveNotice::SaveFailed);
        EXPECT_FALSE(profile().SaveCurrentStatus());
        // This differs from a save refused by the rules, which reloads the stored record. Doing
        // that here would throw the player back from step 41 to 40.
        EXPECT_EQ(profile().GetUserStatus().step_count, 41) << "the game stays in memory";
        EXPECT_EQ(profile().TakeSaveNotice(), SaveNotice::SaveFailed);
        profile().GetUserConfig().master_volume = 4;
        EXPECT_FALSE(profile().save_config());
        EXPECT_EQ(profile().TakeSaveNotice(), SaveNotice::None) << "already told";
        EXPECT_EQ(UserProfile::DecodeUserStatus(store().GetString("user_status_1")).step_count, 12);

        // Room again: the next save lands, and a new spell of trouble is told again.
        vfs.fault = store_faults::Fault::None;
        // Memory still holds step 41 from the failed attempts, so this save needs no new input to
        // write it.
        EXPECT_TRUE(profile().SaveUserStatusSlot(0));
        EXPECT_EQ(profile().GetUserStatus(0)->step_count, 41);
        EXPECT_EQ(profile().TakeSaveNotice(), SaveNotice::None);
        vfs.fault = store_faults::Fault::FullDisk;
        EXPECT_FALSE(profile().save_config());
        EXPECT_EQ(profile().TakeSaveNotice(), SaveNotice::CannotSaveNow);
        KeyValueStore::OpenInMemory();  // no connection may outlive its file system
    }
    // Reopened on the ordinary file system, the file shows what really landed: slot 0 has 41 from
    // the one successful save, the current save is still 40, and the volume is still 2 because
    // both attempts to save settings failed.
    KeyValueStore::Open(path);
    EXPECT_EQ(UserProfile::DecodeUserStatus(store().GetString("user_status_1")).step_count, 41);
    EXPECT_EQ(UserProfile::DecodeUserStatus(store().GetString("user_status_0")).step_count, 40);
    EXPECT_EQ(store().GetInt("master_volume"), 2);

    // Another running copy holds the store: this run is told it will not be saved.
    sqlite3* holder = nullptr;
    // The test's own connection to the file is given up first, so that it cannot stand in the way
    // of the lock taken next.
    KeyValueStore::OpenInMemory();
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // The transaction is left open, so the lock lasts until the holder is closed. Exclusive
    // locking mode shuts out readers as well as writers, even with a write-ahead log, where BEGIN
    // EXCLUSIVE alone would let readers in. The DELETE names a key this test never stores, so no
    // entry changes.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           " DELETE FROM kv WHERE key = 'nothing'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    KeyValueStore::Open(path);
    UserProfile::ResetInstance();
    profile().InitialLoad();
    // A store locked from the start gives its own notice, distinct from the full disk's
    // CannotSaveNow. An explicit save afterwards still answers SaveFailed.
    EXPECT_EQ(profile().TakeSaveNotice(), SaveNotice::RunNotSaved);
    profile().user_status.step_count = 3;
    EXPECT_FALSE(profile().SaveUserStatusSlot(1));
    EXPECT_EQ(profile().TakeSaveNotice(), SaveNotice::SaveFailed);
    // Closing rolls back the open transaction. Both connections must be gone before the directory
    // is removed.
    sqlite3_close(holder);
    KeyValueStore::OpenInMemory();
    fs::remove_all(pattern);
}

TEST_F(UserProfileTest, PreSaveCopiesTheInventoryIntoTheSave) {
    // The first hook reads the inventory; the second, which gives items back, is null because
    // saving does not need it. The zeros must stay in place, since a position in the array is a
    // slot number.
    UserStatus::SetInventoryHooks([] { return std::array<int, 4>{3, 0, 9, 0}; }, nullptr);
    profile().user_status.step_count = 2;
    profile().SaveCurrentStatus();
    UserStatus stored = UserProfile::DecodeUserStatus(store().GetString("user_status_0"));
    EXPECT_EQ(stored.slot_item_info, (std::array<int32_t, 4>{3, 0, 9, 0}));
}

TEST_F(UserProfileTest, EncodingFailureAbandonsTheSave) {
    // The hook runs while the record is being prepared, so its exception surfaces inside each kind
    // of save. Each one has to catch it, log it and leave both the store and the lists as they
    // were.
    UserStatus::SetInventoryHooks(
        []() -> std::array<int, 4> { throw std::runtime_error("inventory gone"); }, nullptr);
    profile().user_status.step_count = 2;
    profile().SaveCurrentStatus();
    profile().QuickSave();
    profile().SaveUserStatusSlot(0);
    EXPECT_FALSE(store().HasKey("user_status_0"));
    EXPECT_FALSE(store().HasKey("user_status_1"));
    // An entry may join the quick-save list only once its preparation has succeeded.
    EXPECT_TRUE(profile().list_quick_status.empty());
    EXPECT_EQ(profile().GetUserStatus(0), nullptr);
    EXPECT_EQ(CountLines("ENC ERROR: inventory gone"), 3);
    // Here the failure comes back as an empty string. The call follows the count of three, so a
    // line it logs itself does not disturb that count.
    EXPECT_EQ(profile().CreateSaveData(), "");
}

// The quick-save list holds at most 11 entries and drops the oldest. After 15 saves it runs from
// step 5 to step 15, which puts the front QUICK_SAVE_STEP, or 10, behind the back.
TEST_F(UserProfileTest, QuickSaveRing) {
    UserProfile& p = profile();
    p.InitParam();
    for (int step = 1; step <= 15; ++step) {
        p.user_status.step_count = step;
        p.QuickSave();
        ASSERT_LE(p.list_quick_status.size(), 11u);
        EXPECT_EQ(p.IsReadyQuickLoad(), step >= 10) << step;
    }
    EXPECT_EQ(p.list_quick_status.size(), 11u);
    EXPECT_EQ(p.list_quick_status.front().step_count, 15 - Config::QUICK_SAVE_STEP);
    EXPECT_EQ(p.list_quick_status.back().step_count, 15);
    p.user_status.step_count = 99;  // entries are copies
    EXPECT_EQ(p.list_quick_status.back().step_count, 15);

    p.is_disable_save = true;
    p.QuickSave();
    EXPECT_EQ(p.list_quick_status.back().step_count, 15);
    // Disabling saves also blocks quick loading, however many entries the list holds.
    EXPECT_FALSE(p.IsReadyQuickLoad());
    p.QuickLoad();  // disabled: nothing happens even with 11 entries
    EXPECT_EQ(p.user_status.step_count, 99);

    p.InitParam();
    EXPECT_TRUE(p.list_quick_status.empty());
    EXPECT_FALSE(p.is_disable_save);
    // InitParam logs one such line per call, and this test calls it twice.
    EXPECT_EQ(CountLines("Initialized Profile"), 2);
}

TEST_F(UserProfileTest, ReadyAtTenEntriesNotNine) {
    UserProfile& p = profile();
    // No step count is set here, so readiness must come from the number of entries and not from
    // how far the game has got.
    for (int i = 0; i < 9; ++i) p.QuickSave();
    EXPECT_FALSE(p.IsReadyQuickLoad());
    p.QuickSave();
    EXPECT_TRUE(p.IsReadyQuickLoad());
    p.DeleteQuickSave();
    EXPECT_FALSE(p.IsReadyQuickLoad());
}

TEST_F(UserProfileTest, QuickLoadAndSlotLoadSwitchToTheMainScene) {
    // Both loads end in a scene change by id, so an engine and the two registered scenes must
    // exist first. The scenes can be empty because only the active index is read.
    Engine engine;
    SceneManager::Register(Config::TITLE_SCENE_ID, "title", [](Scene&) {});
    SceneManager::Register(Config::MAIN_SCENE_ID, "main", [](Scene&) {});
    engine.LoadSceneNow(Config::TITLE_SCENE_ID);
    UserProfile& p = profile();
    for (int step = 1; step <= 11; ++step) {
        p.user_status.step_count = step;
        p.QuickSave();
    }
    // Eleven entries hold steps 1 to 11, and the oldest is the one restored: from step 11 back to
    // step 1.
    p.QuickLoad();
    EXPECT_EQ(p.user_status.step_count, 1);
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), Config::MAIN_SCENE_ID);

    // Going back to the title keeps the second check from passing on the main scene that the quick
    // load left active.
    engine.LoadSceneNow(Config::TITLE_SCENE_ID);
    // The record is put into the store behind the profile's back, so the slot load has to read it
    // from there.
    UserStatus slot = StoreRecord(2, 33);
    p.LoadUserStatusSlot(1);
    EXPECT_EQ(p.GetUserStatus(), slot);
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), Config::MAIN_SCENE_ID);
}

TEST_F(UserProfileTest, SettingsRoundTripThroughTheStore) {
    UserProfile& p = profile();
    p.user_config.master_volume = 3;
    p.SetLanguageCode(22);
    p.SetEndingAchievement(Config::END_TYPE_E, true);
    // The first and last flags are set, so a string that is one short or shifted by one shows up
    // at either end.
    p.user_config.tips_mask_cleared[0] = true;
    p.user_config.tips_mask_cleared[99] = true;
    p.save_config();
    EXPECT_EQ(store().GetInt("ending_achievement_0"), 1);
    // The default of -1 tells a stored 0 from a missing key: endings not yet reached are written
    // as well.
    EXPECT_EQ(store().GetInt("ending_achievement_4", -1), 0);
    std::string tips = store().GetString("tips_mask_cleared");
    ASSERT_EQ(tips.size(), 100u);
    EXPECT_EQ(tips.front(), '1');
    EXPECT_EQ(tips.back(), '1');
    EXPECT_EQ(tips.substr(1, 98), std::string(98, '0'));

    // A new profile knows nothing of the values set above, so all that follows comes from the
    // store.
    UserProfile::ResetInstance();
    profile().load_config();
    const UserConfig& c = profile().user_config;
    EXPECT_EQ(c.master_volume, 3);
    EXPECT_EQ(c.language_code, 22);
    EXPECT_TRUE(profile().GetEndingAchievement(Config::END_TYPE_E));
    EXPECT_TRUE(profile().isCleared());  // ending E alone counts
    EXPECT_TRUE(c.tips_mask_cleared[0] && c.tips_mask_cleared[99] && !c.tips_mask_cleared[50]);
}

TEST_F(UserProfileTest, ShortOrOddStoredSettings) {
    // The string is read one character per flag, and only '1' sets one. The 'x' and the space
    // count as unset but keep their places, so flags 0, 3 and 5 are set, and the 94 flags with no
    // character stay unset.
    store().SetString("tips_mask_cleared", "10x1 1");
    store().SetInt("ending_achievement_1", 2);  // only 1 means reached
    store().SetInt("master_volume", 9);         // out of range: clamped
    profile().load_config();
    const auto& t = profile().user_config.tips_mask_cleared;
    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i], i == 0 || i == 3 || i == 5) << i;
    EXPECT_FALSE(profile().GetEndingAchievement(Config::END_TYPE_A));
    EXPECT_EQ(profile().user_config.master_volume, 5);
    store().SetInt("master_volume", -3);
    profile().load_config();
    EXPECT_EQ(profile().user_config.master_volume, 0);
}

TEST_F(UserProfileTest, LanguageCodeAndEndingStage) {
    // Only 22 means Japanese. Every other code tried falls back to English, including its
    // neighbour 23 and its negative.
    const std::pair<int, const char*> codes[] = {
        {22, "ja"}, {10, "en"}, {0, "en"}, {23, "en"}, {-22, "en"}};
    for (const auto& [code, want] : codes) {
        profile().SetLanguageCode(code);
        EXPECT_EQ(profile().GetLanguageCode(), want) << code;
    }
    // Ending stages run from 100 to 110, both ends included.
    const std::pair<int, bool> stages[] = {{99, false}, {100, true}, {110, true}, {111, false}};
    for (const auto& [id, want] : stages) EXPECT_EQ(profile().IsEndingStage(id), want) << id;
    // An id of -1, which is also what leaving out the argument amounts to, stands for the current
    // stage.
    profile().user_status.current_stage_id = 105;
    EXPECT_TRUE(profile().IsEndingStage(-1));
    EXPECT_TRUE(profile().IsEndingStage());
    EXPECT_FALSE(profile().GetEndingAchievement(5));
    profile().SetEndingAchievement(-1, true);  // ignored
    EXPECT_FALSE(profile().isCleared());
}

TEST_F(UserProfileTest, ResetAndDecodeFailuresGiveNewRecords) {
    profile().user_status.step_count = 40;
    profile().reset();
    EXPECT_EQ(profile().user_status.step_count, 0);
    UserStatus s = UserProfile::DecodeUserStatus("");
    EXPECT_EQ(s.step_count, 0);
    EXPECT_EQ(s.telepod_marker_7f, 6);
    // Taking the lines also empties the log, so the count at the end sees only the second failure.
    // The single line here also shows that reset logged no decode error.
    auto lines = Debug::TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("DEC ERROR: ", 0), 0u);
    // Text that is present but unreadable ends the same way as missing text: one logged error and
    // a new record.
    store().SetString("user_status_0", "not a save");
    profile().user_status.step_count = 40;
    profile().load_current();
    EXPECT_EQ(profile().user_status.step_count, 0);
    EXPECT_EQ(CountLines("DEC ERROR: "), 1);
}

TEST_F(UserProfileTest, CaptionsAndTextSizeSurviveARestartAndOldSettingsReadAsDefaults) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time apart. The file is still removed first, since an
    // id can come round again and find an old file.
    const fs::path file = fs::temp_directory_path() / ("vemra_settings_" + std::to_string(getpid()) + ".db");
    fs::remove(file);
    // Settings written before captions and text size existed: only the old keys.
    KeyValueStore::Open(file);
    store().SetInt("master_volume", 3);
    store().SetInt("language_code", 22);
    store().SetInt("ending_achievement_2", 1);
    store().SetString("tips_mask_cleared", "01");
    KeyValueStore::OpenInMemory();

    KeyValueStore::Open(file);
    UserProfile::ResetInstance();
    profile().InitialLoad();
    // A reference into the profile, so the changes made through it below are what save_config
    // writes.
    UserConfig& c = profile().GetUserConfig();
    EXPECT_FALSE(c.captions);
    EXPECT_EQ(c.text_size, 0);
    EXPECT_EQ(c.master_volume, 3);
    EXPECT_EQ(c.language_code, 22);
    EXPECT_TRUE(c.ending_achievement[2]);
    EXPECT_TRUE(c.tips_mask_cleared[1]);

    c.captions = true;
    // The largest size is the one that a limit set too low on loading would alter.
    c.text_size = UserConfig::TEXT_SIZE_COUNT - 1;
    ASSERT_TRUE(profile().save_config());
    KeyValueStore::OpenInMemory();  // the process ends

    KeyValueStore::Open(file);
    UserProfile::ResetInstance();
    profile().InitialLoad();
    const UserConfig& back = profile().GetUserConfig();
    EXPECT_TRUE(back.captions);
    EXPECT_EQ(back.text_size, UserConfig::TEXT_SIZE_COUNT - 1);
    EXPECT_EQ(back.master_volume, 3);
    EXPECT_EQ(back.language_code, 22);
    EXPECT_TRUE(back.ending_achievement[2]);
    EXPECT_TRUE(back.tips_mask_cleared[1]);
    // The file is closed before it is removed. The two extra files are ones SQLite may leave
    // beside a database with a write-ahead log; removing one that is not there is no error.
    KeyValueStore::OpenInMemory();
    fs::remove(file);
    fs::remove(fs::path(file.string() + "-wal"));
    fs::remove(fs::path(file.string() + "-shm"));

    // Stored values no menu can give read as the nearest ones it can.
    const struct {
        int captions, text_size;
        bool want_captions;
        int want_size;
    } damaged[] = {{2, 9, false, UserConfig::TEXT_SIZE_COUNT - 1}, {-1, -4, false, 0}, {1, 1, true, 1}};
    for (const auto& d : damaged) {
        store().SetInt("captions", d.captions);
        store().SetInt("text_size", d.text_size);
        profile().load_config();
        EXPECT_EQ(profile().GetUserConfig().captions, d.want_captions) << d.captions;
        EXPECT_EQ(profile().GetUserConfig().text_size, d.want_size) << d.text_size;
    }
}

TEST(UserConfig, SettingsCopyAndEquals) {
    UserConfig c;
    c.master_volume = 2;
    c.language_code = 22;
    c.ending_achievement[1] = true;
    c.tips_mask_cleared[7] = true;
    // A plain copy keeps the progress flags, while SettingsCopy below leaves them unset and takes
    // only what the menu edits.
    UserConfig full = c;
    EXPECT_TRUE(full.ending_achievement[1] && full.tips_mask_cleared[7]);
    UserConfig menu = UserConfig::SettingsCopy(c);
    EXPECT_EQ(menu.master_volume, 2);
    EXPECT_EQ(menu.language_code, 22);
    EXPECT_FALSE(menu.ending_achievement[1]);
    EXPECT_FALSE(menu.tips_mask_cleared[7]);
    EXPECT_TRUE(menu.Equals(c));  // flags are not compared
    menu.master_volume = 3;
    EXPECT_FALSE(menu.Equals(c));
    // The volume is put back first, so that the language alone accounts for the next difference.
    menu.master_volume = 2;
    menu.language_code = 10;
    EXPECT_FALSE(menu.Equals(c));
    // The menu's newer settings count as changes too, and its copy carries them.
    c.captions = true;
    c.text_size = 2;
    menu = UserConfig::SettingsCopy(c);
    EXPECT_TRUE(menu.captions);
    EXPECT_EQ(menu.text_size, 2);
    EXPECT_TRUE(menu.Equals(c));
    menu.captions = false;
    EXPECT_FALSE(menu.Equals(c));
    menu.captions = true;
    menu.text_size = 0;
    EXPECT_FALSE(menu.Equals(c));
}

}  // namespace
}  // namespace vemra
