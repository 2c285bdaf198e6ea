// The seventh floor's rooms in a main scene with the HUD, the inventory and the
// sound manager, on the game's own templates: the medicine machine, the servers
// and their tub, the telepod's connector, and the pod trips between 4F and 7F.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/audio_loop.h"
#include "stages/framework/telepod_controller.h"
#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

// Plays the seventh floor's rooms and compares what they show with the game's record. A test first
// writes the record, then enters a room by number so that the room is built from it, taps objects
// or lets time pass, and reads back visible objects, animator states, sounds and the record.
// Record and inventory outlive a room change, which is why the rows of a table start with Fresh
// and why a test leaves a room and comes back to tell a saved change from one that was just on
// screen.
class SeventhFloorTest : public RoomTest {
protected:
    // Puts back a new game's record at step 1 and empties the hands, since the inventory is an
    // object of its own that a new record does not clear. Tests lean on the defaults this leaves:
    // the mum's tub filled on the 7F table, the machine at 0 and no disk in it. Call it before
    // Enter, or the room on screen still shows the old record.
    void Fresh() {
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        inventory->AllDeleteItems();
    }
    // Sets or clears both conditions together, because a run counts double when the servers are
    // joined and the shaft is low; joined servers with the shaft at its normal height count
    // single. It writes the record without rebuilding the room, so a test can change the mode
    // between two runs of one visit.
    void Doubled(bool on) {
        status().central_shaft_pos = on ? Config::MAIN_SHAFT_LEVEL_LOW : Config::MAIN_SHAFT_LEVEL_NORMAL;
        status().server_inter_connect = on;
    }
    // Reads false for a missing collider as well as for one switched off, so a false result alone
    // does not prove that the object is there.
    bool ColliderOn(std::string_view path) const {
        auto* c = Comp<BoxCollider2D>(path);
        return c && c->enabled();
    }
    // Gives the sprite on graph i of the monitor, or an empty reference when there is no renderer,
    // so a lost object does not end in a null dereference.
    SpriteRef Graph(int i) {
        auto* r = Comp<SpriteRenderer>("base/monitor/cpu_" + std::to_string(i));
        return r ? r->sprite : SpriteRef{};
    }
    // The picture for a graph value of n; the tables compare values from 0 to 6 with it.
    static SpriteRef Bar(int n) { return SpriteLibrary::Get("7f/cpu_" + std::to_string(n)); }
    // A run of the machine; the effects it started, by clip.
    void Run() {
        Tap("base/button");
        engine.RunFrames(1);
    }
    AudioLoop* bubble() { return audio->GetAudioLoop_blood_bubble(); }
    AudioLoop* computer() { return audio->GetAudioLoop_computer(); }
    // True when all five parts show, so a false result says that at least one is missing, not that
    // the whole server is dark. The start-up test therefore has to look at the parts one by one.
    bool ServerRuns(const std::string& server = "base/server") {
        return Shown(server + "/tube_0") && Shown(server + "/tube_1") && Shown(server + "/stream") &&
               Shown(server + "/ripple") && Shown(server + "/led");
    }
    // Adds to the rescued flags and clears none; call it after Fresh, or girls from an earlier row
    // still count.
    void Rescue(std::initializer_list<int> girls) {
        for (int g : girls) status().girl_rescued[static_cast<std::size_t>(g)] = true;
    }
};

// ---- the medicine machine ----

// Each accepted run costs a step; the medicine is done at the first run that passes
// eleven, single or doubled, and a doubled finish uses the tub's blood up.
TEST_F(SeventhFloorTest, RunsFillTheMachineUntilTheMedicineIsReadyEachForAStep) {
    // One play-through of the machine. The two lists must have the same length, since the loop
    // walks doubled_runs and indexes progress with the same i.
    struct Case {
        const char* what;
        std::vector<bool> doubled_runs;  // one entry a run, in order
        std::vector<int> progress;       // after each run
        bool tub_emptied;
    };
    // Round brackets make twelve entries of false; braces would be read as a list of values.
    const std::vector<bool> twelve_single(12, false);
    const std::vector<bool> six_doubled(6, true);
    // A single run adds 1 and a doubled one 2, and the finish is 12 or more. In the third row five
    // singles give 5, then doubles give 7, 9, 11 and 13: at 11 the machine is still working, and
    // the last run, being doubled, empties the tub. In the fourth the doubles stop at 10 and two
    // singles give 11 and 12, so the tub keeps its blood although five runs were doubled.
    const Case cases[] = {
        {"single", twelve_single, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, false},
        {"doubled", six_doubled, {2, 4, 6, 8, 10, 12}, true},
        {"single then doubled", {false, false, false, false, false, true, true, true, true}, {1, 2, 3, 4, 5, 7, 9, 11, 13}, true},
        {"doubled, single to finish", {true, true, true, true, true, false, false}, {2, 4, 6, 8, 10, 11, 12}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        status().install_medicine_data = true;
        Enter(62);
        for (std::size_t i = 0; i < c.doubled_runs.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "run " << i + 1);
            // Set while the room is open: the machine has to read the mode at each press, not once
            // on entry.
            Doubled(c.doubled_runs[i]);
            const int steps = status().step_count;
            const bool last = i + 1 == c.doubled_runs.size();
            // Together with the check after the run, this pins the finish to the last press,
            // neither one earlier nor one later.
            EXPECT_FALSE(Shown("base/jar_done"));
            Run();
            EXPECT_EQ(status().medicine_machine_progress, c.progress[i]);
            EXPECT_EQ(status().step_count, steps + 1);
            EXPECT_EQ(Shown("base/jar_done"), last);
            EXPECT_EQ(Shown("base/jar_work"), !last);
        }
        // MUM is what Fresh left there, so a finish on a single run must leave the tub's type
        // untouched.
        EXPECT_EQ(status().blood_tub_type, c.tub_emptied ? Config::BLOOD_TUB_TYPE_EMPTY : Config::BLOOD_TUB_TYPE_MUM);
        // Done: a run only clicks and costs nothing.
        const int steps = status().step_count;
        const int progress = status().medicine_machine_progress;
        // Counted right before the press, so that the check below sees just this press's click.
        const int refusals = EffectsStarted("se_078");
        Run();
        EXPECT_EQ(status().step_count, steps);
        EXPECT_EQ(status().medicine_machine_progress, progress);
        EXPECT_EQ(EffectsStarted("se_078"), refusals + 1);
    }
}

TEST_F(SeventhFloorTest, TheGraphsFollowEachRun) {
    struct Case {
        int before;
        bool doubled;
        int graph0, graph1;
    };
    // Singles fill the first graph to 6 and then the second: 6 becomes 7, shown as 6 and 1.
    // Doubled, both graphs show half the total, rounded down: 5 becomes 7, shown as 3 and 3, and
    // 11 becomes 13, shown as 6 and 6.
    for (const Case c : {Case{0, false, 1, 0}, Case{5, false, 6, 0}, Case{6, false, 6, 1}, Case{10, false, 6, 5},
                         Case{11, false, 6, 6}, Case{0, true, 1, 1}, Case{5, true, 3, 3}, Case{10, true, 6, 6},
                         Case{11, true, 6, 6}}) {
        SCOPED_TRACE(testing::Message() << c.before << (c.doubled ? " doubled" : " single"));
        Fresh();
        status().install_medicine_data = true;
        status().medicine_machine_progress = c.before;
        Enter(62);
        // The room was built single and the mode changes after that, so the graphs must follow the
        // mode at the run and not the one at entry.
        Doubled(c.doubled);
        Run();
        EXPECT_EQ(Graph(0), Bar(c.graph0));
        EXPECT_EQ(Graph(1), Bar(c.graph1));
    }
}

TEST_F(SeventhFloorTest, TheConsoleIsRebuiltFromTheRecord) {
    struct Case {
        bool disk;
        int progress;
        bool doubled;
        int graph0, graph1;
    };
    // The same split as after a run, now worked out on entry: 9 single gives 6 and 3, 7 doubled
    // gives 3 and 3. The first row has no disk, so the alert shows and the slot still takes taps.
    for (const Case c : {Case{false, 0, false, 0, 0}, Case{true, 0, false, 0, 0}, Case{true, 4, false, 4, 0},
                         Case{true, 6, false, 6, 0}, Case{true, 9, false, 6, 3}, Case{true, 12, false, 6, 6},
                         Case{true, 13, false, 6, 7}, Case{true, 7, true, 3, 3}, Case{true, 13, true, 6, 6}}) {
        SCOPED_TRACE(testing::Message() << c.disk << " " << c.progress << (c.doubled ? " doubled" : ""));
        Fresh();
        status().install_medicine_data = c.disk;
        status().medicine_machine_progress = c.progress;
        Doubled(c.doubled);
        Enter(62);
        // Lets the animators move into the states the room set on entry before TriggerState reads
        // them.
        engine.RunFrames(2);
        const bool ready = c.progress >= 12;
        EXPECT_EQ(Shown("base/disk_alert"), !c.disk);
        EXPECT_EQ(ColliderOn("base/slot"), !c.disk);
        EXPECT_EQ(Shown("base/slot/disk"), c.disk);
        if (c.disk) {
            EXPECT_EQ(TriggerState("base/slot/disk"), "Base Layer.inserted");
        }
        // The button is lit while there is work to do: the disk is in and the medicine is not
        // ready.
        EXPECT_EQ(Shown("base/button/lit"), c.disk && !ready);
        // The finished machine keeps its head up: it never went down on this visit.
        EXPECT_EQ(TriggerState("base/head"), c.disk && !ready ? "Base Layer.lowered" : "Base Layer.raised");
        EXPECT_EQ(Shown("base/jar_done"), ready);
        EXPECT_EQ(Shown("base/jar_work"), !ready);
        EXPECT_EQ(Graph(0), Bar(c.graph0));
        // Progress 13 counted single leaves 7 for the second graph, above the 6 that the tables
        // compare at most, so that row checks the first graph alone.
        if (c.graph1 <= 6) {
            EXPECT_EQ(Graph(1), Bar(c.graph1));
        }
    }
}

TEST_F(SeventhFloorTest, OnlyTheDataDiskGoesIntoTheSlotAndThenTheButtonLights) {
    Fresh();
    Enter(62);
    // No disk: the button refuses and the slot ignores other things.
    Run();
    EXPECT_EQ(EffectsStarted("se_078"), 1);
    EXPECT_EQ(status().step_count, 1);
    EXPECT_EQ(status().medicine_machine_progress, 0);
    // A wrong item must stay in hand and leave the record alone. It is cleared away afterwards so
    // that the disk is what the next tap offers.
    Hold(Item::CLEAN_TUB);
    Tap("base/slot");
    EXPECT_FALSE(status().install_medicine_data);
    EXPECT_TRUE(Holds(Item::CLEAN_TUB));
    inventory->AllDeleteItems();

    Hold(Item::DATA_DISK);
    Tap("base/slot");
    EXPECT_TRUE(status().install_medicine_data);
    EXPECT_FALSE(Holds(Item::DATA_DISK));
    // 2 marks an item as used, as against 1 for the inhalants once picked up and 0 for the clean
    // tub once put down, which later tests check.
    EXPECT_EQ(status().item_status[Item::DATA_DISK], 2);
    EXPECT_EQ(EffectsStarted("se_075"), 1);
    EXPECT_TRUE(Shown("base/slot/disk"));
    EXPECT_FALSE(ColliderOn("base/slot"));
    // The machine wakes about a second after the disk goes in: nothing yet at 0.9 s, all of it at
    // 1.1 s. The two waits bracket the delay, so changing it means moving both.
    Wait(0.9f);
    EXPECT_FALSE(Shown("base/button/lit"));
    EXPECT_TRUE(Shown("base/disk_alert"));
    EXPECT_EQ(TriggerState("base/head"), "Base Layer.raised");
    Wait(0.2f);
    EXPECT_TRUE(Shown("base/button/lit"));
    EXPECT_FALSE(Shown("base/disk_alert"));
    EXPECT_EQ(EffectsStarted("se_076"), 1);
    EXPECT_EQ(TriggerState("base/head"), "Base Layer.lowering");

    Run();
    EXPECT_EQ(status().medicine_machine_progress, 1);
    // From 1 to 2: putting the disk in was free and the run cost one step.
    EXPECT_EQ(status().step_count, 2);
    EXPECT_EQ(EffectsStarted("se_077"), 1);
    // The run flashes the machine white and the flash fades out.
    auto* aura = Comp<SpriteRenderer>("base/aura");
    ASSERT_TRUE(aura);
    // The flash starts at alpha 170 of 255, about 0.667; the tolerance leaves room for what the
    // frame inside Run has already faded.
    EXPECT_NEAR(aura->color.a, 170.0f / 255.0f, 0.02f);
    Wait(1.1f);
    EXPECT_NEAR(aura->color.a, 0, 0.01f);
}

TEST_F(SeventhFloorTest, TheFinishedMedicineIsTakenFromTheJarAndStaysTaken) {
    Fresh();
    status().install_medicine_data = true;
    // One short of the finish, so a single run makes 12 and completes the medicine.
    status().medicine_machine_progress = 11;
    Enter(62);
    Run();
    EXPECT_EQ(EffectsStarted("se_076"), 1);
    engine.RunFrames(2);
    EXPECT_EQ(TriggerState("base/head"), "Base Layer.raising");
    EXPECT_EQ(TriggerState("base/button/lit"), "Base Layer.dark");
    ASSERT_TRUE(Shown("base/jar_done/medicine"));
    Tap("base/jar_done/medicine");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::RENATURATION));
    // Going out and back rebuilds the room: the jar stays finished because the progress is in the
    // record, while the medicine is gone because it was taken.
    Enter(65);
    Enter(62);
    EXPECT_TRUE(Shown("base/jar_done"));
    EXPECT_FALSE(Shown("base/jar_done/medicine"));
}

// A spare pair of inhalants lies at the machine's foot, however far the machine
// has run, for a player whose first pair went to the wrong doll.
TEST_F(SeventhFloorTest, TheSpareInhalantsAtTheMachinesFootAreTakenOnce) {
    for (int progress : {0, 11, 12}) {
        SCOPED_TRACE(progress);
        Fresh();
        // The disk is in just for the rows with progress, since the machine does not run without
        // it.
        status().install_medicine_data = progress > 0;
        status().medicine_machine_progress = progress;
        Enter(62);
        EXPECT_TRUE(Shown("base/inhalants"));
    }
    Fresh();
    Enter(62);
    Tap("base/inhalants");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::INHALANT_2));
    EXPECT_EQ(status().item_status[Item::INHALANT_2], 1);
    Enter(65);
    Enter(62);
    EXPECT_FALSE(Shown("base/inhalants"));
}

// ---- the servers and the tub ----

TEST_F(SeventhFloorTest, TheWestServerRoomIsRebuiltFromTheRecord) {
    // shaft is 0 for normal, 1 for low and 2 for the bottom. tub_location is 0 while the tub is
    // carried, 1 on this table and 2 on the 2F plate; tub_type 0 is an empty tub and 1 and 2 are
    // filled ones. runs stands for the five server parts and both sound loops together.
    struct Case {
        int shaft;
        bool inter_connect;
        int tub_location, tub_type;
        bool connector, bottom_wall, tub_empty, tub_blood, runs;
    };
    // The server runs when a filled tub is on this table, whatever the shaft and the join do. The
    // connector needs joined servers and a low shaft: the sixth row has both, and the next two
    // take away one each. With the shaft at the bottom the wall changes and the way right closes.
    const Case cases[] = {
        {0, false, 1, 1, false, false, false, true, true},  // a new game: the first tub feeds it
        {0, false, 1, 2, false, false, false, true, true},
        {0, false, 1, 0, false, false, true, false, false},
        {0, false, 0, 1, false, false, false, false, false},  // carried away
        {0, false, 2, 2, false, false, false, false, false},  // on the 2F plate
        {1, true, 1, 1, true, false, false, true, true},
        {1, false, 1, 1, false, false, false, true, true},
        {0, true, 1, 1, false, false, false, true, true},
        {2, true, 0, 1, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shaft " << c.shaft << " joined " << c.inter_connect << " tub "
                                        << c.tub_location << "/" << c.tub_type);
        Fresh();
        status().central_shaft_pos = c.shaft;
        status().server_inter_connect = c.inter_connect;
        status().blood_tub_location = c.tub_location;
        status().blood_tub_type = c.tub_type;
        Enter(64);
        engine.RunFrames(1);
        EXPECT_EQ(Shown("base/next_connector"), c.connector);
        EXPECT_EQ(Shown("base/wall_bottom"), c.bottom_wall);
        EXPECT_EQ(Shown("base/wall_low"), !c.bottom_wall);
        EXPECT_EQ(Shown("arrows/way/right"), !c.bottom_wall);
        EXPECT_EQ(Shown("base/table/tub_empty"), c.tub_empty);
        EXPECT_EQ(Shown("base/table/tub_blood"), c.tub_blood);
        EXPECT_EQ(ServerRuns(), c.runs);
        EXPECT_EQ(bubble()->IsLoopPlaying(), c.runs);
        EXPECT_EQ(computer()->IsLoopPlaying(), c.runs);
        Enter(63);  // the loops go with the room
        // The loops get 0.6 s to end after the room is left; one still sounding would also spoil
        // the next row's check.
        Wait(0.6f);
        EXPECT_FALSE(bubble()->IsLoopPlaying());
        EXPECT_FALSE(computer()->IsLoopPlaying());
    }
}

TEST_F(SeventhFloorTest, AFilledTubOnTheTableStartsTheServerInItsOrder) {
    Fresh();
    // No location but a type set stands for a tub that is being carried: its contents travel in
    // the record, not in the item.
    status().blood_tub_location = Config::BLOOD_TUB_LOCATION_NONE;
    status().blood_tub_type = Config::BLOOD_TUB_TYPE_KID;
    Enter(64);
    EXPECT_FALSE(ServerRuns());
    Hold(Item::BLOOD_TUB);
    Tap("base/table/top");
    EXPECT_EQ(status().blood_tub_location, Config::BLOOD_TUB_LOCATION_7F);
    EXPECT_EQ(status().blood_tub_type, Config::BLOOD_TUB_TYPE_KID);  // it keeps what came with it
    EXPECT_EQ(status().item_status[Item::BLOOD_TUB], 2);
    EXPECT_TRUE(Shown("base/table/tub_blood"));
    EXPECT_EQ(EffectsStarted("se_051"), 1);
    // The server comes up in stages, and the waits add up from the tap: nothing at 0.45 s, the
    // first tube at 0.55, the second at 0.75, stream and bubbling at 1.75, the next effect at
    // 2.05, lamp and computer by 3.05. The checks for parts still hidden guard the order, so a
    // change to one wait shifts the sums after it.
    Wait(0.45f);
    EXPECT_FALSE(Shown("base/server/tube_0"));
    Wait(0.1f);
    EXPECT_TRUE(Shown("base/server/tube_0"));
    EXPECT_FALSE(Shown("base/server/tube_1"));
    EXPECT_EQ(EffectsStarted("se_061"), 1);
    Wait(0.2f);
    EXPECT_TRUE(Shown("base/server/tube_1"));
    EXPECT_FALSE(Shown("base/server/stream"));
    Wait(1.0f);  // 1.75 s
    EXPECT_TRUE(Shown("base/server/stream"));
    EXPECT_TRUE(Shown("base/server/ripple"));
    EXPECT_TRUE(bubble()->IsLoopPlaying());
    EXPECT_FALSE(Shown("base/server/led"));
    EXPECT_FALSE(computer()->IsLoopPlaying());
    EXPECT_EQ(EffectsStarted("se_084"), 0);
    Wait(0.3f);  // 2.05 s
    EXPECT_EQ(EffectsStarted("se_084"), 1);
    Wait(1.0f);
    EXPECT_TRUE(Shown("base/server/led"));
    EXPECT_TRUE(computer()->IsLoopPlaying());
    // The tub given to the server stays on the table on the next visit and is no pickup.
    Enter(63);
    Enter(64);
    EXPECT_TRUE(Shown("base/table/tub_blood"));
    EXPECT_TRUE(ServerRuns());
    // A new game's tub in the same place can be picked up; this one, handed over by the player,
    // cannot.
    EXPECT_FALSE(ColliderOn("base/table/tub_blood"));
}

TEST_F(SeventhFloorTest, TheCleanTubOnlyStandsOnTheTableAndOtherThingsAreIgnored) {
    Fresh();
    status().blood_tub_location = Config::BLOOD_TUB_LOCATION_NONE;
    status().blood_tub_type = Config::BLOOD_TUB_TYPE_EMPTY;
    Enter(64);
    Hold(Item::DATA_DISK);
    Tap("base/table/top");
    EXPECT_TRUE(Holds(Item::DATA_DISK));
    EXPECT_EQ(status().blood_tub_location, Config::BLOOD_TUB_LOCATION_NONE);
    inventory->AllDeleteItems();

    Hold(Item::CLEAN_TUB);
    Tap("base/table/top");
    EXPECT_EQ(status().blood_tub_location, Config::BLOOD_TUB_LOCATION_7F);
    // Back to 0 rather than 2: the clean tub is put down, not used up.
    EXPECT_EQ(status().item_status[Item::CLEAN_TUB], 0);
    EXPECT_EQ(EffectsStarted("se_050"), 1);
    EXPECT_TRUE(Shown("base/table/tub_empty"));
    // A filled tub shows the first tube within 0.55 s, so three seconds are long enough to tell
    // that the empty one starts nothing.
    Wait(3);
    EXPECT_FALSE(Shown("base/server/tube_0"));
    EXPECT_FALSE(bubble()->IsLoopPlaying());
    // Put down, it can be taken again.
    Tap("base/table/tub_empty");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::CLEAN_TUB));
    EXPECT_EQ(status().blood_tub_location, Config::BLOOD_TUB_LOCATION_NONE);
    EXPECT_FALSE(Shown("base/table/tub_empty"));
}

TEST_F(SeventhFloorTest, TheFirstTubIsTakenFromTheTableAndTheServerStopsOnTheNextVisit) {
    Fresh();
    Enter(64);
    EXPECT_TRUE(ServerRuns());
    Tap("base/table/tub_blood");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::BLOOD_TUB));
    // Taking the tub clears its place but keeps its type, so the blood is still known when it is
    // set down again.
    EXPECT_EQ(status().blood_tub_location, Config::BLOOD_TUB_LOCATION_NONE);
    EXPECT_EQ(status().blood_tub_type, Config::BLOOD_TUB_TYPE_MUM);
    Enter(63);
    Enter(64);
    EXPECT_FALSE(ServerRuns());
}

TEST_F(SeventhFloorTest, TheEastServerAlwaysRunsAndItsCableShowsOnlyJoined) {
    for (const auto& [shaft, joined, connector] : std::vector<std::tuple<int, bool, bool>>{
             {0, false, false}, {1, true, true}, {1, false, false}, {0, true, false}}) {
        SCOPED_TRACE(testing::Message() << shaft << " " << joined);
        Fresh();
        // With no tub on the table the west server would be dark; the east one must run all the
        // same.
        status().blood_tub_location = Config::BLOOD_TUB_LOCATION_NONE;
        status().central_shaft_pos = shaft;
        status().server_inter_connect = joined;
        Enter(65);
        EXPECT_TRUE(ServerRuns());
        EXPECT_TRUE(bubble()->IsLoopPlaying());
        EXPECT_TRUE(computer()->IsLoopPlaying());
        EXPECT_EQ(Shown("base/next_connector"), connector);
    }
}

// ---- the central room ----

TEST_F(SeventhFloorTest, TheWayDownIsTheLadderFrom6F) {
    for (const int ladder : {Config::CENTRAL_LADDER_POS_FIXED, Config::CENTRAL_LADDER_POS_LOWER,
                             Config::CENTRAL_LADDER_POS_UPPER}) {
        SCOPED_TRACE(ladder);
        Fresh();
        status().central_ladder_pos = ladder;
        Enter(61);
        const bool up = ladder == Config::CENTRAL_LADDER_POS_UPPER;
        EXPECT_EQ(Shown("base/ladder"), up);
        // The way down is tapped in all three positions; with the ladder hidden the tap must leave
        // the player in 61.
        Tap("base/ladder/way/down");
        Wait(0.4f);
        EXPECT_EQ(status().current_stage_id, up ? 51 : 61);
    }
}

// ---- the telepod room ----

TEST_F(SeventhFloorTest, TheConnectorSwitchesThePodsPowerByWhetherAServerFeedsIt) {
    struct Case {
        int tub_location, tub_type, shaft;
        bool inter_connect, feeds;
    };
    // Power comes from a filled tub on the 7F table, or from the 8F server when it is joined with
    // the shaft low. So a carried tub with shaft 1 and a join feeds the pod, while the same tub
    // with shaft 2 does not.
    const Case cases[] = {
        {1, 1, 0, false, true},  // a new game's tub
        {1, 2, 0, false, true}, {1, 0, 0, false, false}, {0, 1, 0, false, false},
        {2, 2, 0, false, false}, {0, 1, 1, true, true},  {0, 1, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tub_location << "/" << c.tub_type << " shaft " << c.shaft << " "
                                        << c.inter_connect);
        Fresh();
        status().blood_tub_location = c.tub_location;
        status().blood_tub_type = c.tub_type;
        status().central_shaft_pos = c.shaft;
        status().server_inter_connect = c.inter_connect;
        Enter(63);
        EXPECT_TRUE(Shown("base/connector_off"));
        EXPECT_FALSE(Shown("base/connector_on"));
        EXPECT_FALSE(Shown("base/telepod/button"));

        // Both counts are taken before the tap: the plug is heard in each row, the power-up just
        // where a server feeds the pod.
        const int plugs = EffectsStarted("se_042");
        const int powered = EffectsStarted("se_093");
        Tap("base/connector_off");
        EXPECT_TRUE(status().telepod_server_connect);
        EXPECT_TRUE(Shown("base/connector_on"));
        EXPECT_FALSE(Shown("base/connector_off"));
        EXPECT_EQ(EffectsStarted("se_042"), plugs + 1);
        EXPECT_EQ(EffectsStarted("se_093"), powered + (c.feeds ? 1 : 0));
        EXPECT_EQ(Shown("base/telepod/button"), c.feeds);
        // The step takes taps just when the pod has power, so a dark pod cannot be boarded.
        EXPECT_EQ(ColliderOn("base/telepod/step"), c.feeds);
        Wait(0.6f);

        // Pulled, the pod goes dark whatever feeds it.
        const int pulls = EffectsStarted("se_042");
        const int still = EffectsStarted("se_093");
        Tap("base/connector_on");
        EXPECT_FALSE(status().telepod_server_connect);
        EXPECT_TRUE(Shown("base/connector_off"));
        EXPECT_EQ(EffectsStarted("se_042"), pulls + 1);
        EXPECT_EQ(EffectsStarted("se_093"), still);
        EXPECT_FALSE(Shown("base/telepod/button"));
        EXPECT_FALSE(ColliderOn("base/telepod/step"));
        // Still the 1 from Fresh: plugging in and pulling out are free.
        EXPECT_EQ(status().step_count, 1);

        // The plug stays in across visits, and the pod starts powered by it.
        Tap("base/connector_off");
        Enter(64);
        Enter(63);
        EXPECT_TRUE(Shown("base/connector_on"));
        EXPECT_EQ(Shown("base/telepod/button"), c.feeds);
    }
}

// From a new game's record: the 7F pod is plugged in, both symbols turned to 3,
// and the trip goes to 4F and back, each room glowing as the player arrives.
TEST_F(SeventhFloorTest, APluggedPodCarriesANewGameTo4FAndBack) {
    Fresh();
    // The tap counts below rest on these defaults: one tap takes the 7F symbol from 6 to 3, and
    // three take the 4F symbol from 0 to 3.
    ASSERT_EQ(status().blood_tub_location, Config::BLOOD_TUB_LOCATION_7F);
    ASSERT_EQ(status().telepod_marker_7f, 6);
    ASSERT_EQ(status().telepod_marker_4f, 0);
    Enter(32);
    EXPECT_FALSE(Shown("base/telepod/button"));  // nothing joins the pods yet
    Enter(63);
    Tap("base/connector_off");
    Wait(0.6f);
    Tap("base/telepod/button");
    EXPECT_EQ(status().telepod_marker_7f, 3);
    Wait(0.6f);
    // Symbols unlike: the trip ends where it began, for a step.
    Tap("base/telepod/step");
    // Here 7F shows 3 and 4F still 0. Trips that succeed get the same 2.4 s, so being in 63 is not
    // a matter of looking too soon.
    Wait(2.4f);
    EXPECT_EQ(status().current_stage_id, 63);
    EXPECT_EQ(status().step_count, 2);

    Tap("arrows/way/right");  // the way round to 4F is long: the record stands in for it
    Wait(0.4f);
    EXPECT_EQ(status().current_stage_id, 64);
    Enter(32);
    // The 4F pod has power now because the 7F plug is in. Its symbol cannot be turned without the
    // button, so the test stops here if it is missing.
    ASSERT_TRUE(Shown("base/telepod/button"));
    for (int i = 0; i < 3; ++i) {
        Tap("base/telepod/button");
        Wait(0.6f);
    }
    EXPECT_EQ(status().telepod_marker_4f, 3);
    // Sampled after the walk and the jump to 32, so that the comparisons below see the cost of the
    // trips alone.
    const int steps = status().step_count;
    Tap("base/telepod/step");
    Wait(2.4f);
    EXPECT_EQ(status().current_stage_id, 63);
    EXPECT_EQ(status().step_count, steps + 1);
    EXPECT_EQ(TriggerState("base/aura"), "Base Layer.arrive");

    // Nothing needs turning for the way back: the symbols still match.
    Tap("base/telepod/step");
    Wait(2.4f);
    EXPECT_EQ(status().current_stage_id, 32);
    EXPECT_EQ(status().step_count, steps + 2);
    EXPECT_EQ(TriggerState("base/aura"), "Base Layer.arrive");
}

TEST_F(SeventhFloorTest, TheRoomGlowsOnArrivalFromThe4FPodOnly) {
    for (const int from : {32, 64}) {
        SCOPED_TRACE(from);
        Fresh();
        Enter(from);
        Enter(63);
        // The glow goes by the room the player was in before, which the profile keeps; coming
        // straight from 32 is enough, without a pod trip.
        ASSERT_EQ(UserProfile::Instance().previous_stage_id, from);
        EXPECT_EQ(TriggerState("base/aura"), from == 32 ? "Base Layer.arrive" : "Base Layer.idle");
    }
}

// The red pod in 4F wants the kid's blood feeding the 7F server: the tub carried
// from the 2F plate and set on the 7F table, with four girls safe.
TEST_F(SeventhFloorTest, TheRedPodStandsOnceTheKidsTubFeedsThe7FServer) {
    struct Case {
        int tub_type;
        bool four_safe, red;
    };
    for (const Case c : {Case{Config::BLOOD_TUB_TYPE_KID, true, true}, Case{Config::BLOOD_TUB_TYPE_MUM, true, false},
                         Case{Config::BLOOD_TUB_TYPE_KID, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.tub_type << " " << c.four_safe);
        Fresh();
        status().blood_tub_location = Config::BLOOD_TUB_LOCATION_NONE;
        status().blood_tub_type = c.tub_type;
        // Yagami is the fourth; without her the kid's blood alone does not bring the red pod.
        if (c.four_safe) Rescue({Girl::KAKO, Girl::TANAKA, Girl::AGATSUMA, Girl::YAGAMI});
        else Rescue({Girl::KAKO, Girl::TANAKA, Girl::AGATSUMA});
        Enter(32);
        EXPECT_FALSE(Shown("base/telepod_red"));  // the tub is still carried
        Enter(64);
        Hold(Item::BLOOD_TUB);
        Tap("base/table/top");
        Wait(0.1f);
        Enter(32);
        EXPECT_EQ(Shown("base/telepod_red"), c.red);
        // The red pod takes the place of the plain one, so one of the two must show and not both.
        EXPECT_EQ(Shown("base/telepod"), !c.red);
    }
    // A doubled finish of the medicine drains the kid's tub: the red pod goes again.
    Fresh();
    Rescue({Girl::KAKO, Girl::TANAKA, Girl::AGATSUMA, Girl::YAGAMI});
    status().blood_tub_type = Config::BLOOD_TUB_TYPE_KID;
    status().install_medicine_data = true;
    // 10 plus a doubled run makes 12: the finish is a doubled one and uses up the blood in the tub
    // that Fresh left on the table.
    status().medicine_machine_progress = 10;
    Doubled(true);
    Enter(62);
    Run();
    Enter(32);
    EXPECT_FALSE(Shown("base/telepod_red"));
    Enter(64);
    EXPECT_TRUE(Shown("base/table/tub_empty"));
}

// The golden key in the 8F key hole, with the shaft lowered, joins the servers:
// the 7F rooms show the cables on, the machine counts each run twice and the pod
// takes its power from the 8F server with no tub on the 7F table.
TEST_F(SeventhFloorTest, The8FKeyHoleWithTheShaftLowJoinsThe7FServers) {
    for (const int shaft : {Config::MAIN_SHAFT_LEVEL_LOW, Config::MAIN_SHAFT_LEVEL_NORMAL}) {
        SCOPED_TRACE(shaft);
        // The key sets the join flag at either height, but its effects need the low shaft; at the
        // normal height the rooms must behave as if the servers were apart.
        const bool joined = shaft == Config::MAIN_SHAFT_LEVEL_LOW;
        Fresh();
        status().central_shaft_pos = shaft;
        status().blood_tub_location = Config::BLOOD_TUB_LOCATION_NONE;
        // Plugged in beforehand and with no tub, so that the pod's button depends on the 8F server
        // alone.
        status().telepod_server_connect = true;
        status().install_medicine_data = true;
        Enter(71);
        Hold(Item::GOLDEN_KEY_1);
        Tap("base/keyhole");
        ASSERT_TRUE(status().server_inter_connect);
        Enter(64);
        EXPECT_EQ(Shown("base/next_connector"), joined);
        Enter(65);
        EXPECT_EQ(Shown("base/next_connector"), joined);
        Enter(63);
        EXPECT_EQ(Shown("base/telepod/button"), joined);
        Enter(62);
        Run();
        // Doubled, progress 2 splits into 1 and 1 on the graphs; single, progress 1 goes to the
        // first graph alone.
        EXPECT_EQ(status().medicine_machine_progress, joined ? 2 : 1);
        EXPECT_EQ(Graph(0), Bar(1));
        EXPECT_EQ(Graph(1), Bar(joined ? 1 : 0));
    }
}

}  // namespace
}  // namespace vemra
