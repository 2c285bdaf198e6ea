#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/game.h"
#include "core/user_profile.h"
#include "engine/store.h"

namespace vemra {
namespace {

TEST(StoreProgressTest, WritesOnlyAGameThatMayBeSaved) {
    KeyValueStore::OpenInMemory();
    UserProfile::ResetInstance();
    UserProfile& p = UserProfile::Instance();
    const std::string key = UserProfile::StatusKey(0);

    p.GetUserStatus().step_count = 0;
    p.GetUserStatus().current_stage_id = 5;
    EXPECT_FALSE(StoreProgress());
    EXPECT_FALSE(KeyValueStore::Instance().HasKey(key));
    EXPECT_EQ(p.GetUserStatus().current_stage_id, 5);  // left running as it is

    p.GetUserStatus().step_count = 3;
    p.is_disable_save = true;
    EXPECT_FALSE(StoreProgress());
    EXPECT_FALSE(KeyValueStore::Instance().HasKey(key));
    EXPECT_EQ(p.GetUserStatus().step_count, 3);

    p.is_disable_save = false;
    EXPECT_TRUE(StoreProgress());
    UserStatus stored = UserProfile::DecodeUserStatus(KeyValueStore::Instance().GetString(key));
    EXPECT_EQ(stored.step_count, 3);
    EXPECT_EQ(stored.current_stage_id, 5);
}

// Closing the window or going to the background with a store that cannot take the
// save: reported as not written, the game stays as it is, and the HUD will say so.
TEST(StoreProgressTest, ASaveTheStoreRefusesIsNotReportedAsWritten) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "vemra-progress-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const fs::path path = fs::path(dir) / "store.db";
    fs::create_directories(path);  // a folder where the file belongs
    KeyValueStore::Open(path);
    UserProfile::ResetInstance();
    UserProfile& p = UserProfile::Instance();
    p.GetUserStatus().step_count = 8;
    EXPECT_FALSE(StoreProgress());
    EXPECT_EQ(p.GetUserStatus().step_count, 8);
    EXPECT_EQ(p.TakeSaveNotice(), SaveNotice::CannotSaveNow);
    EXPECT_FALSE(StoreProgress());
    EXPECT_EQ(p.TakeSaveNotice(), SaveNotice::None) << "told once";
    fs::remove_all(path);  // the folder goes: the next save lands
    EXPECT_TRUE(StoreProgress());
    KeyValueStore::OpenInMemory();
    KeyValueStore::Open(path);
    EXPECT_EQ(p.load_status(0).step_count, 8);
    KeyValueStore::OpenInMemory();
    UserProfile::ResetInstance();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vemra
