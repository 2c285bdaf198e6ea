// The eighth floor's rooms in a main scene with the HUD, the inventory and the
// sound manager, on the game's own templates; and the two girls' clocks (the acid
// on Utsunomiya, Tanaka's crawl) as steps are taken in other rooms.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sound/audio_loop.h"
#include "text/girl_info.h"
#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

// Plays the eighth floor's rooms and two clocks that run on steps, the acid exposure and Tanaka's
// crawl. A test writes the record, enters a room so that it is built from that record, then taps,
// waits or walks, and reads back objects, animator states, sounds and the record. Time and steps
// are separate: Wait plays out animations and delays, while Walk and Steps move the clocks. Enter
// jumps to a room without spending a step. What a clock has changed is looked for on screen after
// the room is entered again.
class EighthFloorTest : public RoomTest {
protected:
    // Starts a table row from a new game's record at step 1 with empty hands. Call it before
    // Enter, as it does not touch a room already built.
    void Fresh() {
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        inventory->AllDeleteItems();
    }
    // Asks for Collider2D rather than for one shape of it, and counts a missing object, a missing
    // collider and a disabled one alike as off.
    bool ColliderOn(std::string_view path) const {
        GameObject* o = Obj(path);
        auto* c = o ? o->GetComponent<Collider2D>() : nullptr;
        return c && c->enabled();
    }
    AudioLoop* shower() { return audio->GetAudioLoop_acid_shower(); }
    // Pads the number to three digits, so 87 gives se_087, the form in which EffectsStarted is
    // asked. snprintf cuts a longer name off at 15 characters instead of running over the buffer.
    static std::string Clip(int n) {
        char name[16];
        std::snprintf(name, sizeof name, "se_%03d", n);
        return name;
    }
    // Reads through the renderer without a null check, so ask just for objects known to be there.
    SpriteRef SpriteOf(std::string_view path) { return Comp<SpriteRenderer>(path)->sprite; }
    static SpriteRef Named(const char* name) { return SpriteLibrary::Get(name); }
    // Leaves by the arrow, as a player does: one step.
    void Walk(std::string_view arrow, int to) {
        Tap(arrow);
        Wait(0.5f);
        // A failed ASSERT leaves Walk and not the calling test, which goes on in the wrong room
        // with the failure recorded.
        ASSERT_EQ(status().current_stage_id, to) << arrow;
    }
    // The record written out as a save and read back, as a loaded game has it.
    void SaveAndReload() {
        // A field that the save did not carry would be lost in this round trip, and the checks
        // after it would fail. It replaces the record alone; the room on screen is not built again
        // until the next entry.
        const std::string saved = UserProfile::Instance().CreateSaveData();
        ASSERT_FALSE(saved.empty());
        status() = UserProfile::DecodeUserStatus(saved);
    }
    void Steps(int n) {
        // Spends steps without a walk, so the clocks run while no room is entered again.
        for (int i = 0; i < n; ++i) gc->ProceedStep();
    }
};

// ---- central: the key hole ----

TEST_F(EighthFloorTest, TheGoldenKeyJoinsTheServersAndTheStreamRunsOnlyWithTheShaftLow) {
    struct Case {
        int shaft, key;
        const char* holder;
        bool stream;
    };
    // Each row uses a different golden key, since any of the three must fit. The join flag is set
    // at each height, but the cable plugs in with the shaft low; at the other two the holder just
    // comes down and no stream follows.
    for (const Case c : {Case{Config::MAIN_SHAFT_LEVEL_LOW, Item::GOLDEN_KEY_1, "Base Layer.plugging", true},
                         Case{Config::MAIN_SHAFT_LEVEL_NORMAL, Item::GOLDEN_KEY_2, "Base Layer.lowering", false},
                         Case{Config::MAIN_SHAFT_LEVEL_BOTTOM, Item::GOLDEN_KEY_3, "Base Layer.lowering", false}}) {
        SCOPED_TRACE(testing::Message() << "shaft " << c.shaft);
        Fresh();
        status().central_shaft_pos = c.shaft;
        Enter(71);
        EXPECT_EQ(Shown("base/connector_left"), c.shaft == Config::MAIN_SHAFT_LEVEL_LOW);
        EXPECT_EQ(Shown("base/connector_right"), c.shaft == Config::MAIN_SHAFT_LEVEL_LOW);
        Hold(Item::BALL);
        Tap("base/keyhole");
        EXPECT_FALSE(status().server_inter_connect);
        Hold(c.key);
        const int keys_before = EffectsStarted(Clip(87));
        Tap("base/keyhole");
        EXPECT_TRUE(status().server_inter_connect);
        EXPECT_EQ(status().item_status[c.key], 2);
        EXPECT_FALSE(Holds(c.key));
        EXPECT_EQ(EffectsStarted(Clip(87)), keys_before + 1);
        engine.RunFrames(2);
        EXPECT_EQ(TriggerState("base/cable_holder"), c.holder);
        // The stream has to start between 0.6 s and 0.9 s after the key, give or take the two
        // frames above. A change to the plug's timing must stay inside that span or move both
        // waits.
        Wait(0.6f);
        EXPECT_FALSE(Shown("base/stream"));  // the plug is still on its way
        Wait(0.3f);
        EXPECT_EQ(Shown("base/stream"), c.stream);

        // A second golden key stays in hand.
        Hold(Item::GOLDEN_KEY_1 == c.key ? Item::GOLDEN_KEY_2 : Item::GOLDEN_KEY_1);
        // The first row offers the second key here and the other rows the first, so it is never
        // the key already spent. A hole that is joined must not swallow another.
        Tap("base/keyhole");
        EXPECT_TRUE(Holds(Item::GOLDEN_KEY_1 == c.key ? Item::GOLDEN_KEY_2 : Item::GOLDEN_KEY_1));
    }
}

TEST_F(EighthFloorTest, TheCentralRoomShowsTheLinkByTheShaftsHeightOnEachVisit) {
    struct Case {
        int shaft;
        bool connected;
        const char* holder;
        bool stream;
    };
    // On entry the cable is up while nothing is connected, plugged when connected with the shaft
    // low, and dangling when connected at the other two heights. These are resting states, unlike
    // the plugging and lowering seen right after the key goes in.
    for (const Case c : {Case{0, false, "Base Layer.up", false}, Case{1, false, "Base Layer.up", false},
                         Case{1, true, "Base Layer.plugged", true}, Case{0, true, "Base Layer.dangling", false},
                         Case{2, true, "Base Layer.dangling", false}}) {
        SCOPED_TRACE(testing::Message() << "shaft " << c.shaft << " connected " << c.connected);
        Fresh();
        status().central_shaft_pos = c.shaft;
        status().server_inter_connect = c.connected;
        Enter(71);
        engine.RunFrames(2);
        EXPECT_EQ(TriggerState("base/cable_holder"), c.holder);
        EXPECT_EQ(Shown("base/stream"), c.stream);
    }
    // Connected with the shaft at its height, then lowered: the next visit streams.
    Fresh();
    Enter(71);
    Hold(Item::GOLDEN_KEY_2);
    Tap("base/keyhole");
    Wait(1);
    EXPECT_FALSE(Shown("base/stream"));
    // Stands in for lowering the shaft elsewhere. The join and the height are separate fields, so
    // the stream appears without a second key.
    status().central_shaft_pos = Config::MAIN_SHAFT_LEVEL_LOW;
    Walk("arrows/way/down", 61);
    Enter(71);
    EXPECT_TRUE(Shown("base/stream"));
}

// ---- west stairs: the scissors' place ----

TEST_F(EighthFloorTest, TheScissorsAreLaidOnTheStandWithAkutsusBloodIfSheDied) {
    for (const bool akutsu_dead : {false, true}) {
        SCOPED_TRACE(akutsu_dead ? "Akutsu dead" : "Akutsu alive");
        Fresh();
        // Written before the room is entered; the blood must show both when the scissors are laid
        // down and when the room is built again.
        status().girl_dead[Girl::AKUTSU] = akutsu_dead;
        Enter(72);
        EXPECT_FALSE(Shown("base/stand/scissors"));
        Hold(Item::CHAIN_CUTTER);
        Tap("base/stand");
        EXPECT_FALSE(Shown("base/stand/scissors"));
        EXPECT_TRUE(Holds(Item::CHAIN_CUTTER));
        Hold(Item::SCISSORS);
        Tap("base/stand");
        EXPECT_TRUE(status().set_west_scissors);
        // 0 and not 2, as the scissors are left on the stand and can be picked up again.
        EXPECT_EQ(status().item_status[Item::SCISSORS], 0);
        EXPECT_FALSE(Holds(Item::SCISSORS));
        EXPECT_EQ(EffectsStarted(Clip(45)), 1);
        EXPECT_TRUE(Shown("base/stand/scissors"));
        EXPECT_EQ(Shown("base/stand/scissors/blood"), akutsu_dead);

        Walk("arrows/way/right", 73);
        Enter(72);
        EXPECT_TRUE(Shown("base/stand/scissors"));
        EXPECT_TRUE(ColliderOn("base/stand/scissors"));
        EXPECT_EQ(Shown("base/stand/scissors/blood"), akutsu_dead);

        // Taken up again, they are off the stand.
        Tap("base/stand/scissors");
        Press(Window("ItemInfo"), "OnClickYes");
        EXPECT_TRUE(Holds(Item::SCISSORS));
        // The flag must fall with the pickup, or the scissors would be on the stand again at the
        // next visit while also in hand.
        EXPECT_FALSE(status().set_west_scissors);
        Enter(73);
        Enter(72);
        EXPECT_FALSE(Shown("base/stand/scissors"));
    }
}

// ---- acid shower: Utsunomiya ----

TEST_F(EighthFloorTest, TheShowerRoomShowsTheAcidAndHerFromTheRecord) {
    // HELD covers her both chained and cut loose but still in the room. POD is rescued and riding
    // the pod, and with an exposure above 25 also dead.
    enum Her { HELD, RESCUED, POD, DEAD };
    // ON_HER and EMPTY are two separate spray objects, and either one comes with the shower's
    // loop.
    enum Spray { NONE, ON_HER, EMPTY };
    struct Case {
        bool drain;
        int level, exposure;
        bool cut;
        Her girl;
        Spray spray;
        const char* shown;  // which of her shows: "chained", "released", "dead" or ""
        bool burned, melting;
    };
    // The rows turn on exposure 5 against 6: cut loose at 5 she is unburned and the acid falls on
    // the empty place, at 6 she is burned and it still falls on her. Level 0 ends the spray but
    // not the smoke, which follows the drain flag. Once she has been taken away, an exposure of 8
    // still leaves the melting blood, while 26 shows none.
    for (const Case c : {
             Case{false, 26, 0, false, HELD, NONE, "chained", false, false},
             Case{true, 20, 6, false, HELD, ON_HER, "chained", true, true},
             Case{true, 20, 3, true, HELD, EMPTY, "released", false, false},
             Case{true, 20, 5, true, HELD, EMPTY, "released", false, false},
             Case{true, 20, 6, true, HELD, ON_HER, "released", true, true},
             Case{true, 0, 6, true, HELD, NONE, "released", true, true},
             Case{true, 15, 3, true, RESCUED, EMPTY, "", false, false},
             Case{true, 15, 8, true, RESCUED, EMPTY, "", false, true},
             Case{true, 15, 8, true, POD, EMPTY, "", false, true},
             Case{true, 0, 26, false, DEAD, NONE, "dead", false, false},
             Case{true, 0, 26, true, POD, NONE, "", false, false},
         }) {
        SCOPED_TRACE(testing::Message() << "drain " << c.drain << " level " << c.level << " exposure " << c.exposure
                                        << " cut " << c.cut << " girl " << c.girl);
        Fresh();
        status().drain_acid_pool = c.drain;
        status().acid_pool_drain_level = c.level;
        status().expose_acid_to_body = c.exposure;
        status().cut_shower_chain = c.cut;
        status().girl_rescued[Girl::UTSUNOMIYA] = c.girl == RESCUED || c.girl == POD;
        // Worked out from the row: riding the pod at 8 she is alive, at 26 she is rescued and dead
        // at once.
        status().girl_dead[Girl::UTSUNOMIYA] = c.girl == DEAD || (c.girl == POD && c.exposure > 25);
        if (c.girl == POD) status().pod_ride_girl = Girl::UTSUNOMIYA;
        Enter(73);
        engine.RunFrames(2);
        EXPECT_EQ(Shown("base/spray"), c.spray == ON_HER);
        EXPECT_EQ(Shown("base/spray_nogirl"), c.spray == EMPTY);
        EXPECT_EQ(shower()->IsLoopPlaying(), c.spray != NONE);
        EXPECT_EQ(Shown("base/smoke"), c.drain);
        EXPECT_EQ(Shown("base/chain"), !c.cut);
        EXPECT_EQ(Shown("base/chain_cut"), c.cut);
        const std::string shown = c.shown;
        EXPECT_EQ(Shown("base/girl"), shown == "chained");
        EXPECT_EQ(Shown("base/girl_release"), shown == "released");
        EXPECT_EQ(Shown("base/girl_dead"), shown == "dead");
        EXPECT_EQ(Shown("base/blood_melting"), c.melting);
        // Just the figure that shows is asked for its sprite. Comparing the match with burned
        // works both ways: the sore picture must also be absent when she is unburned.
        if (shown == "chained") {
            EXPECT_EQ(SpriteOf("base/girl") == Named("8f/utsunomiya_sore"), c.burned);
        }
        if (shown == "released") {
            EXPECT_EQ(SpriteOf("base/girl_release") == Named("8f/utsunomiya_free_sore"), c.burned);
            EXPECT_EQ(Comp<Animator>("base/girl_release")->enabled(), !c.burned);
        }
        Enter(72);  // the loop fades with the room
        // The loop gets 1.1 s to fade after the room is left; a loop still sounding would also
        // spoil a following row that expects silence.
        Wait(1.1f);
        EXPECT_FALSE(shower()->IsLoopPlaying());
    }
}

TEST_F(EighthFloorTest, TheCurtainOpensOnceAndStaysOpen) {
    Enter(73);
    EXPECT_TRUE(ColliderOn("base/curtain"));
    Tap("base/chain");  // behind the curtain: the curtain takes the tap
    EXPECT_TRUE(status().shower_curtain_open);
    EXPECT_FALSE(ColliderOn("base/curtain"));
    // The tap plays the opening; a later visit has to show the open state without playing it
    // again.
    Wait(0.7f);
    EXPECT_EQ(TriggerState("base/curtain"), "Base Layer.opening");
    Walk("arrows/way/left", 72);
    Enter(73);
    engine.RunFrames(2);
    EXPECT_EQ(TriggerState("base/curtain"), "Base Layer.open");
    EXPECT_FALSE(ColliderOn("base/curtain"));
}

TEST_F(EighthFloorTest, TheCutterFreesHerAndOnlyEarlyEnoughOutOfTheAcid) {
    struct Case {
        int exposure;
        bool burned;
    };
    // 5 is the last exposure in time and 6 the first too late; 0 and 20 stand well to either side.
    for (const Case c : {Case{0, false}, Case{5, false}, Case{6, true}, Case{20, true}}) {
        SCOPED_TRACE(testing::Message() << "exposure " << c.exposure);
        Fresh();
        status().shower_curtain_open = true;
        status().drain_acid_pool = true;
        // Above 0, so that the shower is running and the choice between the two sprays can be seen
        // after the cut.
        status().acid_pool_drain_level = 10;
        status().expose_acid_to_body = c.exposure;
        Enter(73);
        ASSERT_TRUE(Shown("base/spray"));
        Hold(Item::SCISSORS);
        Tap("base/chain");
        EXPECT_FALSE(status().cut_shower_chain);
        Hold(Item::CHAIN_CUTTER);
        Tap("base/chain");
        EXPECT_TRUE(status().cut_shower_chain);
        EXPECT_TRUE(Holds(Item::CHAIN_CUTTER));  // never used up
        EXPECT_EQ(EffectsStarted(Clip(82)), 1);
        EXPECT_TRUE(Shown("base/chain_cut"));
        EXPECT_FALSE(Shown("base/chain"));
        EXPECT_FALSE(Shown("base/girl"));
        EXPECT_TRUE(Shown("base/girl_release"));
        EXPECT_EQ(SpriteOf("base/girl_release") == Named("8f/utsunomiya_free_sore"), c.burned);
        // Burned, the acid keeps falling on her; in time, on her empty place.
        EXPECT_EQ(Shown("base/spray"), c.burned);
        EXPECT_EQ(Shown("base/spray_nogirl"), !c.burned);
        Wait(0.6f);
        if (!c.burned) {
            // Asked just for the unburned rows, since with burns her animator is switched off.
            EXPECT_EQ(TriggerState("base/girl_release"), "Base Layer.freed");
        }
    }
}

TEST_F(EighthFloorTest, TheChainOfTheDeadGirlIsNotCut) {
    status().shower_curtain_open = true;
    status().girl_dead[Girl::UTSUNOMIYA] = true;
    // The step engine has her dead at 26, so the exposure here agrees with the flag.
    status().expose_acid_to_body = 26;
    Enter(73);
    EXPECT_TRUE(Shown("base/girl_dead"));
    Hold(Item::CHAIN_CUTTER);
    Tap("base/chain");
    EXPECT_FALSE(status().cut_shower_chain);
    EXPECT_TRUE(Shown("base/chain"));
}

TEST_F(EighthFloorTest, TheFreedGirlIsRescuedAndTheAcidFallsOnHerEmptyPlace) {
    struct Case {
        int exposure, meta;
    };
    // Her entry in GirlInfo goes by the burns: 4 takes the plain one and 9 the sore one, and the
    // voice is looked up by that entry.
    for (const Case c : {Case{4, Girl::UTSUNOMIYA}, Case{9, Girl::META_UTSUNOMIYA_SORE}}) {
        SCOPED_TRACE(testing::Message() << "exposure " << c.exposure);
        Fresh();
        status().shower_curtain_open = true;
        status().cut_shower_chain = true;
        status().drain_acid_pool = true;
        status().acid_pool_drain_level = 10;
        status().expose_acid_to_body = c.exposure;
        Enter(73);
        const int voice = GirlInfo::Instance().GetRescueVoice(c.meta);
        const int voices_before = EffectsStarted(Clip(voice));
        Tap("base/girl_release");
        ASSERT_TRUE(Window("GirlInfo"));
        EXPECT_EQ(EffectsStarted(Clip(voice)), voices_before + 1);
        // No must change nothing, and the second tap has to bring the window up again.
        Press(Window("GirlInfo"), "OnClickNo");
        EXPECT_FALSE(status().girl_rescued[Girl::UTSUNOMIYA]);
        EXPECT_TRUE(Shown("base/girl_release"));
        Tap("base/girl_release");
        Press(Window("GirlInfo"), "OnClickYes");
        EXPECT_TRUE(status().girl_rescued[Girl::UTSUNOMIYA]);
        EXPECT_FALSE(Shown("base/girl_release"));
        // At 9 the acid was still falling on her before the rescue, at 4 already on the empty
        // place; afterwards both rows must end on the empty place.
        EXPECT_FALSE(Shown("base/spray"));
        EXPECT_TRUE(Shown("base/spray_nogirl"));
    }
}

// The acid runs in the step engine: walking between rooms spends the steps.
TEST_F(EighthFloorTest, TheAcidBurnsHerStepByStepWhereverThePlayerWalks) {
    status().drain_acid_pool = true;
    // The maximum is 26. Each step takes 1 off the level and, while she is under the acid, adds 1
    // to her exposure. Three walks give exposure 3 and level 23; entering the room and opening the
    // curtain count no step.
    status().acid_pool_drain_level = Config::DRAIN_LEVEL_MAX;
    Enter(73);
    Tap("base/curtain");
    Walk("arrows/way/left", 72);
    Walk("arrows/way/right", 73);
    Walk("arrows/way/left", 72);
    EXPECT_EQ(status().expose_acid_to_body, 3);
    Walk("arrows/way/right", 73);
    // Cut at 4: her skin is spared for the rest of the drain.
    Hold(Item::CHAIN_CUTTER);
    Tap("base/chain");
    // Saved right after the cut: the flag must survive, or the 20 walks that follow would take her
    // exposure from 4 to 24.
    SaveAndReload();
    for (int i = 0; i < 10; ++i) {
        Walk("arrows/way/left", 72);
        Walk("arrows/way/right", 73);
    }
    EXPECT_EQ(status().expose_acid_to_body, 4);
    // Four walks before the cut and 20 after it make 24, which leaves 2 in the pool; the two walks
    // below bring it to 0.
    EXPECT_EQ(status().acid_pool_drain_level, Config::DRAIN_LEVEL_MAX - 24);
    EXPECT_TRUE(Shown("base/spray_nogirl"));
    EXPECT_TRUE(Shown("base/girl_release"));
    EXPECT_FALSE(Shown("base/blood_melting"));
    Walk("arrows/way/left", 72);
    Walk("arrows/way/right", 73);
    EXPECT_EQ(status().acid_pool_drain_level, 0);
    EXPECT_FALSE(Shown("base/spray_nogirl"));  // the pool is empty; fumes stay
    EXPECT_TRUE(Shown("base/smoke"));
}

TEST_F(EighthFloorTest, CutTooLateTheAcidKeepsBurningHerUntilSheDiesBehindTheCurtain) {
    status().drain_acid_pool = true;
    // At 6 the cut already comes too late, and 20 steps of acid are just enough to take her to 26,
    // where she dies as the pool runs dry.
    status().acid_pool_drain_level = 20;
    status().expose_acid_to_body = 6;
    status().shower_curtain_open = true;
    Enter(73);
    Hold(Item::CHAIN_CUTTER);
    Tap("base/chain");
    Walk("arrows/way/left", 72);
    SaveAndReload();
    Steps(5);  // elsewhere in the building
    // 6 plus one walk plus five steps: cutting the chain has not stopped the count.
    EXPECT_EQ(status().expose_acid_to_body, 12);
    Walk("arrows/way/right", 73);
    EXPECT_TRUE(Shown("base/spray"));
    EXPECT_EQ(SpriteOf("base/girl_release"), Named("8f/utsunomiya_free_sore"));
    EXPECT_TRUE(Shown("base/blood_melting"));
    Steps(12);
    // The walk back made 13 and these twelve steps make 25, the last exposure she survives. The
    // next walk makes 26.
    EXPECT_EQ(status().expose_acid_to_body, 25);
    EXPECT_FALSE(status().girl_dead[Girl::UTSUNOMIYA]);
    Walk("arrows/way/left", 72);
    EXPECT_TRUE(status().girl_dead[Girl::UTSUNOMIYA]);
    // Her death clears the flag that otherwise stays set once the curtain has been opened.
    EXPECT_FALSE(status().shower_curtain_open);
    Walk("arrows/way/right", 73);
    EXPECT_TRUE(ColliderOn("base/curtain"));  // drawn shut over her
    EXPECT_TRUE(Shown("base/girl_dead"));
    EXPECT_FALSE(Shown("base/girl_release"));
    // 20 steps have been taken from a level of 20, so neither spray is on.
    EXPECT_FALSE(Shown("base/spray"));
    EXPECT_FALSE(Shown("base/spray_nogirl"));
}

// ---- east stairs: the lock clip ----

TEST_F(EighthFloorTest, AGoldenKeyOpensTheClipAndFreesTheCutter) {
    Enter(75);
    EXPECT_FALSE(ColliderOn("base/chain_cutter"));  // clipped fast
    Hold(Item::SCISSORS);
    Tap("base/keyhole");
    EXPECT_FALSE(status().item_lockclip_release);
    Hold(Item::GOLDEN_KEY_3);
    Tap("base/keyhole");
    // The same release opens the clip and lets the cutter take taps, so it cannot be picked up
    // before.
    EXPECT_TRUE(status().item_lockclip_release);
    EXPECT_FALSE(Holds(Item::GOLDEN_KEY_3));
    EXPECT_EQ(status().item_status[Item::GOLDEN_KEY_3], 2);
    EXPECT_EQ(EffectsStarted(Clip(87)), 0);  // unlike the key holes of other rooms, no turn is heard
    engine.RunFrames(2);
    EXPECT_EQ(TriggerState("base/lock_clip"), "Base Layer.opening");
    EXPECT_TRUE(ColliderOn("base/chain_cutter"));
    // With the clip already open, another key must stay in hand.
    Hold(Item::GOLDEN_KEY_1);
    Tap("base/keyhole");
    EXPECT_TRUE(Holds(Item::GOLDEN_KEY_1));

    Tap("base/chain_cutter");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::CHAIN_CUTTER));
    // Cleared by the pickup, so that the next visit does not put the cutter back in its clip.
    EXPECT_FALSE(status().set_east_chaincutter);
    Walk("arrows/way/left", 74);
    Enter(75);
    engine.RunFrames(2);
    EXPECT_EQ(TriggerState("base/lock_clip"), "Base Layer.open");
    EXPECT_FALSE(Shown("base/chain_cutter"));
}

TEST_F(EighthFloorTest, TheEastStairsShowTheClipTheCutterAndTanakaFromTheRecord) {
    struct Case {
        bool released, cutter_in_place;
        int crawl;
        bool cutter_takeable, roaming;
    };
    // The cutter can be taken when it is in place and the clip is released. Tanaka roams the
    // stairs at crawl position 2: at 1 she is still in the machine room and at 3 already on the
    // roof.
    for (const Case c : {Case{false, true, 0, false, false}, Case{true, true, 1, true, false},
                         Case{true, true, 2, true, true}, Case{false, true, 3, false, false}}) {
        SCOPED_TRACE(testing::Message() << "released " << c.released << " crawl " << c.crawl);
        Fresh();
        status().item_lockclip_release = c.released;
        status().set_east_chaincutter = c.cutter_in_place;
        status().tanaka_crawl_pos = c.crawl;
        Enter(75);
        engine.RunFrames(2);
        EXPECT_EQ(TriggerState("base/lock_clip"), c.released ? "Base Layer.open" : "Base Layer.shut");
        EXPECT_EQ(ColliderOn("base/chain_cutter"), c.cutter_takeable);
        EXPECT_EQ(Shown("base/tanaka_roam"), c.roaming);
    }
}

// ---- zombie machine: Tanaka ----

TEST_F(EighthFloorTest, TheLeverOpensTheCapsuleOnceWithoutAStep) {
    // A number that is easy to recognise: the lever must store the current step as the start of
    // her crawl, and pulling it must not spend one.
    status().step_count = 37;
    Enter(74);
    EXPECT_FALSE(ColliderOn("base/disk"));
    EXPECT_FALSE(ColliderOn("base/tanaka"));
    Tap("base/lever");
    EXPECT_TRUE(status().zombie_capsule_open);
    // The record has her out in the room from the pull on, though this visit still shows her
    // slumping in the capsule; the crawling figure comes with the next entry.
    EXPECT_EQ(status().tanaka_crawl_pos, Config::TANAKA_CRAWL_ROOM);
    EXPECT_EQ(status().step_zombie_capsule_opened, 37);
    EXPECT_EQ(status().step_count, 37);
    EXPECT_TRUE(ColliderOn("base/disk"));
    EXPECT_TRUE(ColliderOn("base/tanaka"));
    engine.RunFrames(2);
    EXPECT_EQ(TriggerState("base/glass"), "Base Layer.opening");
    EXPECT_EQ(TriggerState("base/monitor"), "Base Layer.error");
    EXPECT_EQ(TriggerState("base/lever"), "Base Layer.pull");
    // The opening plays in seconds, not in steps: the hiss by 0.1 s, the slump by 1.0, the second
    // sound by 1.8, and the puddle some time between 1.0 and 2.3.
    Wait(0.1f);
    EXPECT_EQ(EffectsStarted(Clip(88)), 1);  // the seal hisses open
    Wait(0.9f);
    EXPECT_EQ(TriggerState("base/tanaka"), "Base Layer.slump");
    EXPECT_FALSE(Shown("base/drip/puddle"));
    Wait(0.8f);
    EXPECT_EQ(EffectsStarted(Clip(89)), 1);
    Wait(0.5f);
    EXPECT_TRUE(Shown("base/drip/puddle"));

    // Again: the lever moves, nothing more.
    Tap("base/lever");
    engine.RunFrames(2);
    EXPECT_EQ(TriggerState("base/lever"), "Base Layer.pull");
    EXPECT_EQ(status().step_zombie_capsule_opened, 37);

    Tap("base/disk");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::DATA_DISK));
}

TEST_F(EighthFloorTest, TheMachineShowsTanakaWhereHerCrawlHasGot) {
    struct Case {
        bool open;
        int crawl;
        bool disk_taken;
        bool in_capsule, crawling;
    };
    // Position 0 is in the capsule and 1 is crawling on the floor; at 2, 3 and 4 she has left and
    // neither figure shows. The glass, the monitor and the puddle follow the open flag and not her
    // position.
    for (const Case c : {Case{false, 0, false, true, false}, Case{true, 0, false, true, false},
                         Case{true, 1, false, false, true}, Case{true, 1, true, false, true},
                         Case{true, 2, false, false, false}, Case{true, 3, true, false, false},
                         Case{true, 4, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "open " << c.open << " crawl " << c.crawl);
        Fresh();
        status().zombie_capsule_open = c.open;
        status().tanaka_crawl_pos = c.crawl;
        // 2 marks the disk as used, which is enough to keep it from lying here.
        if (c.disk_taken) status().item_status[Item::DATA_DISK] = 2;
        Enter(74);
        engine.RunFrames(2);
        EXPECT_EQ(TriggerState("base/glass"), c.open ? "Base Layer.opened" : "Base Layer.closed");
        EXPECT_EQ(TriggerState("base/monitor"), c.open ? "Base Layer.error" : "Base Layer.ok");
        EXPECT_EQ(Shown("base/drip/puddle"), c.open);
        EXPECT_EQ(Shown("base/tanaka"), c.in_capsule);
        EXPECT_EQ(Shown("base/tanaka_crawl"), c.crawling);
        // While the glass is closed she can be seen but not tapped, and the same goes for the disk
        // below.
        EXPECT_EQ(Shown("base/tanaka") && ColliderOn("base/tanaka"), c.open && c.in_capsule);
        EXPECT_EQ(Shown("base/disk"), !c.disk_taken);
        EXPECT_EQ(ColliderOn("base/disk"), c.open && !c.disk_taken);
        if (c.open && c.in_capsule) {
            EXPECT_EQ(TriggerState("base/tanaka"), "Base Layer.slumped");
        }
    }
}

TEST_F(EighthFloorTest, TanakaAnswersWithoutTheMedicineAndIsPurifiedWithIt) {
    struct Case {
        int room, crawl;
        const char* her;
    };
    // The two places where she can be met after leaving the capsule; she must answer alike in
    // both.
    for (const Case c : {Case{74, 1, "base/tanaka_crawl"}, Case{75, 2, "base/tanaka_roam"}}) {
        SCOPED_TRACE(c.her);
        Fresh();
        status().zombie_capsule_open = true;
        status().tanaka_crawl_pos = c.crawl;
        Enter(c.room);
        ASSERT_TRUE(Shown(c.her));
        // Three tries in turn: empty hand, wrong item, medicine. Each notice is closed before the
        // next tap, so the final check for no window speaks of the medicine alone.
        Tap(c.her);
        ASSERT_TRUE(Window("NoticeInfo"));
        Press(Window("NoticeInfo"), "OnClickOK");
        Hold(Item::CHAIN_CUTTER);
        Tap(c.her);
        EXPECT_TRUE(Window("NoticeInfo"));
        Press(Window("NoticeInfo"), "OnClickOK");
        EXPECT_FALSE(status().tanaka_purified_body);
        Hold(Item::RENATURATION);
        Tap(c.her);
        EXPECT_FALSE(Window("NoticeInfo"));
        EXPECT_TRUE(status().tanaka_purified_body);
        EXPECT_EQ(status().item_status[Item::RENATURATION], 2);
        EXPECT_TRUE(Shown(c.her));  // no change until the next visit
    }
}

// Her crawl runs in the step engine from the step the capsule opened: the rooms
// show where it has got each time they are entered.
TEST_F(EighthFloorTest, TanakaCrawlsToTheEastStairsAndTheRoofAndFallsStepByStep) {
    // The crawl counts from the step of the pull, here 100: she is on the stairs at 116, on the
    // roof at 131 and falls at 141, which is 16, 31 and 41 steps after it. The walks and Steps
    // below are counted to stop one short of each change and then cross it, so adding a walk
    // shifts all that follows.
    status().step_count = 100;
    Enter(74);
    Tap("base/lever");
    Wait(2);
    for (int i = 0; i < 7; ++i) {  // 14 steps between the machine and the stairs
        Walk("arrows/way/right", 75);
        EXPECT_FALSE(Shown("base/tanaka_roam"));
        Walk("arrows/way/left", 74);
        EXPECT_TRUE(Shown("base/tanaka_crawl"));
    }
    Walk("arrows/way/right", 75);  // step 115
    EXPECT_EQ(status().tanaka_crawl_pos, Config::TANAKA_CRAWL_ROOM);
    Walk("arrows/way/left", 74);  // step 116: she is out on the stairs
    EXPECT_EQ(status().tanaka_crawl_pos, Config::TANAKA_CRAWL_EAST);
    EXPECT_FALSE(Shown("base/tanaka_crawl"));
    EXPECT_FALSE(Shown("base/tanaka"));
    Walk("arrows/way/right", 75);
    EXPECT_TRUE(Shown("base/tanaka_roam"));
    // The step at which the capsule opened must come through the save, as the two later changes
    // are counted from it.
    SaveAndReload();
    // The walk before made 117, so 13 more give 130, one short of the roof.
    Steps(13);  // step 130, elsewhere
    EXPECT_EQ(status().tanaka_crawl_pos, Config::TANAKA_CRAWL_EAST);
    Walk("arrows/way/left", 74);  // 131: on the roof
    EXPECT_EQ(status().tanaka_crawl_pos, Config::TANAKA_CRAWL_ROOF);
    Walk("arrows/way/right", 75);
    EXPECT_FALSE(Shown("base/tanaka_roam"));
    // The walk to 75 made 132, so eight more give 140, the last step before the fall.
    Steps(8);  // 140
    EXPECT_FALSE(status().girl_dead[Girl::TANAKA]);
    Walk("arrows/way/left", 74);  // 141: she falls
    EXPECT_EQ(status().tanaka_crawl_pos, Config::TANAKA_CRAWL_FALL);
    EXPECT_TRUE(status().girl_dead[Girl::TANAKA]);
    EXPECT_FALSE(Shown("base/tanaka_crawl"));
}

TEST_F(EighthFloorTest, PurifiedTanakaStopsWhereSheIs) {
    struct Case {
        int purify_room;
        int steps_before;  // after the capsule opened
        int crawl;
        const char* her;
    };
    // 3 steps are short of the 16 she needs to leave the room; 20 lie between 16 and 31 and have
    // her on the stairs.
    for (const Case c : {Case{74, 3, Config::TANAKA_CRAWL_ROOM, "base/tanaka_crawl"},
                         Case{75, 20, Config::TANAKA_CRAWL_EAST, "base/tanaka_roam"}}) {
        SCOPED_TRACE(c.her);
        Fresh();
        status().step_count = 50;
        Enter(74);
        Tap("base/lever");
        Steps(c.steps_before);
        Enter(c.purify_room);
        ASSERT_EQ(status().tanaka_crawl_pos, c.crawl);
        Hold(Item::RENATURATION);
        Tap(c.her);
        ASSERT_TRUE(status().tanaka_purified_body);
        SaveAndReload();
        // 25 round trips are 50 steps, more than the 41 after which she falls without the
        // medicine, so a crawl that went on would show.
        for (int i = 0; i < 25; ++i) {
            // 74 and 75 are neighbours: from 74 the round goes right and then left, from 75 the
            // other way about.
            Walk(c.purify_room == 74 ? "arrows/way/right" : "arrows/way/left", c.purify_room == 74 ? 75 : 74);
            Walk(c.purify_room == 74 ? "arrows/way/left" : "arrows/way/right", c.purify_room);
        }
        EXPECT_EQ(status().tanaka_crawl_pos, c.crawl);
        EXPECT_FALSE(status().girl_dead[Girl::TANAKA]);
        EXPECT_TRUE(Shown(c.her));
    }
}

// ---- the moved shelves ----

TEST_F(EighthFloorTest, WithTheShaftAtTheBottomTheShelvesStandAsideForTheCrashSite) {
    struct Case {
        int room;
        const char* arrow;
    };
    // The crash site is reached from both sides: 93 lies to the right of 73 and to the left of 74.
    for (const Case c : {Case{73, "arrows/way/right"}, Case{74, "arrows/way/left"}}) {
        for (const int shaft : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "room " << c.room << " shaft " << shaft);
            Fresh();
            status().central_shaft_pos = shaft;
            Enter(c.room);
            EXPECT_EQ(Shown("base/shelf"), shaft != 2);
            EXPECT_EQ(Shown("base/shelf_moved"), shaft == 2);
            EXPECT_EQ(Shown(c.arrow), shaft == 2);
            // Walked just with the shaft at the bottom; at the other heights the shelf is in place
            // and the arrow is hidden.
            if (shaft == 2) Walk(c.arrow, 93);
        }
    }
}

}  // namespace
}  // namespace vemra
