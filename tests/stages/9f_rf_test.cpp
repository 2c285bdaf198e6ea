// The 9F centre and the roof rooms round the pod in a main scene with the HUD,
// the inventory and the sound manager, on the game's own templates: the shaft's
// head and its hatches, the acid pool with its valve, copper board and key, the
// charger, the emblem bay and Tanaka at the east end.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "inventory/battery_indicator_controller.h"
#include "sound/audio_loop.h"
#include "stages/rf/_9r_acidpool_controller.h"
#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

// Drives the roof rooms by writing the saved game record, entering a room and comparing what it
// shows with that record. The tables pin how a room draws itself on entry; the longer tests tap
// objects and step time to pin delayed effects, sounds and what a walk costs. One scene, inventory
// and audio serve every case of a loop, so held items, running loops and sound counts carry over
// from case to case unless the test deals with them.
class RoofTest : public RoomTest {
protected:
    // Replaces the whole record but leaves the inventory, the running sounds and the room on
    // screen as they are. The room must be entered again afterwards to take up the new values.
    // Steps start at 1, so one walk makes 2.
    void Fresh() {
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
    }
    // Reads the collider's own flag and says nothing of whether the object is active, so a hidden
    // object can still answer true. A missing collider counts as off.
    bool ColliderOn(std::string_view path) {
        auto* c = Comp<BoxCollider2D>(path);
        return c && c->enabled();
    }
    // Tells of the renderer's flag alone, for parts that stay in place and have just their picture
    // switched.
    bool PictureOn(std::string_view path) {
        auto* r = Comp<SpriteRenderer>(path);
        return r && r->enabled();
    }
    // An empty name stands for both a missing renderer and a renderer without a sprite.
    std::string Picture(std::string_view path) {
        auto* r = Comp<SpriteRenderer>(path);
        return r && r->sprite ? r->sprite->name : "";
    }
    float Y(std::string_view path) { return Obj(path)->position().y; }
    AudioLoop* drain() { return audio->GetAudioLoop_pool_draining(); }
    AudioLoop* react() { return audio->GetAudioLoop_acid_react(); }
    // A walk to a room and back, each way a step.
    void Walk(int there, int back, std::string_view arrow_there, std::string_view arrow_back) {
        // The caller must already stand in the room named by back. The ASSERTs end this helper,
        // not the test that called it, so a failed walk is reported and the caller's later checks
        // still run.
        Tap(arrow_there);
        Wait(0.4f);
        ASSERT_EQ(status().current_stage_id, there);
        Tap(arrow_back);
        Wait(0.4f);
        ASSERT_EQ(status().current_stage_id, back);
    }
};

// ---- 9F centre ----

TEST_F(RoofTest, CentreShowsTheHeadOrTheFlatFloorAndTheHatchesByTheTools) {
    struct Case {
        int shaft;
        bool cutter, scissors, launched;
        bool top;                  // the head shown, else the flat floor
        bool cover_0, cover_1;     // covers shown
    };
    // Before the launch each tool in place takes away its own cover: the cutter hatch_0, the
    // scissors hatch_1. With both set neither cover shows; with neither set both do. The launched
    // row has both tools set and still expects both covers.
    for (const Case c : {
             Case{0, true, false, false, true, false, true},   // a new game: the cutter is in place
             Case{0, false, false, false, true, true, true},
             Case{0, true, true, false, true, false, false},
             Case{0, false, true, false, true, true, false},
             Case{1, true, true, false, false, false, false},
             Case{1, false, false, false, false, true, true},
             Case{1, true, true, true, false, true, true},     // after the launch the covers stay as drawn
         }) {
        SCOPED_TRACE(testing::Message() << "shaft " << c.shaft << " cutter " << c.cutter << " scissors " << c.scissors
                                        << " launched " << c.launched);
        Fresh();
        status().central_shaft_pos = c.shaft;
        status().set_east_chaincutter = c.cutter;
        status().set_west_scissors = c.scissors;
        status().launched_pod = c.launched;
        // The centre is two rooms, one for each shaft height tried here, so the room entered has
        // to agree with central_shaft_pos.
        Enter(c.shaft == 0 ? 81 : 89);
        EXPECT_EQ(Shown("base/top"), c.top);
        EXPECT_EQ(Shown("base/flat"), !c.top);
        const char* look = c.top ? "base/top/" : "base/flat/";
        EXPECT_EQ(Shown(std::string(look) + "hatch_0"), c.cover_0);
        EXPECT_EQ(Shown(std::string(look) + "hatch_1"), c.cover_1);
        // Both looks keep their covers in step, for when the other one shows.
        const char* other = c.top ? "base/flat/" : "base/top/";
        // activeSelf ignores the parent. The other look is switched off as a whole, so a check
        // through its parents would be false for both covers and prove nothing.
        EXPECT_EQ(Obj(std::string(other) + "hatch_0")->activeSelf(), c.cover_0);
        EXPECT_EQ(Obj(std::string(other) + "hatch_1")->activeSelf(), c.cover_1);
        EXPECT_EQ(Shown("arrows/way/down"), c.top);
        EXPECT_EQ(Shown("arrows/way/left"), !c.top);
        EXPECT_EQ(Shown("arrows/way/right"), !c.top);
        EXPECT_TRUE(Shown("arrows/way/up"));
    }
}

TEST_F(RoofTest, CentreWaysLeadDownFromTheHeadAndAcrossTheFlatFloor) {
    struct Case {
        int shaft, from;
        const char* arrow;
        int to;
    };
    // Room 81 is the head and 89 the flat floor. Both lead up to 80, but the way down belongs to
    // the head and the ways across to the floor.
    for (const Case c : {Case{0, 81, "arrows/way/down", 71}, Case{0, 81, "arrows/way/up", 80},
                         Case{1, 89, "arrows/way/left", 82}, Case{1, 89, "arrows/way/right", 84},
                         Case{1, 89, "arrows/way/up", 80}}) {
        SCOPED_TRACE(c.arrow);
        Fresh();
        status().central_shaft_pos = c.shaft;
        Enter(c.from);
        Tap(c.arrow);
        Wait(0.4f);
        EXPECT_EQ(status().current_stage_id, c.to);
        // Fresh starts the count at 1, so 2 means the walk cost exactly one step.
        EXPECT_EQ(status().step_count, 2);
    }
    // The head's hidden ways across stay shut.
    Fresh();
    // No shaft height is set here: the test relies on a new record having the shaft at 0, where
    // the head stands.
    Enter(81);
    Tap("arrows/way/left");
    Wait(0.4f);
    EXPECT_EQ(status().current_stage_id, 81);
}

// ---- acid pool ----

TEST_F(RoofTest, SurfaceFallsByWholeUnitsWithTheLevel) {
    struct Case {
        int level;
        float y;
    };
    // The surface moves in whole units, not evenly with the level. The thirteen levels from 26
    // down to 13 lower it by 4 units, yet the single level from 10 to 9 lowers it by a full one.
    for (const Case c : {Case{26, 22.5f}, Case{25, 21.5f}, Case{13, 18.5f}, Case{10, 17.5f}, Case{9, 16.5f}}) {
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(_9r_acidpool_controller::SurfaceY(c.level), c.y);
    }
}

TEST_F(RoofTest, PoolStartsFromTheValveTheLevelAndTheBoard) {
    struct Case {
        const char* what;
        bool open, copper;
        int level;
        bool key_taken;
        bool acid;
        float y;
        const char* picture;
        const char* effect;  // the one effect shown, "" for none
        bool key, drain_loop, react_loop;
    };
    // Three bands of level matter: above 8 the deep picture sinks with the level, from 8 to 1 the
    // shallow picture sits back at 22.5, and at 0 the acid is hidden. The key can be reached from
    // 8 down unless taken. A loop needs acid left: the drain loop also needs the valve open, the
    // reaction loop the board. With the board in, the reaction effect takes the place of the drain
    // one.
    for (const Case c : {
             Case{"full and shut", false, false, 26, false, true, 22.5f, "rf/acid", "stable", false, false, false},
             Case{"just opened", true, false, 26, false, true, 22.5f, "rf/acid", "drain", false, true, false},
             Case{"at 9", true, false, 9, false, true, 16.5f, "rf/acid", "drain", false, true, false},
             Case{"shallow at 8", true, false, 8, false, true, 22.5f, "rf/acid_shallow", "drain_shallow", true, true, false},
             Case{"shallow, key taken", true, false, 3, true, true, 22.5f, "rf/acid_shallow", "drain_shallow", false, true, false},
             Case{"empty", true, false, 0, false, false, 22.5f, "rf/acid", "", true, false, false},
             Case{"board, shut", false, true, 26, false, true, 22.5f, "rf/acid", "react", false, false, true},
             Case{"board, at 12", true, true, 12, false, true, 17.5f, "rf/acid", "react", false, true, true},
             Case{"board, shallow", true, true, 5, false, true, 22.5f, "rf/acid_shallow", "react_shallow", true, true, true},
             Case{"board, empty", true, true, 0, false, false, 22.5f, "rf/acid", "", true, false, false},
         }) {
        SCOPED_TRACE(c.what);
        Fresh();
        status().drain_acid_pool = c.open;
        status().set_copper_board = c.copper;
        status().acid_pool_drain_level = c.level;
        // A status of 1 marks the key as taken, which is enough to keep it off the bottom without
        // putting it in the inventory.
        if (c.key_taken) status().item_status[Item::GOLDEN_KEY_3] = 1;
        Enter(82);
        // The drain loop has to be at full volume by the check further down, so it is given time
        // to get there.
        Wait(0.6f);
        EXPECT_EQ(Shown("base/acid"), c.acid);
        // Checked for the empty pool too: the hidden surface is expected at its full height of
        // 22.5, not at the lowest one.
        EXPECT_FLOAT_EQ(Y("base/acid"), c.y);
        EXPECT_EQ(Picture("base/acid"), c.picture);
        for (const char* effect : {"stable", "drain", "drain_shallow", "react", "react_shallow"})
            EXPECT_EQ(Shown(std::string("base/acid/") + effect), std::string(effect) == c.effect) << effect;
        // Both halves are needed, since ColliderOn alone does not see whether the key object is
        // hidden.
        EXPECT_EQ(ColliderOn("base/key") && Shown("base/key"), c.key);
        EXPECT_EQ(PictureOn("base/socket/copper"), c.copper);
        EXPECT_EQ(ColliderOn("base/valve"), !c.open);
        EXPECT_EQ(TriggerState("base/container_door"), c.open ? "Base Layer.open" : "Base Layer.closed");
        EXPECT_EQ(ColliderOn("base/copper"), c.open);
        EXPECT_EQ(drain()->IsLoopPlaying(), c.drain_loop);
        EXPECT_EQ(react()->IsLoopPlaying(), c.react_loop);
        if (c.drain_loop) {
            EXPECT_FLOAT_EQ(drain()->GetAudioSource()->volume(), 1.0f);
        }
        // Leaving must silence both loops within about a second. It also gives the next case a
        // quiet start, as the sound manager is shared by the whole table.
        Enter(83);
        Wait(1.1f);
        EXPECT_FALSE(drain()->IsLoopPlaying());
        EXPECT_FALSE(react()->IsLoopPlaying());
    }
}

TEST_F(RoofTest, ValveOpensOnceAndTheDrainStartsASecondLater) {
    Enter(82);
    EXPECT_FALSE(ColliderOn("base/copper"));
    Tap("base/valve");
    EXPECT_TRUE(status().drain_acid_pool);
    EXPECT_FALSE(ColliderOn("base/valve"));
    EXPECT_TRUE(ColliderOn("base/copper"));
    // Opening the valve is not a step, so the level does not fall until the player walks.
    EXPECT_EQ(status().step_count, 1);
    // The two waits bracket the delay: nothing at 0.9 seconds, running by 1.1. Shortening the
    // first or lengthening the second loosens the check on the one second.
    Wait(0.9f);
    EXPECT_FALSE(drain()->IsLoopPlaying());
    EXPECT_TRUE(Shown("base/acid/stable"));
    Wait(0.2f);
    EXPECT_TRUE(drain()->IsLoopPlaying());
    EXPECT_FALSE(Shown("base/acid/stable"));
    EXPECT_TRUE(Shown("base/acid/drain"));
    Wait(1.0f);
    EXPECT_EQ(TriggerState("base/valve"), "Base Layer.open");
    EXPECT_EQ(TriggerState("base/container_door"), "Base Layer.open");
    // About a second after its start the loop should have reached full volume; the tolerance
    // leaves room for the last frames of the rise.
    EXPECT_NEAR(drain()->GetAudioSource()->volume(), 1.0f, 0.02f);

    // The copper inside can now be taken.
    Tap("base/copper");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::COPPER));
    EXPECT_FALSE(Shown("base/copper"));
}

TEST_F(RoofTest, CopperBoardReactsHalfASecondAfterItIsSet) {
    struct Case {
        const char* what;
        bool open;
        int level;
        const char* effect;
    };
    for (const Case c : {Case{"before the valve", false, 26, "react"}, Case{"while draining", true, 20, "react"},
                         Case{"shallow", true, 6, "react_shallow"}}) {
        SCOPED_TRACE(c.what);
        Fresh();
        status().drain_acid_pool = c.open;
        status().acid_pool_drain_level = c.level;
        Enter(82);
        // From the second case on, the case before has left the reaction loop running. It has to
        // be gone by the check straight after the board goes in, or that check fails.
        Wait(0.6f);
        // Not without the board.
        Hold(Item::BATTERY);
        Tap("base/socket");
        EXPECT_FALSE(status().set_copper_board);
        EXPECT_TRUE(Holds(Item::BATTERY));

        Hold(Item::COPPER);
        // Sound starts add up over the cases, so the test compares with a count taken just before
        // the tap.
        const int sounds = EffectsStarted("se_066");
        Tap("base/socket");
        EXPECT_TRUE(status().set_copper_board);
        // 2 marks the copper as used up for good. The battery and the sunshade, which can be
        // picked up again after being placed, go back to 0 instead.
        EXPECT_EQ(status().item_status[Item::COPPER], 2);
        EXPECT_TRUE(PictureOn("base/socket/copper"));
        EXPECT_EQ(EffectsStarted("se_066"), sounds + 1);
        EXPECT_FALSE(react()->IsLoopPlaying());
        Wait(0.55f);
        EXPECT_TRUE(react()->IsLoopPlaying());
        for (const char* effect : {"stable", "drain", "drain_shallow", "react", "react_shallow"})
            EXPECT_EQ(Shown(std::string("base/acid/") + effect), std::string(effect) == c.effect) << effect;
        // Fresh does not touch the inventory, and the refused battery is still in it.
        inventory->AllDeleteItems();
    }

    // The board set first, the valve adds no drain ripple over the reaction.
    Fresh();
    Enter(83);  // the last pool's loops fade out first
    Wait(1.1f);
    // Written to the record while standing in 83, so that entering 82 finds the board already in
    // place and starts the reaction without a tap on the socket.
    status().set_copper_board = true;
    Enter(82);
    Tap("base/valve");
    // Longer than the valve's one second delay, so the drain has started. Its sound joins the
    // reaction's, but its picture must not.
    Wait(1.2f);
    EXPECT_TRUE(drain()->IsLoopPlaying());
    EXPECT_TRUE(react()->IsLoopPlaying());
    EXPECT_FALSE(Shown("base/acid/drain"));
    EXPECT_TRUE(Shown("base/acid/react"));
}

TEST_F(RoofTest, LeavingBeforeTheDrainStartsLeavesItToTheNextVisit) {
    Enter(82);
    Tap("base/valve");
    Tap("arrows/way/left");
    // Runs past the moment the delayed start was due. The start must die with the room and not
    // sound in 83.
    Wait(1.5f);
    EXPECT_EQ(status().current_stage_id, 83);
    EXPECT_FALSE(drain()->IsLoopPlaying());
    EXPECT_EQ(status().acid_pool_drain_level, 25);  // the walk was the first draining step
    Tap("arrows/way/right");
    Wait(1.0f);
    EXPECT_EQ(status().current_stage_id, 82);
    EXPECT_EQ(status().acid_pool_drain_level, 24);
    EXPECT_TRUE(drain()->IsLoopPlaying());
    EXPECT_TRUE(Shown("base/acid/drain"));
    // Levels 25 and 24 share one height, so the second step is seen in the level and not in the
    // surface.
    EXPECT_FLOAT_EQ(Y("base/acid"), 21.5f);
}

TEST_F(RoofTest, KeyOnTheBottomIsReachedOnceThePoolIsShallow) {
    status().drain_acid_pool = true;
    status().acid_pool_drain_level = 10;
    Enter(82);
    EXPECT_FALSE(ColliderOn("base/key"));
    // The walk takes the level from 10 to 9 to 8, and 8 is the first level at which the key can be
    // reached.
    Walk(83, 82, "arrows/way/left", "arrows/way/right");  // two steps: 8
    EXPECT_EQ(status().acid_pool_drain_level, 8);
    EXPECT_TRUE(ColliderOn("base/key"));
    Tap("base/key");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::GOLDEN_KEY_3));
    Walk(83, 82, "arrows/way/left", "arrows/way/right");
    EXPECT_FALSE(Shown("base/key"));
}

TEST_F(RoofTest, PoolRightArrowLeadsIntoTheShaftByItsHeight) {
    // The shaft is a different room at each height; the arrow has to pick the one that matches the
    // record at the time of the tap.
    for (const auto& [shaft, to] : {std::pair{0, 81}, std::pair{1, 89}, std::pair{2, 91}}) {
        SCOPED_TRACE(shaft);
        Fresh();
        status().central_shaft_pos = shaft;
        Enter(82);
        Tap("arrows/way/right");
        Wait(0.4f);
        EXPECT_EQ(status().current_stage_id, to);
    }
}

// ---- charger ----

TEST_F(RoofTest, ChargerNeonAndBatteryFollowTheRecord) {
    struct Case {
        bool copper;
        int level, location, charge;
        bool neon, battery;
    };
    // The neon needs the board and some acid left, and does not care about the battery or the
    // valve. The battery shows at location 2 alone, so the row with location 1 keeps the charger
    // empty. Without a battery the lamp shows led_0 whatever the charge says, as in the first row
    // with a charge of 8.
    for (const Case c : {Case{false, 26, 0, 8, false, false}, Case{true, 26, 0, 8, true, false},
                         Case{true, 1, 2, 15, true, true}, Case{true, 0, 2, 3, false, true},
                         Case{false, 12, 2, 0, false, true}, Case{true, 12, 1, 8, true, false}}) {
        SCOPED_TRACE(testing::Message() << "copper " << c.copper << " level " << c.level << " at " << c.location);
        Fresh();
        status().set_copper_board = c.copper;
        status().acid_pool_drain_level = c.level;
        status().battery_location = c.location;
        status().battery_charge_level = c.charge;
        Enter(83);
        EXPECT_EQ(Shown("base/neon"), c.neon);
        EXPECT_EQ(Shown("base/battery"), c.battery);
        auto* lamp = Comp<BatteryIndicatorController>("base/lamp");
        EXPECT_EQ(lamp->isSetBattery, c.battery);
        // The expected picture comes from the controller's own table, so this checks that the lamp
        // gets the right charge, not where the limits between the lights lie.
        const int led = c.battery ? BatteryIndicatorController::LedForCharge(c.charge) : 0;
        EXPECT_EQ(Picture("base/lamp"), "5f/led_" + std::to_string(led));
    }
}

TEST_F(RoofTest, BatterySetInTheChargerGainsChargeWhileTheBoardReacts) {
    status().set_copper_board = true;
    status().drain_acid_pool = true;
    status().acid_pool_drain_level = 3;
    status().battery_charge_level = 2;
    Enter(83);
    Tap("base/socket");  // nothing held
    EXPECT_EQ(status().battery_location, 0);
    Hold(Item::BATTERY);
    Tap("base/socket");
    EXPECT_EQ(status().battery_location, Config::BATTERY_LOCATION_CHARGER);
    // Unlike the used copper, the battery returns to 0, as it can be taken out again.
    EXPECT_EQ(status().item_status[Item::BATTERY], 0);
    EXPECT_FALSE(Holds(Item::BATTERY));
    EXPECT_TRUE(Shown("base/battery"));
    EXPECT_EQ(EffectsStarted("se_079"), 1);
    EXPECT_EQ(Picture("base/lamp"), "5f/led_" + std::to_string(BatteryIndicatorController::LedForCharge(2)));

    Walk(82, 83, "arrows/way/right", "arrows/way/left");  // two steps, six each
    EXPECT_EQ(status().acid_pool_drain_level, 1);
    // Level 3 falls to 2 and the charge rises from 2 to 8; level 2 falls to 1 and the charge rises
    // to 14.
    EXPECT_EQ(status().battery_charge_level, 14);
    EXPECT_TRUE(Shown("base/neon"));
    Walk(82, 83, "arrows/way/right", "arrows/way/left");  // the pool runs dry on the first
    EXPECT_EQ(status().acid_pool_drain_level, 0);
    // The step from 1 to 0 adds nothing: what counts is the acid left after the step, not before
    // it. Swapping the order of draining and charging would give 20 here.
    EXPECT_EQ(status().battery_charge_level, 14);
    EXPECT_FALSE(Shown("base/neon"));

    // Taken again, the lamp goes out.
    Tap("base/battery");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::BATTERY));
    EXPECT_EQ(status().battery_location, 0);
    EXPECT_EQ(Picture("base/lamp"), "5f/led_0");
}

// ---- east bay ----

TEST_F(RoofTest, SideArrowsStandHigherOnlyWhileTheShaftIsLow) {
    struct Case {
        int room;
        const char* arrow;
    };
    // These are arrows on the sides; the pool's right arrow, which leads into the shaft, is not
    // among them.
    for (const Case c : {Case{82, "arrows/way/left"}, Case{83, "arrows/way/left"}, Case{84, "arrows/way/right"}}) {
        for (int shaft : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << c.room << " at height " << shaft);
            Fresh();
            status().central_shaft_pos = shaft;
            Enter(c.room);
            EXPECT_FLOAT_EQ(Y(c.arrow), shaft == 1 ? 24.0f : 0.0f);
            EXPECT_TRUE(Shown(c.arrow));
        }
    }
}

TEST_F(RoofTest, EmblemGoesDarkOnlyUnderTheNewCover) {
    // A cover on the panel is not enough to darken the emblem: 3 leaves it lit, and 2 is the value
    // the sunshade sets.
    for (const auto& [cover, lit] : {std::pair{0, true}, std::pair{2, false}, std::pair{3, true}}) {
        SCOPED_TRACE(cover);
        Fresh();
        status().blackout_on_solarpanel = cover;
        Enter(84);
        EXPECT_EQ(Shown("base/emblem_lit"), lit);
    }
}

// ---- east end: Tanaka and the solar panel ----

TEST_F(RoofTest, TanakaShowsAtTheEastEndOnlyWhileSheIsThere) {
    struct Case {
        int crawl;
        bool purified, rescued;
        int rider;
        bool roam, fine;
    };
    // She is at this end at crawl position 3 alone. There the record decides her look: roaming
    // until purified, then fine until rescued. Another girl riding in the pod changes nothing.
    for (const Case c : {Case{0, false, false, -1, false, false}, Case{2, false, false, -1, false, false},
                         Case{3, false, false, -1, true, false}, Case{3, true, false, -1, false, true},
                         Case{3, true, true, -1, false, false}, Case{3, true, true, Girl::TANAKA, false, false},
                         Case{3, true, false, Girl::AKUTSU, false, true}, Case{4, false, false, -1, false, false}}) {
        SCOPED_TRACE(testing::Message() << "crawl " << c.crawl << " purified " << c.purified << " rescued "
                                        << c.rescued << " rider " << c.rider);
        Fresh();
        status().tanaka_crawl_pos = c.crawl;
        status().tanaka_purified_body = c.purified;
        status().girl_rescued[Girl::TANAKA] = c.rescued;
        status().pod_ride_girl = c.rider;
        Enter(87);
        EXPECT_EQ(Shown("base/tanaka_roam"), c.roam);
        EXPECT_EQ(Shown("base/tanaka_fine"), c.fine);
        // The cure's effect belongs to the moment of the tap, so entering with her already
        // purified must not show it.
        EXPECT_FALSE(Shown("base/purifying"));
    }
}

TEST_F(RoofTest, RoamingTanakaAnswersWithoutTheMedicine) {
    status().tanaka_crawl_pos = 3;
    Enter(87);
    Hold(Item::COPPER);
    // Asked twice, since the answer has to come again after it is closed and must not use up the
    // copper.
    for (int i = 0; i < 2; ++i) {
        Tap("base/tanaka_roam");
        GameObject* notice = Window("NoticeInfo");
        ASSERT_TRUE(notice);
        auto* text = notice->Find("Image/Text")->GetComponent<Text>();
        EXPECT_EQ(text->text, SystemLang::Instance().GetNoticeText("notice_not_human", "en"));
        Press(notice, "OnClickOK");
        inventory->SelectItem(0, false);
    }
    EXPECT_FALSE(status().tanaka_purified_body);
    EXPECT_TRUE(Holds(Item::COPPER));
}

TEST_F(RoofTest, MedicineCuresTanakaAndSheComesRoundToBeRescued) {
    status().tanaka_crawl_pos = 3;
    Enter(87);
    Hold(Item::RENATURATION);
    Tap("base/tanaka_roam");
    // The record changes at the tap, before any of the show. That is what lets the player leave
    // midway without losing the cure.
    EXPECT_TRUE(status().tanaka_purified_body);
    EXPECT_EQ(status().item_status[Item::RENATURATION], 2);
    EXPECT_TRUE(Shown("base/purifying"));
    // She stays visible for about two seconds more, so the collider has to go at once to keep
    // further taps off her.
    EXPECT_FALSE(ColliderOn("base/tanaka_roam"));
    EXPECT_EQ(EffectsStarted("se_090"), 1);
    // Times from the tap: at 1.9 seconds she still roams, at 2.1 she lies resting, at 3.9 se_091
    // has not sounded, at 4.2 it has, and at 4.9 she is awake. The waits add up, so changing one
    // shifts the later checks.
    Wait(1.9f);
    EXPECT_TRUE(Shown("base/tanaka_roam"));
    Wait(0.2f);
    EXPECT_FALSE(Shown("base/tanaka_roam"));
    EXPECT_TRUE(Shown("base/tanaka_fine"));
    EXPECT_EQ(TriggerState("base/tanaka_fine"), "Base Layer.resting");
    Wait(1.8f);
    EXPECT_EQ(EffectsStarted("se_091"), 0);
    Wait(0.3f);
    EXPECT_EQ(EffectsStarted("se_091"), 1);
    Wait(0.7f);
    EXPECT_EQ(TriggerState("base/tanaka_fine"), "Base Layer.awake");

    Tap("base/tanaka_fine");
    // No must leave both her and the record unchanged, so that she can be asked again.
    Press(Window("GirlInfo"), "OnClickNo");
    EXPECT_TRUE(Shown("base/tanaka_fine"));
    EXPECT_FALSE(status().girl_rescued[Girl::TANAKA]);
    Tap("base/tanaka_fine");
    Press(Window("GirlInfo"), "OnClickYes");
    EXPECT_TRUE(status().girl_rescued[Girl::TANAKA]);
    EXPECT_FALSE(Shown("base/tanaka_fine"));
    // Going out and back makes the room draw her from the record, not from what the window left
    // behind.
    Enter(86);
    Enter(87);
    EXPECT_FALSE(Shown("base/tanaka_fine"));
    EXPECT_FALSE(Shown("base/tanaka_roam"));
}

TEST_F(RoofTest, LeavingMidCureDropsTheRestAndShowsHerCuredOnReturn) {
    // One leaves before the change of figure at about 2 seconds, the other after it but before
    // se_091 at about 4.
    for (float leave_after : {0.5f, 3.0f}) {
        SCOPED_TRACE(leave_after);
        Fresh();
        status().tanaka_crawl_pos = 3;
        Enter(87);
        Hold(Item::RENATURATION);
        Tap("base/tanaka_roam");
        Wait(leave_after);
        Tap("arrows/way/left");
        Wait(0.4f);
        ASSERT_EQ(status().current_stage_id, 86);
        const int come_round = EffectsStarted("se_091");
        // Even the early leaver, gone at 0.5 seconds, is now at about 4.9 from the tap, past the
        // time when se_091 would have sounded.
        Wait(4.0f);
        EXPECT_EQ(EffectsStarted("se_091"), come_round);
        Tap("arrows/way/right");
        Wait(0.4f);
        ASSERT_EQ(status().current_stage_id, 87);
        EXPECT_TRUE(status().tanaka_purified_body);
        EXPECT_FALSE(Shown("base/tanaka_roam"));
        EXPECT_TRUE(Shown("base/tanaka_fine"));
        EXPECT_FALSE(Shown("base/purifying"));
        EXPECT_EQ(status().tanaka_crawl_pos, 3);
    }
}

TEST_F(RoofTest, NewCoverOnTheSolarPanelLowersTheShaftAndDarkensTheEmblem) {
    status().blackout_on_solarpanel = Config::BLACKOUT_PANEL_NONE;
    Enter(87);
    EXPECT_TRUE(Shown("base/panel"));
    EXPECT_FALSE(Shown("base/sheet"));
    Tap("base/panel");  // nothing held
    EXPECT_EQ(status().blackout_on_solarpanel, 0);

    Hold(Item::SUNSHADE);
    Tap("base/panel");
    EXPECT_EQ(status().blackout_on_solarpanel, Config::BLACKOUT_PANEL_NEW);
    EXPECT_EQ(status().central_shaft_pos, Config::MAIN_SHAFT_LEVEL_LOW);
    EXPECT_EQ(status().item_status[Item::SUNSHADE], 0);
    EXPECT_TRUE(Shown("base/sheet"));
    // The sheet shows at once, but the panel beneath it is hidden later, so it is checked after a
    // pause.
    Wait(1.1f);
    EXPECT_FALSE(Shown("base/panel"));

    Enter(84);
    EXPECT_FALSE(Shown("base/emblem_lit"));
    EXPECT_FLOAT_EQ(Y("arrows/way/right"), 24.0f);
    Enter(87);
    EXPECT_TRUE(Shown("base/sheet"));
    // On a return the sheet is expected already in place, with no pause for the panel to vanish.
    EXPECT_EQ(TriggerState("base/sheet"), "Base Layer.on");
    EXPECT_FALSE(Shown("base/panel"));

    // Taken off with the cable in and the power on, the shaft rises again.
    Tap("base/sheet");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::SUNSHADE));
    EXPECT_EQ(status().blackout_on_solarpanel, Config::BLACKOUT_PANEL_NONE);
    // The cable and the power are not set in this test; the rise depends on how the starting
    // record has them.
    EXPECT_EQ(status().central_shaft_pos, Config::MAIN_SHAFT_LEVEL_NORMAL);
    Wait(1.1f);
    EXPECT_TRUE(Shown("base/panel"));
    Enter(84);
    EXPECT_TRUE(Shown("base/emblem_lit"));
}

}  // namespace
}  // namespace vemra
