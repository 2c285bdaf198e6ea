/*
 * Checks the save record apart from any profile or store: its starting values, the table that
 * reaches its fields by name, its item and girl queries, and the hooks that tie it to the
 * inventory. The hooks carry data both ways, from the record into the inventory after a load and
 * back before a save. A last test covers a few item and ending constants.
 */
#include "core/user_status.h"

#include <gtest/gtest.h>

#include <set>

#include "core/config.h"

namespace vemra {
namespace {

TEST(UserStatus, NewRecordInitialValues) {
    UserStatus s;
    EXPECT_EQ(s.step_count, 0);
    EXPECT_EQ(s.pod_ride_girl, -1);
    EXPECT_EQ(s.red_battery_dir, -1);
    EXPECT_EQ(s.telepod_marker_7f, 6);
    EXPECT_TRUE(s.set_east_chaincutter);
    EXPECT_TRUE(s.central_main_power);
    EXPECT_EQ(s.lock_bar_pos, (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_EQ(s.doll_pos_onchair, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(s.body_blood_level, Config::BODY_INITIAL_BLOOD);
    EXPECT_EQ(s.acid_pool_drain_level, Config::DRAIN_LEVEL_MAX);
    EXPECT_EQ(s.blackout_on_solarpanel, Config::BLACKOUT_PANEL_OLD);
    EXPECT_EQ(s.ball_item_pos, Config::BALL_POS_HAKO);
    std::set<int> seen;
    // Each new record picks this index at random. With 300 records, missing one of the three
    // values is next to impossible, and the set comparison also rules out any fourth.
    for (int i = 0; i < 300; ++i) seen.insert(UserStatus().kanamori_index);
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(UserStatus, FieldTableCoversEveryMemberOnce) {
    auto fields = UserStatus::Fields();
    // Adding a field to the table means raising this count.
    ASSERT_EQ(fields.size(), 75u);
    std::set<std::string_view> names;
    UserStatus s;
    std::set<const void*> storage;
    for (const auto& f : fields) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        // The lookup must return the table's own entry, not a copy, so the addresses are compared.
        EXPECT_EQ(UserStatus::FindField(f.name), &f);
        // The address of a field's first element identifies its storage. Two entries with the same
        // address would save one member twice and leave another out.
        const void* p = f.type == UserStatus::FieldType::Int32
                            ? static_cast<const void*>(f.Ints(s).data())
                            : static_cast<const void*>(f.Bools(s).data());
        EXPECT_TRUE(storage.insert(p).second) << f.name << " shares storage";
    }
    EXPECT_EQ(UserStatus::FindField("no_such_field"), nullptr);
}

TEST(UserStatus, ItemsAndGirls) {
    UserStatus s;
    // Status 2 still counts as taken, so the query is not a test for exactly 1.
    const std::pair<int, bool> statuses[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& [val, taken] : statuses) {
        s.SetItemStatus(Item::BALL, val);
        EXPECT_EQ(s.IsAcquisitionItem(Item::BALL), taken) << val;
    }
    s.SetItemStatus(Item::MAX_ITEM, 1);  // out of the table: ignored
    s.SetItemStatus(-1, 1);
    EXPECT_FALSE(s.IsAcquisitionItem(Item::MAX_ITEM));
    EXPECT_FALSE(s.IsAcquisitionItem(-1));

    s.girl_rescued[Girl::KAKO] = true;
    s.girl_rescued[Girl::LADY] = true;
    s.girl_dead[Girl::TANAKA] = true;
    EXPECT_EQ(s.GetRescueCount(), 2);
    // A girl is active while she is neither rescued nor dead; an index past the last girl is never
    // active.
    EXPECT_FALSE(s.IsGirlActive(Girl::KAKO));
    EXPECT_FALSE(s.IsGirlActive(Girl::TANAKA));
    EXPECT_TRUE(s.IsGirlActive(Girl::YAGAMI));
    EXPECT_FALSE(s.IsGirlActive(Girl::MAX_GIRL_COUNT));
}

TEST(UserStatus, InventoryHooks) {
    UserStatus s;
    s.slot_item_info = {0, 5, 0, 7};
    s.SetRecoverItemSlot();  // no inventory yet: nothing happens
    s.PreSaveProcess();
    EXPECT_EQ(s.slot_item_info, (std::array<int32_t, 4>{0, 5, 0, 7}));

    std::array<int, 4> inventory{};
    // Both hooks refer to a local array, and this suite has no fixture to tidy up, so they must be
    // cleared before the test returns.
    UserStatus::SetInventoryHooks([&] { return inventory; },
                                  [&](int id) {  // fills the first empty slot
                                      for (int& slot : inventory)
                                          if (slot == 0) {
                                              slot = id;
                                              return;
                                          }
                                  });
    s.SetRecoverItemSlot();
    // Empty slots are skipped when items are given back, so {0, 5, 0, 7} closes up to {5, 7, 0,
    // 0}. Saving copies position by position, so the gap before 12 survives.
    EXPECT_EQ(inventory, (std::array<int, 4>{5, 7, 0, 0}));
    inventory[3] = 12;
    s.PreSaveProcess();
    EXPECT_EQ(s.slot_item_info, (std::array<int32_t, 4>{5, 7, 0, 12}));
    UserStatus::ClearInventoryHooks();
}

TEST(Config, ItemPredicatesAndEndTypes) {
    // Running through every id also shows that the predicates reject all the others.
    for (int id = 0; id < Item::MAX_ITEM; ++id) {
        EXPECT_EQ(Item::IsAgatsumaKey(id), id == 14 || id == 15 || id == 16) << id;
        EXPECT_EQ(Item::IsGoldenKey(id), id == 19 || id == 20 || id == 24) << id;
    }
    EXPECT_EQ(Config::END_TYPE_E, 0);
    EXPECT_EQ(Config::PrivacyPolicyUrl("example.org"), "https://example.org/privacy/");
}

}  // namespace
}  // namespace vemra
