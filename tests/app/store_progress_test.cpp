#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vemra
