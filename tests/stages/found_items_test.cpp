// Items picked up where they lie, carried to the room whose rule wants them and
// used there, through taps only: a placement is worth nothing if what the player
// finds is not what the lock, the pond or the doll takes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

// Follows items from the place where they lie to the place where they are used, one table row per
// pairing. Each row starts from a fresh record and an empty inventory, picks the item up through
// its window, enters the other room, selects the item and taps the target. The record then tells
// whether the room's rule accepted it.
class FoundItemsTest : public RoomTest {
protected:
    void Fresh() {
        // Also brings back items that earlier rows used up, which is why the ledge key can serve
        // in two rows.
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        inventory->AllDeleteItems();
    }
    void Select(int item_id) {
        // Searches all slots, since the test does not fix where an item lands.
        for (int slot = 0; slot < InventoryController::SLOT_COUNT; ++slot)
            if (inventory->GetSlotItem()[static_cast<std::size_t>(slot)] == item_id) inventory->SelectItem(slot, true);
    }
};

TEST_F(FoundItemsTest, EachFoundItemDoesItsWorkWhereItIsWanted) {
    struct Case {
        const char* what;
        int item;
        int found_in;
        const char* found_at;
        int used_in;
        const char* used_on;
        // Puts the record into the state the row needs. It may be empty, and calling an empty
        // std::function throws, so it is tested first.
        std::function<void(UserStatus&)> before;
        std::function<bool(const UserStatus&)> done;
    };
    const Case cases[] = {
        {"detergent on the pond", Item::DETERGENT, 43, "base/detergent", 4, "base/pond_tainted",
         [](UserStatus& s) { s.detergent_box_open = true; }, [](const UserStatus& s) { return s.ground_purified; }},
        {"gold crown on the press base", Item::GOLD_FILLING, 42, "base/gold_crown", 54, "base/press_base", nullptr,
         [](const UserStatus& s) { return s.set_press_base == Config::PRESS_BASE_GOLD; }},
        {"tray's inhalants on Kanamori", Item::INHALANT_1, 42, "base/inhalants", 9, "base/doll_1",
         [](UserStatus& s) { s.kanamori_index = 1; }, [](const UserStatus& s) { return s.is_kanamori_awake; }},
        {"spare inhalants on Kanamori", Item::INHALANT_2, 62, "base/inhalants", 9, "base/doll_2",
         [](UserStatus& s) { s.kanamori_index = 2; }, [](const UserStatus& s) { return s.is_kanamori_awake; }},
        {"ledge key in the 6F ladder lock", Item::AGATSUMA_KEY_3, 24, "base/key", 51, "base/keyhole", nullptr,
         [](const UserStatus& s) { return s.remove_ladder_lock; }},
        {"ledge key in the dental belt", Item::AGATSUMA_KEY_3, 24, "base/key", 42, "base/belt/keyhole", nullptr,
         [](const UserStatus& s) { return s.release_dental_chair; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Runs before the room is entered, so that the room is built from the prepared record.
        if (c.before) c.before(status());
        Enter(c.found_in);
        Tap(c.found_at);
        Press(Window("ItemInfo"), "OnClickYes");
        ASSERT_TRUE(Holds(c.item));
        Enter(c.used_in);
        // Must still be false here, so that the change seen after the tap comes from the tap.
        EXPECT_FALSE(c.done(status()));
        Select(c.item);
        Tap(c.used_on);
        EXPECT_TRUE(c.done(status()));
        EXPECT_EQ(status().item_status[c.item], 2);
    }
}

}  // namespace
}  // namespace vemra
