// The fourth floor's rooms and the telepods between 4F and 7F in a main scene
// with the HUD, the inventory and the sound manager, on the game's own templates.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/json.h"
#include "engine/paths.h"
#include "sound/audio_loop.h"
#include "stages/framework/building_map.h"
#include "stages/framework/telepod_controller.h"
#include "stages/framework/telepod_event.h"
#include "tests/stages/room_fixture.h"
#include "tests/stages/template_checks.h"

namespace vemra {
namespace {

// The tests share one pattern: write the game record through status(), call Enter so the room is
// built from it, then drive the room with Tap and Wait and read back objects, animator states,
// sounds and the record. Conditions are therefore set before Enter; a record changed afterwards
// does not by itself reach a room already standing.
class FourthFloorTest : public RoomTest {
protected:
    // A missing collider and a disabled one both give false, so an expectation of false cannot
    // tell a wrong path from a closed collider. The tests guard against that by also expecting
    // true for the same path in another state.
    bool ColliderOn(std::string_view path) const {
        auto* c = Comp<BoxCollider2D>(path);
        return c && c->enabled();
    }
    // Puts the record and inventory back to a start state between the cases of a loop, since one
    // test body runs them all. The step count becomes 1, which is why a single charged trip later
    // reads as 2. The room on screen is not rebuilt, so an Enter has to follow.
    void Fresh() {
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        inventory->AllDeleteItems();
    }
    // Taps the pod's step and lets the gate's trip run out; the stage it ended in.
    int Trip(const char* pod = "base/telepod") {
        Tap(std::string(pod) + "/step");
        Wait(2.4f);
        return status().current_stage_id;
    }
    // Gives -1 when there is no animator, so a missing part cannot pass for a machine that has
    // stopped at speed 0.
    float Speed(std::string_view path) const {
        auto* anim = Comp<Animator>(path);
        return anim ? anim->speed : -1;
    }
    AudioSingle* blade() { return audio->GetAudioSingle_blade(); }
    AudioLoop* hum() { return audio->GetAudioLoop_podcrash(); }
};

// ---- central hall ----

TEST_F(FourthFloorTest, CentralHallStairsDownFollowTheShaftsHeight) {
    struct Case {
        int height;
        bool low, bottom;
    };
    // The two stairs exclude each other: height 0 shows neither, 1 shows only stairs_0 and 2 shows
    // only stairs_1, while the way up stays open at each height.
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}}) {
        SCOPED_TRACE(c.height);
        status().central_shaft_pos = c.height;
        Enter(31);
        EXPECT_EQ(Shown("arrows/stairs_0"), c.low);
        EXPECT_EQ(Shown("arrows/stairs_1"), c.bottom);
        EXPECT_TRUE(Shown("arrows/way/up"));
    }
    // The low stairs lead to 10, the bottom ones into the sunken 1F centre.
    status().central_shaft_pos = 1;
    // The loop above last built the room at height 2, so it must be entered again at height 1
    // before stairs_0 is there to tap.
    Enter(31);
    Tap("arrows/stairs_0/down");
    Wait(0.4f);
    EXPECT_EQ(status().current_stage_id, 10);
    status().central_shaft_pos = 2;
    Enter(31);
    Tap("arrows/stairs_1/down");
    Wait(0.4f);
    EXPECT_EQ(status().current_stage_id, 29);
}

// ---- telepods ----

TEST_F(FourthFloorTest, PodPowerComesFromTheConnectorAndAFeedingServer) {
    struct Case {
        bool connect;
        int tub_location, tub_type, shaft;
        bool inter_connect, powered;
    };
    // In these rows the pod is powered when connect is set and one of two feeds holds: a tub at
    // location 1 with a type other than 0, or shaft height 1 together with inter_connect. Row six
    // has its tub at location 0 and is powered by the second feed alone; row seven drops
    // inter_connect and loses power.
    const Case cases[] = {
        {false, 1, 1, 0, false, false},  // a new game: the tub feeds the server, nothing is plugged
        {true, 1, 1, 0, false, true},
        {true, 1, 2, 0, false, true},
        {true, 1, 0, 0, false, false},  // an empty tub feeds nothing
        {true, 2, 2, 0, false, false},  // the tub is on 2F
        {true, 0, 1, 1, true, true},    // the low shaft joins the 8F server
        {true, 0, 1, 1, false, false},
        {true, 0, 1, 2, true, false},
        {false, 0, 1, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.connect << " " << c.tub_location << "/" << c.tub_type << " shaft "
                                        << c.shaft << " " << c.inter_connect);
        // A powered row ends with the step count at 2, so without this reset the next row would
        // start from the wrong count.
        Fresh();
        status().telepod_server_connect = c.connect;
        status().blood_tub_location = c.tub_location;
        status().blood_tub_type = c.tub_type;
        status().central_shaft_pos = c.shaft;
        status().server_inter_connect = c.inter_connect;
        Enter(32);
        EXPECT_EQ(Shown("base/telepod/button"), c.powered);
        EXPECT_EQ(ColliderOn("base/telepod/step"), c.powered);
        // Visibility and collider are right as soon as the room is entered, but the animator state
        // is read only after a short wait.
        Wait(0.1f);
        EXPECT_EQ(TriggerState("base/telepod/step"), c.powered ? "Base Layer.on" : "Base Layer.off");
        EXPECT_EQ(Shown("base/telepod/step/light"), c.powered);
        // An unpowered step takes no tap.
        Tap("base/telepod/step");
        Wait(2.4f);
        EXPECT_EQ(status().current_stage_id, 32);
        // The stage cannot tell a trip from an ignored tap here: the markers start at 0 and 6, so
        // even a powered pod brings the player back to 32. The step count can: a trip takes it
        // from 1 to 2, an ignored tap leaves it at 1.
        EXPECT_EQ(status().step_count, c.powered ? 2 : 1);
    }
}

// The 7F room switches its pod through SupplyPower when its connector is plugged
// or pulled; the pod itself never looks again.
TEST_F(FourthFloorTest, PowerSwitchedLaterTurnsTheStepAndButtonWithIt) {
    Enter(63);
    auto* pod = Comp<TelepodController>("base/telepod");
    ASSERT_TRUE(pod);
    EXPECT_FALSE(Shown("base/telepod/button"));
    status().telepod_server_connect = true;  // the pod does not notice by itself
    Wait(0.5f);
    EXPECT_FALSE(Shown("base/telepod/button"));
    // This call, not the record, switches the pod. Button and collider follow within the call, so
    // they are checked without a wait; the step's animator needs a moment.
    pod->SupplyPower(true, false);
    EXPECT_TRUE(Shown("base/telepod/button"));
    EXPECT_TRUE(ColliderOn("base/telepod/step"));
    Wait(0.05f);
    EXPECT_EQ(TriggerState("base/telepod/step"), "Base Layer.on");
    pod->SupplyPower(false, false);
    EXPECT_FALSE(Shown("base/telepod/button"));
    EXPECT_FALSE(ColliderOn("base/telepod/step"));
    Wait(0.05f);
    // Losing power passes through a transitional state before off. It is caught at 0.05 seconds,
    // and off is expected by 0.55, when the light must be out too.
    EXPECT_EQ(TriggerState("base/telepod/step"), "Base Layer.powering_down");
    Wait(0.5f);
    EXPECT_EQ(TriggerState("base/telepod/step"), "Base Layer.off");
    EXPECT_FALSE(Shown("base/telepod/step/light"));
    Tap("base/telepod/step");
    Wait(2.4f);
    EXPECT_EQ(status().current_stage_id, 63);
    EXPECT_EQ(status().step_count, 1);
}

TEST_F(FourthFloorTest, EachButtonTapAdvancesItsPodsSymbol) {
    status().telepod_server_connect = true;
    struct Case {
        int stage;
        int expected[5];
    };
    // The 4F marker runs 0, 1, 2, 3 and wraps to 0; the 7F marker starts at 6, wraps to 3 and
    // climbs back to 6. The only value both cycles contain is 3, the one on which a trip can
    // succeed.
    for (const Case& c : {Case{32, {0, 1, 2, 3, 0}}, Case{63, {6, 3, 4, 5, 6}}}) {
        SCOPED_TRACE(c.stage);
        Enter(c.stage);
        auto* pod = Comp<TelepodController>("base/telepod");
        ASSERT_TRUE(pod);
        // A reference rather than a copy, so each pass of the loop reads the value the last tap
        // left in the record.
        const int& marker = c.stage == 32 ? status().telepod_marker_4f : status().telepod_marker_7f;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(marker, c.expected[i]);
            // The marker value itself is the index into the symbols, so the 7F pod needs entries
            // up to index 6 although it never shows the first three.
            EXPECT_EQ(Comp<SpriteRenderer>("base/telepod/button")->sprite,
                      pod->spButtonSymbol[static_cast<std::size_t>(c.expected[i])]);
            // Five values need only four taps; the fifth pass just checks that the marker has
            // wrapped to where it began.
            if (i == 4) break;
            Tap("base/telepod/button");
            // The expected count is 1 on each pass rather than a growing total, so it stands for
            // the click of this tap alone.
            EXPECT_EQ(EffectsStarted("se_092"), 1);
            EXPECT_EQ(TriggerState("base/telepod/button"), "Base Layer.on");
            Wait(0.6f);  // the click has ended
        }
        // Turning the symbol is free: four taps leave the step count at 1, unlike a trip.
        EXPECT_EQ(status().step_count, 1);
    }
    // Each pod shows its own marker when the room is entered again.
    status().telepod_marker_4f = 2;
    Enter(32);
    EXPECT_EQ(Comp<SpriteRenderer>("base/telepod/button")->sprite.get(),
              Comp<TelepodController>("base/telepod")->spButtonSymbol[2].get());
}

TEST_F(FourthFloorTest, ATripArrivesOnlyWhenBothMarkersReadThreeElseItEndsWhereItBeganForAStep) {
    struct Case {
        int from, marker_4f, marker_7f, arrives;
    };
    // One marker at 3 is not enough from either side: 32 with 0/3 and 32 with 3/6 both end back in
    // 32. Only the 3/3 rows change the stage, to 63 from 32 and to 32 from 63.
    const Case cases[] = {
        {32, 3, 3, 63}, {32, 0, 6, 32}, {32, 0, 3, 32}, {32, 3, 6, 32}, {32, 2, 4, 32},
        {63, 3, 3, 32}, {63, 0, 6, 63}, {63, 3, 5, 63}, {63, 1, 3, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " markers " << c.marker_4f << "/" << c.marker_7f);
        Fresh();
        status().telepod_server_connect = true;
        status().telepod_marker_4f = c.marker_4f;
        status().telepod_marker_7f = c.marker_7f;
        Enter(c.from);
        EXPECT_EQ(Comp<TelepodEvent>("base/telepod")->origin_stage_id, c.from);
        EXPECT_FALSE(Shown("base/telepod/beam"));
        Tap("base/telepod/step");
        // The step closes within the tap itself, so a second tap cannot start another trip while
        // this one runs.
        EXPECT_FALSE(ColliderOn("base/telepod/step"));
        EXPECT_EQ(TriggerState("base/telepod/step"), "Base Layer.stepped");
        Wait(1.0f);
        EXPECT_TRUE(Shown("base/telepod/beam"));
        EXPECT_EQ(TriggerState("base/aura"), "Base Layer.depart");
        // One second in, the beam and aura are already showing but the player has not left; the
        // stage is settled within the remaining 1.4 seconds.
        EXPECT_EQ(status().current_stage_id, c.from);
        Wait(1.4f);
        EXPECT_EQ(status().current_stage_id, c.arrives);
        // The step is charged whether or not the trip arrives, so failed rows also read 2.
        EXPECT_EQ(status().step_count, 2);
    }
}

TEST_F(FourthFloorTest, TelepodRoomGlowsOnArrivalFromThe7FPodOnly) {
    for (const int from : {63, 31, 33}) {
        SCOPED_TRACE(from);
        Enter(from);
        Enter(32);
        // The aura's state depends on where the player came from, so the test stops here if
        // entering the two rooms in turn did not record that origin.
        ASSERT_EQ(UserProfile::Instance().previous_stage_id, from);
        EXPECT_EQ(TriggerState("base/aura"), from == 63 ? "Base Layer.arrive" : "Base Layer.idle");
    }
}

TEST_F(FourthFloorTest, RedPodStandsOnlyWithTheKidsBloodAt7FAndFourGirlsSafe) {
    struct Case {
        int tub_location, tub_type;
        bool kako, tanaka, agatsuma, yagami, red;
    };
    // The first row meets all the conditions and each later row breaks exactly one of them, so a
    // failing row names the condition that was not honoured.
    const Case cases[] = {
        {1, 2, true, true, true, true, true},
        {1, 1, true, true, true, true, false},  // the mother's blood
        {2, 2, true, true, true, true, false},  // the tub is still on 2F
        {0, 2, true, true, true, true, false},  // carried
        {1, 2, false, true, true, true, false},
        {1, 2, true, false, true, true, false},
        {1, 2, true, true, false, true, false},
        {1, 2, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tub_location << "/" << c.tub_type << " " << c.kako << c.tanaka
                                        << c.agatsuma << c.yagami);
        Fresh();
        status().blood_tub_location = c.tub_location;
        status().blood_tub_type = c.tub_type;
        status().girl_rescued[Girl::KAKO] = c.kako;
        status().girl_rescued[Girl::TANAKA] = c.tanaka;
        status().girl_rescued[Girl::AGATSUMA] = c.agatsuma;
        status().girl_rescued[Girl::YAGAMI] = c.yagami;
        status().girl_rescued[Girl::LADY] = true;  // others do not matter
        Enter(32);
        EXPECT_EQ(Shown("base/telepod_red"), c.red);
        // The two pods replace each other: exactly one of them stands in the room in each case.
        EXPECT_EQ(Shown("base/telepod"), !c.red);
    }
}

TEST_F(FourthFloorTest, RedPodIsAlwaysPoweredHumsAndLeadsToTheFinalEpisodeWhateverTheMarkers) {
    // Only the tub's type is set, because a new record already has the tub at location 1, which
    // the red pod also requires.
    status().blood_tub_type = Config::BLOOD_TUB_TYPE_KID;
    for (int g : {Girl::KAKO, Girl::TANAKA, Girl::AGATSUMA, Girl::YAGAMI}) status().girl_rescued[g] = true;
    status().telepod_server_connect = false;  // no power needed
    Enter(32);
    EXPECT_TRUE(Shown("base/telepod_red/button"));
    EXPECT_TRUE(ColliderOn("base/telepod_red/step"));
    Wait(0.1f);
    ASSERT_TRUE(hum()->IsLoopPlaying());
    // The hum fades in: it is below half volume 0.1 seconds after entry and near full at 0.6.
    EXPECT_LT(hum()->GetAudioSource()->volume(), 0.5f);
    Wait(0.5f);
    EXPECT_NEAR(hum()->GetAudioSource()->volume(), 1.0f, 0.05f);

    // Its button clicks but keeps no marker.
    Tap("base/telepod_red/button");
    EXPECT_EQ(EffectsStarted("se_092"), 1);
    EXPECT_EQ(TriggerState("base/telepod_red/button"), "Base Layer.on");
    // The markers still hold their starting values 0 and 6, so the trip below also shows that this
    // pod does not need the 3/3 match.
    EXPECT_EQ(status().telepod_marker_4f, 0);
    EXPECT_EQ(status().telepod_marker_7f, 6);

    Tap("base/telepod_red/step");
    EXPECT_FALSE(ColliderOn("base/telepod_red/step"));
    Wait(1.0f);
    EXPECT_EQ(TriggerState("base/aura"), "Base Layer.depart_red");
    Wait(1.4f);
    EXPECT_EQ(status().current_stage_id, 111);
    EXPECT_EQ(status().step_count, 2);
    Wait(0.6f);
    // The loop is not cut off by the change of stage; it fades and is expected to be silent 0.6
    // seconds after the arrival check.
    EXPECT_NEAR(hum()->GetAudioSource()->volume(), 0.0f, 0.05f);
}

// A pod's destination is a way out, held to the map like an arrow's.
TEST_F(FourthFloorTest, TheChecksHoldEachPodsDestinationToTheMap) {
    namespace fs = std::filesystem;
    const BuildingMap map = BuildingMap::Load(BuildingMap::DefaultFile());
    const fs::path original = DataRoot() / "stages" / "032_4f_east_telepod.json";
    // The process id in the name keeps test runs going on at the same time from overwriting each
    // other's copies.
    const fs::path dir = fs::temp_directory_path() / ("vemra_telepod_checks_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* pod;
        int destination;
        const char* expected;  // "" for a sound copy
    };
    // The first case writes 63, the destination the map expects, as a control: if that copy were
    // reported, the complaints about the others would prove nothing.
    for (const Case& c : {Case{"telepod", 63, ""}, Case{"telepod", 64, "the way telepods 64 is not in the map"},
                          Case{"telepod_red", 110, "the way telepods 110 is not in the map"},
                          Case{"telepod", 0, "TelepodEvent.destination_stage_id is a way out and needs a target id"}}) {
        SCOPED_TRACE(testing::Message() << c.pod << " " << c.destination);
        std::ifstream in(original, std::ios::binary);
        Json root = Json::parse(in);
        for (auto& node : root["children"][0]["children"]) {
            // The ordinary pod is recognised by its template, the red one by its name. The loop
            // variable is a reference, so the new destination lands in root and is written out
            // with it.
            const bool part = node.contains("template") && node["template"] == "parts/telepod";
            if ((std::string(c.pod) == "telepod" && part) || (node.contains("name") && node["name"] == c.pod))
                node["components"]["TelepodEvent"]["destination_stage_id"] = c.destination;
        }
        const fs::path copy = dir / original.filename();
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before CheckStage reads it.
        std::ofstream(copy, std::ios::binary) << root.dump(2);
        const auto problems = template_checks::CheckStage(copy, map);
        if (!*c.expected) {
            EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
            continue;
        }
        // The expected text may be part of any one of the problems, because a wrong destination is
        // reported more than once.
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](const std::string& p) { return p.find(c.expected) != std::string::npos; }))
            << (problems.empty() ? "no problem reported" : problems.front());
        // The way the map gives is then missing.
        {
            // Changing a destination breaks two things: the new id is wrong, and the exit the map
            // lists, 63 for the ordinary pod or 111 for the red one, no longer has a way leading
            // to it.
            const std::string missing = std::string("telepods ") + (std::string(c.pod) == "telepod" ? "63" : "111");
            EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
                return p.find("the map's exit " + missing) != std::string::npos;
            }));
        }
    }
    // A failed EXPECT does not leave the test, so the copies are still removed after one.
    fs::remove_all(dir);
}

// ---- laser blade: Yagami ----

TEST_F(FourthFloorTest, LeverWithYagamiOnThePedestalCutsHerFaceAndOpensTheDoor) {
    Enter(34);
    EXPECT_FALSE(Shown("arrows/way/left"));
    EXPECT_FALSE(ColliderOn("base/pedestal/girl"));
    Tap("base/lever");
    // The outcome is recorded at the moment of the tap, before any animation has run. With the
    // pedestal still raised, that includes the cut.
    EXPECT_TRUE(status().use_laser_blade);
    EXPECT_TRUE(status().cut_yagami_face);
    EXPECT_FALSE(status().blade_pedestal_release);
    EXPECT_TRUE(Shown("base/pedestal/blood"));
    EXPECT_TRUE(blade()->IsPlaying());
    EXPECT_FALSE(ColliderOn("base/pedestal/keyhole"));
    Wait(0.05f);
    EXPECT_EQ(TriggerState("base/lever"), "Base Layer.pulling");
    EXPECT_EQ(TriggerState("base/blade"), "Base Layer.cutting");
    EXPECT_EQ(TriggerState("base/mirai_door"), "Base Layer.opening");
    EXPECT_EQ(TriggerState("base/pedestal/girl/kao"), "Base Layer.cutting");
    EXPECT_EQ(TriggerState("base/pedestal/blood"), "Base Layer.spreading");
    EXPECT_EQ(TriggerState("base/blade_trail"), "Base Layer.flash");
    for (const char* p : {"base/gear_0", "base/gear_1"}) EXPECT_EQ(TriggerState(p), "Base Layer.turning");
    for (const char* p : {"base/chain_0", "base/chain_1"}) EXPECT_EQ(TriggerState(p), "Base Layer.running");
    EXPECT_EQ(status().step_count, 1);

    // The door's way opens at once.
    ASSERT_TRUE(Shown("arrows/way/left"));
    // The way is taken while the machine is still running, so leaving does not depend on the
    // slow-down having finished.
    Tap("arrows/way/left");
    Wait(0.4f);
    EXPECT_EQ(status().current_stage_id, 35);
}

TEST_F(FourthFloorTest, SlowDownRunsTheMachineDownAndOnlyThenFreesTheKeyhole) {
    Enter(34);
    Tap("base/lever");
    // The key is in hand from the start, so the tap half way down can fail only because the
    // keyhole is still closed.
    Hold(Item::AGATSUMA_KEY_1);
    // Measured from the lever, the cable is live at 1.9 seconds and burning at 2.1, the wheels are
    // near half speed at 4.1, the keyhole is still closed at 5.45, and by 5.55 everything has
    // stopped.
    Wait(1.9f);
    EXPECT_EQ(TriggerState("base/cable"), "Base Layer.live");
    Wait(0.2f);
    EXPECT_EQ(TriggerState("base/cable"), "Base Layer.burning");
    EXPECT_FLOAT_EQ(Speed("base/gear_0"), 1);
    Wait(0.5f + 1.5f);  // half way down
    for (const char* p : {"base/gear_0", "base/gear_1", "base/chain_0", "base/chain_1"})
        EXPECT_NEAR(Speed(p), 0.5f, 0.05f) << p;
    // Tapping the keyhole while it runs does nothing.
    Tap("base/pedestal/keyhole");
    EXPECT_FALSE(status().blade_pedestal_release);
    EXPECT_TRUE(Holds(Item::AGATSUMA_KEY_1));
    Wait(1.35f);
    EXPECT_EQ(EffectsStarted("se_018"), 0);
    EXPECT_FALSE(ColliderOn("base/pedestal/keyhole"));
    Wait(0.1f);
    for (const char* p : {"base/gear_0", "base/gear_1", "base/chain_0", "base/chain_1"})
        EXPECT_FLOAT_EQ(Speed(p), 0) << p;
    // The sound and the opening of the keyhole mark the same moment, the stop; both were checked
    // as absent 0.1 seconds earlier.
    EXPECT_EQ(EffectsStarted("se_018"), 1);
    EXPECT_TRUE(ColliderOn("base/pedestal/keyhole"));

    // The lever works once.
    Tap("base/lever");
    // Longer than the full run of about 5.5 seconds, so a second run would have reached its
    // closing sound by now.
    Wait(6.5f);
    EXPECT_EQ(EffectsStarted("se_018"), 0);
    EXPECT_TRUE(ColliderOn("base/pedestal/keyhole"));
}

TEST_F(FourthFloorTest, LeverAfterThePedestalWasLoweredSparesHerAndEndsInSilence) {
    status().blade_pedestal_release = true;
    Enter(34);
    Tap("base/lever");
    EXPECT_TRUE(status().use_laser_blade);
    EXPECT_FALSE(status().cut_yagami_face);
    EXPECT_FALSE(Shown("base/pedestal/blood"));
    Wait(0.05f);
    EXPECT_EQ(TriggerState("base/pedestal/girl/kao"), "Base Layer.whole");
    Wait(6.5f);
    EXPECT_FLOAT_EQ(Speed("base/gear_1"), 0);
    // The machine stops as usual, but the closing sound belongs to the run with the pedestal
    // raised, where the stop frees the keyhole. Here the pedestal is already down.
    EXPECT_EQ(EffectsStarted("se_018"), 0);
}

TEST_F(FourthFloorTest, LeavingMidSlowDownStopsTheRoutineAndFadesTheBlade) {
    Enter(34);
    Tap("base/lever");
    Wait(1.0f);
    Enter(31);
    Wait(1.1f);
    EXPECT_FALSE(blade()->IsPlaying());
    // Together with the earlier waits this is 8.1 seconds after the lever, well past the stop at
    // about 5.5, so a routine that had outlived its room would have played the sound.
    Wait(6.0f);
    EXPECT_EQ(EffectsStarted("se_018"), 0);
}

TEST_F(FourthFloorTest, OnlyAgatsumasKeysLowerThePedestal) {
    struct Case {
        int item;
        bool opens;
    };
    // Item 0 stands for an empty hand: nothing is held and the inventory checks below are skipped.
    for (const Case c : {Case{Item::AGATSUMA_KEY_1, true}, Case{Item::AGATSUMA_KEY_2, true},
                         Case{Item::AGATSUMA_KEY_3, true}, Case{Item::GOLDEN_KEY_1, false}, Case{Item::SCISSORS, false},
                         Case{0, false}}) {
        SCOPED_TRACE(c.item);
        Fresh();
        Enter(34);
        if (c.item) Hold(c.item);
        Tap("base/pedestal/keyhole");
        EXPECT_EQ(status().blade_pedestal_release, c.opens);
        EXPECT_EQ(ColliderOn("base/pedestal/girl"), c.opens);
        if (c.item) {
            // A key that fits is used up: it leaves the inventory and its status goes to 2. A
            // refused item stays held with status 1.
            EXPECT_EQ(Holds(c.item), !c.opens);
            EXPECT_EQ(status().item_status[c.item], c.opens ? 2 : 1);
        }
        Wait(0.05f);
        EXPECT_EQ(TriggerState("base/pedestal"), c.opens ? "Base Layer.lowering" : "Base Layer.raised");
        if (!c.opens) continue;
        Wait(1.5f);
        EXPECT_EQ(TriggerState("base/pedestal/girl"), "Base Layer.getting_up");
        // A second key does nothing.
        Hold(Item::AGATSUMA_KEY_2 == c.item ? Item::AGATSUMA_KEY_3 : Item::AGATSUMA_KEY_2);
        // The key held now is one not yet used: key 2, or key 3 when key 2 did the opening. It
        // must remain in the inventory, since a lowered pedestal takes no more keys.
        Tap("base/pedestal/keyhole");
        EXPECT_TRUE(Holds(Item::AGATSUMA_KEY_2 == c.item ? Item::AGATSUMA_KEY_3 : Item::AGATSUMA_KEY_2));
    }
}

TEST_F(FourthFloorTest, PedestalDownedOnADeadYagamiLeavesHerLying) {
    status().cut_yagami_face = true;
    status().use_laser_blade = true;
    status().girl_dead[Girl::YAGAMI] = true;
    Enter(34);
    Hold(Item::AGATSUMA_KEY_1);
    Tap("base/pedestal/keyhole");
    Wait(1.6f);
    // At about this time after the key a living Yagami would be getting up; the death record keeps
    // her in the dead state instead.
    EXPECT_EQ(TriggerState("base/pedestal/girl"), "Base Layer.dead");
    // Dead, she answers no tap.
    Tap("base/pedestal/girl");
    EXPECT_FALSE(FindOpenWindow("iteminfo"));
}

TEST_F(FourthFloorTest, BladeRoomIsRebuiltFromTheRecord) {
    struct Case {
        bool released, lever, cut, dead, rescued, pod_ride;
        const char* girl_state;  // "" hidden
        const char* kao_state;   // "" hidden
        bool skin, fall, blood, door, girl_tap;
    };
    // The expected columns follow from the record: blood from the cut, door and left way from the
    // lever, skin and fallen face from her death. She can be tapped only when released and still
    // present; being rescued or riding a pod hides her.
    const Case cases[] = {
        {false, false, false, false, false, false, "Base Layer.lying", "Base Layer.whole", false, false, false, true, false},
        {false, true, true, false, false, false, "Base Layer.lying", "Base Layer.cut", false, false, true, false, false},
        {false, true, true, true, false, false, "Base Layer.lying", "", true, true, true, false, false},
        {true, false, false, false, false, false, "Base Layer.sitting", "Base Layer.whole", false, false, false, true, true},
        {true, true, false, false, false, false, "Base Layer.sitting", "Base Layer.whole", false, false, false, false, true},
        {true, true, true, false, false, false, "Base Layer.sitting", "Base Layer.cut", false, false, true, false, true},
        {true, true, true, false, true, false, "", "", false, false, true, false, false},
        {true, true, false, false, false, true, "", "", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "released " << c.released << " lever " << c.lever << " cut " << c.cut
                                        << " dead " << c.dead << " rescued " << c.rescued << " pod " << c.pod_ride);
        Fresh();
        status().blade_pedestal_release = c.released;
        status().use_laser_blade = c.lever;
        status().cut_yagami_face = c.cut;
        status().girl_dead[Girl::YAGAMI] = c.dead;
        status().girl_rescued[Girl::YAGAMI] = c.rescued;
        if (c.pod_ride) status().pod_ride_girl = Girl::YAGAMI;
        Enter(34);
        Wait(0.05f);
        const bool girl = *c.girl_state != 0;
        EXPECT_EQ(Shown("base/pedestal/girl"), girl);
        if (girl) {
            EXPECT_EQ(TriggerState("base/pedestal/girl"), c.girl_state);
        }
        // An empty face state with the girl present means the face must be hidden, as in the row
        // where she is dead. When she is hidden herself, her face is not checked.
        if (*c.kao_state) {
            EXPECT_EQ(TriggerState("base/pedestal/girl/kao"), c.kao_state);
        } else if (girl) {
            EXPECT_FALSE(Shown("base/pedestal/girl/kao"));
        }
        EXPECT_EQ(Shown("base/pedestal/girl/kao_skin"), c.skin);
        EXPECT_EQ(Shown("base/kao_fall"), c.fall);
        if (c.skin) {
            EXPECT_EQ(TriggerState("base/pedestal/girl/inflame"), "Base Layer.swelling");
        }
        EXPECT_EQ(Shown("base/pedestal/blood"), c.blood);
        if (c.blood) {
            // A room built from the record shows finished states such as spread, down, burnt and
            // lowered, not the moving ones seen right after the lever or key.
            EXPECT_EQ(TriggerState("base/pedestal/blood"), "Base Layer.spread");
        }
        EXPECT_EQ(Shown("base/mirai_door"), c.door);
        EXPECT_EQ(Shown("arrows/way/left"), c.lever);
        EXPECT_EQ(TriggerState("base/lever"), c.lever ? "Base Layer.down" : "Base Layer.up");
        EXPECT_EQ(TriggerState("base/cable"), c.lever ? "Base Layer.burnt" : "Base Layer.live");
        EXPECT_EQ(TriggerState("base/pedestal"), c.released ? "Base Layer.lowered" : "Base Layer.raised");
        EXPECT_EQ(ColliderOn("base/pedestal/girl"), c.girl_tap);
        // Rebuilding a room where the lever was already pulled must not start the blade again, nor
        // cost a step.
        EXPECT_FALSE(blade()->IsPlaying());
        EXPECT_EQ(status().step_count, 1);
    }
}

TEST_F(FourthFloorTest, FreedYagamiIsRescuedThroughHerDialog) {
    status().blade_pedestal_release = true;
    Enter(34);
    Tap("base/pedestal/girl");
    GameObject* w = Window("GirlInfo");
    ASSERT_TRUE(w);
    // Declining changes nothing, so she stays and the next tap can open the dialog again.
    Press(w, "OnClickNo");
    EXPECT_FALSE(status().girl_rescued[Girl::YAGAMI]);
    EXPECT_TRUE(Shown("base/pedestal/girl"));
    Tap("base/pedestal/girl");
    Press(Window("GirlInfo"), "OnClickYes");
    EXPECT_TRUE(status().girl_rescued[Girl::YAGAMI]);
    EXPECT_FALSE(Shown("base/pedestal/girl"));
    // Leaving and returning builds the room anew, which shows that her absence comes from the
    // record and not just from the object hidden by the dialog.
    Enter(31);
    Enter(34);
    EXPECT_FALSE(Shown("base/pedestal/girl"));
}

}  // namespace
}  // namespace vemra
