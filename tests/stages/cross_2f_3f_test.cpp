// The two puzzles that cross the second and third floors, played by walking
// between the rooms: the flower pot pushed off the 2F terrace starts the plant,
// whose ivy shows on 1F, 2F and 3F as it grows with the steps; the tub put on the
// 2F plate catches the blood the 3F syringe draws from Agatsuma, who bleeds with
// every step while she stays bound.
#include <gtest/gtest.h>

#include <string>

#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

class AcrossFloorsTest : public RoomTest {
protected:
    // One stage change through an arrow; false unless it arrived.
    bool Walk(std::string_view arrow, int to) {
        Tap(arrow);
        Wait(0.4f);
        return status().current_stage_id == to;
    }
    // Back and forth between the terrace and the east stairs until the plant has
    // the growth asked for, ending on the terrace (every change is one step; a
    // growth of the other parity takes one step spent elsewhere, as a 5F lock bar
    // would, before coming back).
    void GrowOnTheTerraceTo(int growth) {
        ASSERT_EQ(status().current_stage_id, 14);
        if ((growth - status().plant_glow_step) % 2 != 0) {
            gc->ProceedStep();
            Enter(14);
        }
        while (status().plant_glow_step < growth) {
            ASSERT_TRUE(Walk("arrows/way/right", 10));
            ASSERT_TRUE(Walk("arrows/way/left", 14));
        }
    }
    // From the blood plate up the 3F stairs (the shaft at height 0) into the
    // syringe room, and back: two steps each way.
    bool UpToTheSyringe() { return Walk("base/up_stairs/way/up", 21) && Walk("arrows/way/left", 23); }
    bool DownToThePlate() { return Walk("arrows/way/right", 21) && Walk("arrows/stairs_0/down", 12); }
    // The backyard's ivy, entered directly.
    void LookInTheBackyard(bool young, bool grown, bool purified) {
        Enter(4);
        EXPECT_EQ(Shown("base/flower_pot/ivy_young"), young);
        EXPECT_EQ(Shown("base/flower_pot/ivy_grown"), grown);
        EXPECT_EQ(Shown("base/flower_pot/ivy_purified"), purified);
    }
};

// ---- the plant ----

TEST_F(AcrossFloorsTest, ThePotThatFellGrowsIvyOnEveryFloorAtItsThresholds) {
    status().step_count = 1;
    Enter(14);
    Tap("base/pot_spot/flower_pot");
    ASSERT_TRUE(status().flower_pot_fell);
    EXPECT_EQ(status().plant_glow_step, 0);
    Wait(1);

    struct Stage {
        int growth;
        const char* terrace_ivy;  // nullptr: none
        bool terrace_ways;
        bool backyard_grown;
        bool third_floor_ivy;
    };
    for (const Stage st : {Stage{8, nullptr, false, false, false}, Stage{9, "base/ivy_low", true, true, false},
                           Stage{24, "base/ivy_low", true, true, false}, Stage{25, "base/ivy_high", true, true, true}}) {
        SCOPED_TRACE(st.growth);
        GrowOnTheTerraceTo(st.growth);
        ASSERT_EQ(status().plant_glow_step, st.growth);
        for (const char* ivy : {"base/ivy_low", "base/ivy_high", "base/wither_low", "base/wither_high"})
            EXPECT_EQ(Shown(ivy), st.terrace_ivy && std::string(ivy) == st.terrace_ivy) << ivy;
        EXPECT_EQ(Shown("arrows/way/up"), st.terrace_ways);
        EXPECT_EQ(Shown("arrows/way/down"), st.terrace_ways);

        // Each room shows it on entry; looking costs steps, so the record is put back.
        const UserStatus before = status();
        LookInTheBackyard(!st.backyard_grown, st.backyard_grown, false);
        EXPECT_EQ(Comp<ArrowController>("arrows/way")->enable_button_up, st.backyard_grown);
        Enter(24);
        EXPECT_EQ(Shown("base/ivy_grown"), st.third_floor_ivy);
        EXPECT_FALSE(Shown("base/ivy_withered"));
        Enter(22);
        EXPECT_EQ(Shown("base/ivy_reaching"), st.third_floor_ivy);
        EXPECT_FALSE(Shown("base/ivy_over"));
        EXPECT_TRUE(Shown("base/lady_head"));
        status() = before;
        Enter(14);
    }

    // The ivy is the way: down it to the backyard, up again, and on up to 3F.
    ASSERT_TRUE(Walk("arrows/way/down", 4));
    ASSERT_TRUE(Walk("arrows/way/up", 14));
    ASSERT_TRUE(Walk("arrows/way/up", 24));
    EXPECT_TRUE(Shown("base/ivy_grown"));
    ASSERT_TRUE(Walk("arrows/way/left", 22));
    EXPECT_TRUE(Shown("base/ivy_reaching"));
    EXPECT_EQ(status().plant_glow_step, 29);
}

TEST_F(AcrossFloorsTest, FullGrownThePlantTakesTheLadyUnlessHerVaseWasBroken) {
    for (bool broken : {false, true}) {
        SCOPED_TRACE(broken);
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        inventory->AllDeleteItems();
        voices.clear();
        Enter(14);
        Tap("base/pot_spot/flower_pot");
        Wait(1);
        GrowOnTheTerraceTo(25);
        // Up the ivy to her room; the hammer (from a floor above) breaks the vase.
        ASSERT_TRUE(Walk("arrows/way/up", 24));
        ASSERT_TRUE(Walk("arrows/way/left", 22));
        if (broken) {
            Hold(Item::HAMMER);
            Tap("base/vase");
            ASSERT_TRUE(status().broken_vase);
        }
        // Away and back until the plant has done growing.
        while (status().plant_glow_step < Config::POT_FLOWER_GROW_LV3) {
            ASSERT_TRUE(Walk("arrows/way/right", 24));
            ASSERT_TRUE(Walk("arrows/way/left", 22));
        }
        EXPECT_EQ(status().girl_dead[Girl::LADY], !broken);
        EXPECT_EQ(voices.size(), broken ? 0u : 1u);
        EXPECT_EQ(Shown("base/ivy_over"), !broken);
        EXPECT_EQ(Shown("base/ivy_reaching"), broken);
        EXPECT_FALSE(Shown("base/lady_head"));
        EXPECT_EQ(Shown("base/lady_evacuation"), broken);
        ASSERT_TRUE(Walk("arrows/way/right", 24));
        ASSERT_TRUE(Walk("arrows/way/left", 22));
        EXPECT_EQ(status().plant_glow_step, Config::POT_FLOWER_GROW_LV3);
    }
}

TEST_F(AcrossFloorsTest, ACleanedPondWithersTheIvyAboveIt) {
    status().flower_pot_fell = true;
    status().plant_glow_step = 30;
    Enter(4);
    Hold(Item::DETERGENT);
    Tap("base/pond_tainted");
    ASSERT_TRUE(status().ground_purified);
    Wait(3);
    ASSERT_TRUE(Walk("arrows/way/up", 14));
    EXPECT_TRUE(Shown("base/wither_high"));
    EXPECT_FALSE(Shown("base/ivy_high"));
    ASSERT_TRUE(Walk("arrows/way/up", 24));
    EXPECT_TRUE(Shown("base/ivy_withered"));
    EXPECT_FALSE(Shown("base/ivy_grown"));
    ASSERT_TRUE(Walk("arrows/way/left", 22));
    EXPECT_TRUE(Shown("base/ivy_reaching"));
}

// ---- the blood ----

TEST_F(AcrossFloorsTest, TheTubOnThePlateCatchesTheBloodTheSyringeDrawsAndSheBleedsWithTheSteps) {
    Enter(12);
    Hold(Item::CLEAN_TUB);
    Tap("base/table/plate");
    ASSERT_EQ(status().blood_tub_location, Config::BLOOD_TUB_LOCATION_2F);
    EXPECT_TRUE(Shown("base/table/tub_empty"));

    ASSERT_TRUE(UpToTheSyringe());
    Tap("base/handle");
    EXPECT_EQ(status().blood_tub_type, Config::BLOOD_TUB_TYPE_KID);
    Wait(3);
    const int injected_at = status().step_count;
    EXPECT_EQ(status().body_blood_level, Config::BODY_INITIAL_BLOOD);

    // Down on 2F the tub is found full, and the blood drips onto it.
    ASSERT_TRUE(DownToThePlate());
    EXPECT_EQ(status().body_blood_level, Config::BODY_INITIAL_BLOOD - 2);
    EXPECT_TRUE(Shown("base/table/tub_blood"));
    EXPECT_FALSE(Shown("base/table/tub_empty"));
    EXPECT_FALSE(Shown("base/table/blood_pool"));

    // Back up after more steps: the stream has stopped pouring, she still bleeds.
    ASSERT_TRUE(UpToTheSyringe());
    EXPECT_EQ(status().body_blood_level, Config::BODY_INITIAL_BLOOD - 4);
    EXPECT_EQ(TriggerState("base/girl_bind"), "Base Layer.pained");
    EXPECT_FALSE(Shown("base/blood_stream"));
    EXPECT_TRUE(Shown("base/needle/blood"));

    // The full tub is taken from the plate.
    ASSERT_TRUE(DownToThePlate());
    Tap("base/table/tub_blood");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::BLOOD_TUB));
    EXPECT_EQ(status().blood_tub_location, Config::BLOOD_TUB_LOCATION_NONE);

    // Away until she has bled out: the 60th step after the needle went in.
    while (status().body_blood_level > 1) {
        if (status().current_stage_id == 12) ASSERT_TRUE(Walk("arrows/way/right", 11));
        else ASSERT_TRUE(Walk("arrows/way/left", 12));
    }
    EXPECT_FALSE(status().girl_dead[Girl::AGATSUMA]);
    ASSERT_TRUE(Walk(status().current_stage_id == 12 ? "base/up_stairs/way/up" : "arrows/way/up", 21));
    EXPECT_EQ(status().body_blood_level, 0);
    EXPECT_EQ(status().step_count - injected_at, Config::BODY_INITIAL_BLOOD);
    EXPECT_TRUE(status().girl_dead[Girl::AGATSUMA]);
    ASSERT_TRUE(Walk("arrows/way/left", 23));
    EXPECT_TRUE(Shown("base/girl_dead"));
    EXPECT_FALSE(Shown("base/girl_bind"));
    // The count stops at nothing left.
    ASSERT_TRUE(Walk("arrows/way/right", 21));
    EXPECT_EQ(status().body_blood_level, 0);
}

TEST_F(AcrossFloorsTest, CutFreeSheStopsBleedingWhereverThePlayerGoes) {
    Enter(23);
    Tap("base/handle");
    Wait(3);
    ASSERT_TRUE(DownToThePlate());
    ASSERT_TRUE(UpToTheSyringe());
    ASSERT_EQ(status().body_blood_level, Config::BODY_INITIAL_BLOOD - 4);
    Hold(Item::SCISSORS);
    Tap("base/rope_0");
    ASSERT_TRUE(status().free_agatsuma);
    ASSERT_TRUE(DownToThePlate());
    ASSERT_TRUE(UpToTheSyringe());
    EXPECT_EQ(status().body_blood_level, Config::BODY_INITIAL_BLOOD - 4);
    EXPECT_TRUE(Shown("base/girl_injured"));
    EXPECT_TRUE(Shown("base/blood_floor"));
    // No tub stood on the plate: the blood ran onto it, and the tub's type was never marked.
    ASSERT_TRUE(DownToThePlate());
    EXPECT_TRUE(Shown("base/table/blood_pool"));
    EXPECT_EQ(status().blood_tub_type, Config::BLOOD_TUB_TYPE_MUM);
}

TEST_F(AcrossFloorsTest, AfterTheTurnThePlateTakesNoTubAndNoneIsMarked) {
    Enter(23);
    Tap("base/handle");
    Wait(3);
    ASSERT_TRUE(DownToThePlate());
    // The blood already runs over the table where the tub would stand.
    EXPECT_TRUE(Shown("base/table/blood_pool"));
    EXPECT_FALSE(Shown("base/table/plate"));
    Hold(Item::CLEAN_TUB);
    Tap("base/table/blood_pool");
    EXPECT_TRUE(Holds(Item::CLEAN_TUB));
    EXPECT_EQ(status().blood_tub_location, Config::BLOOD_TUB_LOCATION_7F);
    ASSERT_TRUE(UpToTheSyringe());
    ASSERT_TRUE(DownToThePlate());
    EXPECT_EQ(status().blood_tub_type, Config::BLOOD_TUB_TYPE_MUM);
}

}  // namespace
}  // namespace vemra
