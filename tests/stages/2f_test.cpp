// The second floor's rooms in a main scene with the HUD, the inventory and the
// sound manager, on the game's own templates.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "stages/2f/_2f_mainshaft_controller.h"
#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

class SecondFloorTest : public RoomTest {
protected:
    void Reset() {
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        inventory->AllDeleteItems();
    }
    bool ColliderOn(std::string_view path) const {
        auto* c = Comp<BoxCollider2D>(path);
        return c && c->enabled();
    }
    // Through the arrow's tap, as a player leaves; true when the room changed to to.
    bool Walk(std::string_view arrow, int to) {
        Tap(arrow);
        Wait(0.4f);
        return status().current_stage_id == to;
    }
    void TakeWith(std::string_view path) {
        Tap(path);
        Press(Window("ItemInfo"), "OnClickYes");
    }
    // How many drops fell into the tub and onto the table in the next frames.
    std::pair<int, int> Drops(int frames) {
        int tub = 0, table = 0;
        std::string tub_before = TriggerState("base/nozzle/drop_plate");
        std::string table_before = TriggerState("base/nozzle/drop_table");
        for (int f = 0; f < frames; ++f) {
            engine.RunFrames(1);
            const std::string tub_now = TriggerState("base/nozzle/drop_plate");
            const std::string table_now = TriggerState("base/nozzle/drop_table");
            tub += tub_now != tub_before && tub_now == "Base Layer.into_tub";
            table += table_now != table_before && table_now == "Base Layer.onto_table";
            tub_before = tub_now;
            table_before = table_now;
        }
        return {tub, table};
    }
    // Frames (since the call) at which a drop of path starts falling into state.
    std::vector<int> DropStarts(std::string_view path, std::string_view state, int frames) {
        std::vector<int> starts;
        std::string before = TriggerState(path);
        for (int f = 1; f <= frames; ++f) {
            engine.RunFrames(1);
            const std::string now = TriggerState(path);
            if (now == state && before != state) starts.push_back(f);
            before = now;
        }
        return starts;
    }
};

constexpr const char* kIntoTub = "Base Layer.into_tub";
constexpr const char* kOntoTable = "Base Layer.onto_table";

// ---- blood plate ----

TEST_F(SecondFloorTest, BloodPlateShowsTheTubAndWhereTheBloodRunsAsRecorded) {
    struct Case {
        const char* what;
        bool injected;
        int type, location;
        bool plate, pool, empty_tub, blood_tub;
        const char* drips;  // the drop that falls, nullptr for none
    };
    const Case cases[] = {
        {"nothing yet", false, 1, 1, true, false, false, false, nullptr},
        {"clean tub waiting", false, 1, 2, true, false, true, false, nullptr},
        {"tub type counts only once injected", false, 2, 2, true, false, true, false, nullptr},
        {"injected, no tub", true, 1, 1, false, true, false, false, "base/nozzle/drop_table"},
        {"injected, tub placed too late", true, 1, 2, false, true, false, false, "base/nozzle/drop_table"},
        {"injected, kid tub on the plate", true, 2, 2, true, false, false, true, "base/nozzle/drop_plate"},
        {"injected, kid tub carried away", true, 2, 0, true, false, false, false, nullptr},
        {"injected, kid tub upstairs at 7F", true, 2, 1, true, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        status().syringe_injected = c.injected;
        status().blood_tub_type = c.type;
        status().blood_tub_location = c.location;
        Enter(12);
        EXPECT_EQ(Shown("base/table/plate"), c.plate);
        EXPECT_EQ(Shown("base/table/blood_pool"), c.pool);
        EXPECT_EQ(Shown("base/table/tub_empty"), c.empty_tub);
        EXPECT_EQ(Shown("base/table/tub_blood"), c.blood_tub);
        const auto [tub, table] = Drops(4 * 60);
        const bool expect_tub = c.drips && std::string_view(c.drips) == "base/nozzle/drop_plate";
        const bool expect_table = c.drips && std::string_view(c.drips) == "base/nozzle/drop_table";
        EXPECT_EQ(tub > 0, expect_tub) << tub;
        EXPECT_EQ(table > 0, expect_table) << table;
        // The table never changes what the tub holds.
        EXPECT_EQ(status().blood_tub_type, c.type);
    }
}

TEST_F(SecondFloorTest, TheFirstDropFallsASecondAfterEachEntryAndTheNextOnes1Point5To3sApart) {
    for (const char* drop : {"base/nozzle/drop_table", "base/nozzle/drop_plate"}) {
        SCOPED_TRACE(drop);
        Reset();
        status().syringe_injected = true;
        const bool into_tub = std::string_view(drop) == "base/nozzle/drop_plate";
        status().blood_tub_type = into_tub ? Config::BLOOD_TUB_TYPE_KID : Config::BLOOD_TUB_TYPE_MUM;
        status().blood_tub_location = Config::BLOOD_TUB_LOCATION_2F;
        for (int visit = 0; visit < 2; ++visit) {
            Enter(12);
            const auto starts = DropStarts(drop, into_tub ? kIntoTub : kOntoTable, 60 * 20);
            ASSERT_GE(starts.size(), 6u);
            // Entering took one frame of its own, so the second has passed by frame 59.
            EXPECT_GE(starts[0], 58);
            EXPECT_LE(starts[0], 61);
            for (std::size_t i = 1; i < starts.size(); ++i) {
                EXPECT_GE(starts[i] - starts[i - 1], 90) << i;
                EXPECT_LE(starts[i] - starts[i - 1], 181) << i;
            }
            // Leave mid-span; the next visit starts at one second again.
            Enter(15);
        }
    }
}

TEST_F(SecondFloorTest, OnlyATubGoesOnThePlateAndItStaysInTheWorld) {
    struct Case {
        int item;
        const char* shown;
        const char* sound;
    };
    for (const Case c : {Case{Item::CLEAN_TUB, "base/table/tub_empty", "se_050"},
                         Case{Item::BLOOD_TUB, "base/table/tub_blood", "se_051"}}) {
        SCOPED_TRACE(c.item);
        Reset();
        status().blood_tub_type = Config::BLOOD_TUB_TYPE_MUM;
        Enter(12);
        Tap("base/table/plate");  // nothing selected
        Hold(Item::SCISSORS);
        Tap("base/table/plate");
        EXPECT_TRUE(Holds(Item::SCISSORS));
        EXPECT_EQ(status().blood_tub_location, Config::BLOOD_TUB_LOCATION_7F);
        EXPECT_FALSE(Shown("base/table/tub_empty"));
        EXPECT_FALSE(Shown("base/table/tub_blood"));

        const int sounds = EffectsStarted(c.sound);
        Hold(c.item);
        Tap("base/table/plate");
        EXPECT_EQ(status().item_status[c.item], 0);
        EXPECT_FALSE(Holds(c.item));
        EXPECT_TRUE(Holds(Item::SCISSORS));
        EXPECT_EQ(status().blood_tub_location, Config::BLOOD_TUB_LOCATION_2F);
        EXPECT_EQ(status().blood_tub_type, Config::BLOOD_TUB_TYPE_MUM);
        EXPECT_EQ(EffectsStarted(c.sound), sounds + 1);
        engine.RunFrames(2);
        EXPECT_TRUE(Shown(c.shown));
    }
}

// The tub waits on the plate while the player walks; once the syringe upstairs is in
// Agatsuma it comes back full, and taking it lifts it off the plate.
TEST_F(SecondFloorTest, ATubLeftOnThePlateIsFoundFullAfterTheSyringeTurnedAndCanBeTaken) {
    Enter(12);
    Hold(Item::CLEAN_TUB);
    Tap("base/table/plate");
    ASSERT_TRUE(Walk("arrows/way/right", 11));
    ASSERT_TRUE(Walk("arrows/way/left", 12));
    EXPECT_TRUE(Shown("base/table/tub_empty"));
    EXPECT_FALSE(Shown("base/table/tub_blood"));

    ASSERT_TRUE(Walk("arrows/way/left", 15));
    // What the 3F syringe writes when it is turned with the tub down here.
    status().syringe_injected = true;
    status().blood_tub_type = Config::BLOOD_TUB_TYPE_KID;
    gc->ChangeStage(12, 0);
    Wait(0.4f);
    ASSERT_EQ(status().current_stage_id, 12);
    EXPECT_FALSE(Shown("base/table/tub_empty"));
    EXPECT_TRUE(Shown("base/table/tub_blood"));
    EXPECT_FALSE(Shown("base/table/blood_pool"));

    TakeWith("base/table/tub_blood");
    EXPECT_EQ(status().item_status[Item::BLOOD_TUB], 1);
    EXPECT_EQ(status().blood_tub_location, Config::BLOOD_TUB_LOCATION_NONE);
    EXPECT_EQ(status().blood_tub_type, Config::BLOOD_TUB_TYPE_KID);
    EXPECT_FALSE(Shown("base/table/tub_blood"));

    // Carried away: the plate stays clean and nothing drips into it.
    Enter(11);
    Enter(12);
    EXPECT_FALSE(Shown("base/table/tub_blood"));
    EXPECT_FALSE(Shown("base/table/blood_pool"));
    EXPECT_TRUE(DropStarts("base/nozzle/drop_plate", kIntoTub, 200).empty());
}

TEST_F(SecondFloorTest, AnEmptyTubOnThePlateCanBeTakenBackBeforeTheSyringeTurns) {
    status().blood_tub_location = Config::BLOOD_TUB_LOCATION_2F;
    Enter(12);
    ASSERT_TRUE(Shown("base/table/tub_empty"));
    TakeWith("base/table/tub_empty");
    EXPECT_EQ(status().item_status[Item::CLEAN_TUB], 1);
    EXPECT_EQ(status().blood_tub_location, Config::BLOOD_TUB_LOCATION_NONE);
    Enter(11);
    Enter(12);
    EXPECT_FALSE(Shown("base/table/tub_empty"));
}

TEST_F(SecondFloorTest, BloodPlateStairsAndTheShaftDoorFollowTheShaftsHeight) {
    struct Case {
        int height;
        bool stairs;
        int shaft_door;  // where the right arrow leads
    };
    for (const Case c : {Case{0, true, 11}, Case{1, false, 21}, Case{2, false, 31}}) {
        SCOPED_TRACE(c.height);
        Reset();
        status().central_shaft_pos = c.height;
        Enter(12);
        EXPECT_EQ(Shown("base/up_stairs"), c.stairs);
        EXPECT_EQ(Shown("base/up_stairs/way/up"), c.stairs);
        EXPECT_EQ(Comp<ArrowController>("base/up_stairs/way")->enable_button_up, c.stairs);
        EXPECT_TRUE(Walk("arrows/way/right", c.shaft_door));
    }
    Reset();
    Enter(12);
    EXPECT_TRUE(Walk("base/up_stairs/way/up", 21));
    Enter(12);
    EXPECT_TRUE(Walk("arrows/way/left", 15));
}

// ---- east outside: the pot and the ivy ----

TEST_F(SecondFloorTest, TerraceShowsThePotTheKeyAndTheIvyByTheRecord) {
    struct Case {
        bool fell;
        int growth;
        bool purified;
        const char* ivy;  // nullptr: none
    };
    const Case cases[] = {
        {false, 30, false, nullptr},        {false, 30, true, nullptr},
        {true, 0, false, nullptr},          {true, 8, false, nullptr},
        {true, 8, true, nullptr},           {true, 9, false, "base/ivy_low"},
        {true, 24, false, "base/ivy_low"},  {true, 25, false, "base/ivy_high"},
        {true, 38, false, "base/ivy_high"}, {true, 9, true, "base/wither_low"},
        {true, 24, true, "base/wither_low"}, {true, 25, true, "base/wither_high"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fell << " " << c.growth << " " << c.purified);
        Reset();
        status().flower_pot_fell = c.fell;
        status().plant_glow_step = c.growth;
        status().ground_purified = c.purified;
        Enter(14);
        EXPECT_EQ(Obj("base/pot_spot/flower_pot") != nullptr, !c.fell);
        EXPECT_TRUE(Shown("base/key"));
        EXPECT_EQ(ColliderOn("base/key"), c.fell);
        for (const char* ivy : {"base/ivy_low", "base/ivy_high", "base/wither_low", "base/wither_high"})
            EXPECT_EQ(Shown(ivy), c.ivy && std::string_view(c.ivy) == ivy) << ivy;
        const bool ways = c.fell && c.growth >= 9;
        auto* arrows = Comp<ArrowController>("arrows/way");
        EXPECT_EQ(Shown("arrows/way/up"), ways);
        EXPECT_EQ(Shown("arrows/way/down"), ways);
        EXPECT_EQ(arrows->enable_button_up, ways);
        EXPECT_EQ(arrows->enable_button_down, ways);
    }
}

TEST_F(SecondFloorTest, PushingThePotDropsItOnceAndFreesTheKey) {
    Enter(14);
    Hold(Item::SCISSORS);  // a push needs no item and spends none
    Tap("base/key");       // under the pot: the pot takes the tap
    EXPECT_FALSE(Window("ItemInfo"));
    EXPECT_TRUE(Holds(Item::SCISSORS));
    EXPECT_TRUE(status().flower_pot_fell);
    EXPECT_EQ(status().plant_glow_step, 0);
    EXPECT_EQ(EffectsStarted("se_012"), 1);
    EXPECT_EQ(TriggerState("base/pot_spot/flower_pot"), "Base Layer.falling");
    EXPECT_TRUE(ColliderOn("base/key"));
    EXPECT_FALSE(ColliderOn("base/pot_spot/flower_pot"));
    Tap("base/pot_spot/flower_pot");
    EXPECT_EQ(EffectsStarted("se_012"), 1);
    Wait(1);
    EXPECT_FALSE(Shown("base/pot_spot/flower_pot"));
    // Nothing grows yet, so no way over the parapet opens at once.
    EXPECT_FALSE(Shown("arrows/way/down"));

    TakeWith("base/key");
    EXPECT_EQ(status().item_status[Item::AGATSUMA_KEY_1], 1);
    Enter(10);
    Enter(14);
    EXPECT_FALSE(Obj("base/pot_spot/flower_pot"));
    EXPECT_FALSE(Shown("base/key"));
}

// The plant grows with every step from the fall on: walking between the terrace and
// the stairs, the ivy comes over the parapet at step 9, reaches 3F at step 25, leads
// down to the backyard and back, and withers once the pond is clean.
TEST_F(SecondFloorTest, TheIvyFromTheFallenPotGrowsWithTheStepsIntoAWayDownAndUp) {
    Enter(14);
    Tap("base/pot_spot/flower_pot");
    Wait(1);
    bool in_terrace = true;
    while (status().plant_glow_step < 25) {
        const int growth = status().plant_glow_step;
        ASSERT_TRUE(Walk(in_terrace ? "arrows/way/right" : "arrows/way/left", in_terrace ? 10 : 14)) << growth;
        EXPECT_EQ(status().plant_glow_step, growth + 1);
        in_terrace = !in_terrace;
        if (!in_terrace) continue;
        const int now = status().plant_glow_step;
        EXPECT_EQ(Shown("base/ivy_low"), now >= 9 && now < 25) << now;
        EXPECT_EQ(Shown("base/ivy_high"), now >= 25) << now;
        EXPECT_EQ(Shown("arrows/way/down"), now >= 9) << now;
    }
    if (!in_terrace) {
        ASSERT_TRUE(Walk("arrows/way/left", 14));
    }
    EXPECT_TRUE(Shown("base/ivy_high"));

    ASSERT_TRUE(Walk("arrows/way/down", 4));
    EXPECT_TRUE(Shown("base/flower_pot/ivy_grown"));
    status().ground_purified = true;  // what the pond's detergent does
    ASSERT_TRUE(Walk("arrows/way/up", 14));
    EXPECT_TRUE(Shown("base/wither_high"));
    EXPECT_FALSE(Shown("base/ivy_high"));
    EXPECT_TRUE(Walk("arrows/way/up", 24));
}

TEST_F(SecondFloorTest, TerraceDoorsLeadIntoTheShaftAtItsHeightAndToTheStairs) {
    for (const auto& [height, to] : {std::pair{0, 11}, std::pair{1, 21}, std::pair{2, 31}}) {
        SCOPED_TRACE(height);
        Reset();
        status().central_shaft_pos = height;
        Enter(14);
        EXPECT_TRUE(Walk("arrows/way/left", to));
    }
    Reset();
    Enter(14);
    EXPECT_TRUE(Walk("arrows/way/right", 10));
}

// ---- east stairs and the shaft landing ----

TEST_F(SecondFloorTest, EastStairsLeadUpIntoTheShaftOnlyAtTheFirstLowLevel) {
    for (int h : {0, 1, 2}) {
        SCOPED_TRACE(h);
        Reset();
        status().central_shaft_pos = h;
        Enter(10);
        EXPECT_EQ(Shown("base/stairs"), h == 1);
        EXPECT_TRUE(Shown("base/gap"));
        EXPECT_EQ(Comp<ArrowController>("base/stairs/way")->enable_button_up, h == 1);
        if (h == 1) {
            EXPECT_TRUE(Walk("base/stairs/way/up", 31));
        }
    }
    Reset();
    Enter(10);
    EXPECT_TRUE(Walk("arrows/way/down", 5));
    Enter(10);
    EXPECT_TRUE(Walk("arrows/way/left", 14));
}

// The forceps that pull Akutsu's tooth lie here: without them there is no amalgam
// for the press, and no second key of Agatsuma's for the pedestal and the chair.
TEST_F(SecondFloorTest, EastStairsHoldTheDentalForcepsUntilTheyAreTaken) {
    for (int h : {0, 1, 2}) {
        SCOPED_TRACE(h);
        Reset();
        status().central_shaft_pos = h;
        Enter(10);
        EXPECT_TRUE(Shown("base/forceps"));
    }
    Reset();
    Enter(10);
    TakeWith("base/forceps");
    EXPECT_TRUE(Holds(Item::DENTAL_FORCEPS));
    EXPECT_EQ(status().item_status[Item::DENTAL_FORCEPS], 1);
    Enter(10);
    EXPECT_FALSE(Shown("base/forceps"));
}

TEST_F(SecondFloorTest, ShaftLandingLeadsToItsNeighboursAndUpTheLadder) {
    Enter(11);
    auto* arrows = Comp<ArrowController>("arrows/way");
    ASSERT_TRUE(arrows);
    EXPECT_EQ(arrows->stage_id_by_button_left, _2f_mainshaft_controller::LEFT_STAGE_ID);
    EXPECT_EQ(arrows->stage_id_by_button_right, _2f_mainshaft_controller::RIGHT_STAGE_ID);
    EXPECT_TRUE(Shown("base/ladder"));
    EXPECT_TRUE(Walk("arrows/way/left", 12));
    Enter(11);
    EXPECT_TRUE(Walk("arrows/way/right", 14));
    Enter(11);
    EXPECT_TRUE(Walk("arrows/way/up", 21));
    EXPECT_EQ(status().step_count, 4);
}

}  // namespace
}  // namespace vemra
