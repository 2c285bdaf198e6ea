// The ground floor's rooms in a main scene with the HUD, the inventory and the
// sound manager, on the game's own templates.
#include <gtest/gtest.h>

#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

using GroundFloorTest = RoomTest;

// ---- main gate ----

TEST_F(GroundFloorTest, TutorialOnlyOnTheFirstEntryOfANewGame) {
    // A count of 0 stands for a new game, which is what brings up the tutorial. Enter adds no step
    // of its own, so the two arrow taps below bring the count to exactly 2.
    status().step_count = 0;
    Enter(1);
    EXPECT_TRUE(FindOpenWindow("tutorial"));
    // With the window removed by hand and a frame run, the last check can only find a tutorial
    // that the second entry opened.
    Destroy(FindOpenWindow("tutorial"));
    engine.RunFrames(1);
    // Through the arrows and back: a step later the gate shows no tutorial.
    Tap("arrows/way/left");
    Wait(0.5);
    Tap("arrows/way/right");
    Wait(0.5);
    EXPECT_EQ(status().current_stage_id, 1);
    EXPECT_EQ(status().step_count, 2);
    EXPECT_FALSE(FindOpenWindow("tutorial"));
}

TEST_F(GroundFloorTest, CardReaderTakesOnlyTheCardKeyAndOnlyOnce) {
    Enter(1);
    Hold(Item::DETERGENT);
    Tap("base/reader");
    EXPECT_FALSE(status().maingate_open);
    EXPECT_TRUE(Holds(Item::DETERGENT));

    Hold(Item::CARD_KEY);
    Tap("base/reader");
    EXPECT_TRUE(status().maingate_open);
    // An item's status is 1 while it is held and 2 once it is spent. The refused second card below
    // must therefore stay at 1.
    EXPECT_EQ(status().item_status[Item::CARD_KEY], 2);
    EXPECT_TRUE(Shown("base/reader/slit"));

    // A second card key after the gate opened is kept.
    status().item_status[Item::CARD_KEY] = 0;
    Hold(Item::CARD_KEY);
    Tap("base/reader");
    EXPECT_TRUE(Holds(Item::CARD_KEY));
    EXPECT_EQ(status().item_status[Item::CARD_KEY], 1);

    // Back again: the reader shows the gate open.
    Enter(2);
    Enter(1);
    EXPECT_TRUE(Shown("base/reader/slit"));
    EXPECT_EQ(TriggerState("base/reader"), "Base Layer.ok");
}

TEST_F(GroundFloorTest, ClosedGateOnlyRattles) {
    Enter(1);
    Tap("base/gate");
    Wait(0.5);
    EXPECT_EQ(status().current_stage_id, 1);
    // The count is 1 before the tap. A count still at 1 with no transition running shows that the
    // tap neither made a move nor began one.
    EXPECT_EQ(status().step_count, 1);
    EXPECT_FALSE(gc->is_scene_transition());
}

TEST_F(GroundFloorTest, OpenGateLeadsToWhatStandsAtTheHallsPlace) {
    struct Case {
        int height, arrives;
    };
    // Height 0 is the shaft's normal place, 1 is low and 2 is the bottom, as the names of the
    // cable cases below put it. Room 8 is behind the gate at 0 and 1, room 29 at 2.
    for (const Case c : {Case{0, 8}, Case{1, 8}, Case{2, 29}}) {
        SCOPED_TRACE(c.height);
        status().maingate_open = true;
        status().central_shaft_pos = c.height;
        Enter(1);
        // The three cases share one status, so steps add up from case to case. Each case is
        // measured against its own start.
        const int steps = status().step_count;
        Tap("base/gate");
        EXPECT_FALSE(Comp<BoxCollider2D>("base/gate")->enabled());  // no second push
        Wait(0.1f);
        EXPECT_EQ(status().current_stage_id, 1);  // the gate swings first
        Wait(0.6f);
        EXPECT_EQ(status().current_stage_id, c.arrives);
        EXPECT_EQ(status().step_count, steps + 1);
    }
}

// ---- central hall: cable and shaft ----

struct CableCase {
    // This text becomes the test's name through the function at the end of the suite, so no two
    // rows may read alike once their spaces and commas are underscores.
    const char* what;
    bool cable, power;
    int panel, height;
    bool moves;
    // Checked straight after the tap, before any waiting: the new height is recorded at once,
    // while the shaking is still to come.
    int height_after;
};

class CableTest : public GroundFloorTest, public ::testing::WithParamInterface<CableCase> {};

// c.cable is the state before the tap, so every check after the tap expects its opposite. The
// other fields are set before Enter(8), because the room has to open on them.
TEST_P(CableTest, CableTogglesAndMovesTheShaftOnlyWhenItMay) {
    const CableCase c = GetParam();
    status().central_shaft_cable = c.cable;
    status().central_main_power = c.power;
    status().blackout_on_solarpanel = c.panel;
    status().central_shaft_pos = c.height;
    Enter(8);
    EXPECT_EQ(Shown("base/cable_on"), c.cable);
    EXPECT_EQ(Shown("base/cable_off"), !c.cable);
    const int cable_sounds = EffectsStarted("se_042");

    Tap(c.cable ? "base/cable_on" : "base/cable_off");
    EXPECT_EQ(status().central_shaft_cable, !c.cable);
    EXPECT_EQ(Shown("base/cable_on"), !c.cable);
    EXPECT_EQ(Shown("base/cable_off"), c.cable);
    EXPECT_EQ(EffectsStarted("se_042"), cable_sounds + 1);
    EXPECT_EQ(status().central_shaft_pos, c.height_after);
    AudioSingle* shaft = audio->GetAudioSingle_shaft();
    ASSERT_TRUE(shaft);
    EXPECT_EQ(shaft->IsPlaying(), c.moves);
    // A moving shaft blocks taps and hides the arrows for as long as it shakes. A cable that moves
    // nothing must leave the room usable at once.
    EXPECT_EQ(ui->IsMainIntercept(), c.moves);
    EXPECT_EQ(Shown("arrows"), !c.moves);
    if (c.moves) {
        // In the rows that move the shaft, the lamp goes by the new cable state alone: it is lit
        // after plugging in even where main power is off.
        EXPECT_EQ(Shown("base/power_on"), !c.cable);
        EXPECT_TRUE(Comp<ParticleSystem>("base/sand")->isPlaying());
        Wait(1.0f);
        EXPECT_TRUE(gc->is_scene_transition() == false);
        // Together with the second above this makes 3.4 s, longer than the shake. Rows that move
        // nothing skip the wait and must pass the same checks immediately.
        Wait(2.4f);
    }
    // The shaking is over: the room is back in place and takes taps again.
    EXPECT_EQ(Obj("base")->localPosition().y, 0);
    EXPECT_FALSE(ui->IsMainIntercept());
    EXPECT_TRUE(Shown("arrows"));
    EXPECT_EQ(status().step_count, 1);
}

// Pulling the cable sends the shaft to 1 and plugging it in sends it to 0. It stays put only in
// rows that start at 1: plugging in there needs main power and a panel value other than 2, and
// pulling there without power changes nothing. Plugging in at 0 leaves the height at 0 but still
// counts as a move, with sound and shaking.
INSTANTIATE_TEST_SUITE_P(
    Cable, CableTest,
    ::testing::Values(
        CableCase{"pulled at normal height", true, true, 3, 0, true, 1},
        CableCase{"plugged in, low, powered", false, true, 3, 1, true, 0},
        CableCase{"plugged in, low, no power", false, false, 3, 1, false, 1},
        CableCase{"plugged in, low, panel blacked out", false, true, 2, 1, false, 1},
        CableCase{"pulled, low, no power", true, false, 3, 1, false, 1},
        CableCase{"plugged in at the bottom, no power", false, false, 3, 2, true, 0},
        CableCase{"pulled at the bottom", true, true, 3, 2, true, 1},
        CableCase{"plugged in at normal height, no power", false, false, 3, 0, true, 0}),
    [](const auto& info) {
        std::string n = info.param.what;
        // GoogleTest takes only letters, digits and underscores in these names: "plugged in, low,
        // powered" becomes "plugged_in__low__powered". The cast is needed because std::isalnum is
        // undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Leaving the hall while it shakes (a change no tap can make, as a relay or the
// runner's goto would) must not leave the next room deaf to taps.
TEST_F(GroundFloorTest, LeavingTheHallDuringItsShakeLeavesInputFree) {
    Enter(8);
    Tap("base/cable_on");
    ASSERT_TRUE(ui->IsMainIntercept());
    Wait(1.0f);
    // One second in, the shake is still running. The stage is changed directly because the blocked
    // input would swallow a tap on an arrow.
    gc->ChangeStage(6, 0);
    Wait(0.5f);
    ASSERT_EQ(status().current_stage_id, 6);
    EXPECT_FALSE(ui->IsMainIntercept());
    Tap("arrows/way/right");
    Wait(0.5f);
    EXPECT_EQ(status().current_stage_id, 13);
    // The count starts at 1; the direct change and the arrow tap add one each.
    EXPECT_EQ(status().step_count, 3);
}

TEST_F(GroundFloorTest, HallShowsTheShaftAndPowerAsRecorded) {
    struct Case {
        bool cable, power;
        int panel, height;
        bool lamp;
        const char* shaft;
    };
    // The lamp needs all three: cable in, main power on and a panel value other than 2. The first
    // row has them all and each other row lacks one. The last row also lowers the shaft, to see
    // its other state.
    for (const Case c : {Case{true, true, 3, 0, true, "Base Layer.up"}, Case{true, false, 3, 0, false, "Base Layer.up"},
                         Case{true, true, 2, 0, false, "Base Layer.up"}, Case{false, true, 3, 1, false, "Base Layer.down"}}) {
        status().central_shaft_cable = c.cable;
        status().central_main_power = c.power;
        status().blackout_on_solarpanel = c.panel;
        status().central_shaft_pos = c.height;
        Enter(8);
        engine.RunFrames(1);
        EXPECT_EQ(Shown("base/power_on"), c.lamp);
        EXPECT_EQ(TriggerState("base/shaft/upper"), c.shaft);
    }
}

TEST_F(GroundFloorTest, MovingTheShaftKillsYagamiHeldByTheBlade) {
    status().cut_yagami_face = true;
    Enter(8);
    const long before = Started();
    Tap("base/cable_on");  // moves the shaft
    // The death is recorded with the tap itself and only its sounds come later: se_147 starts
    // between 1.3 and 1.6 s after the tap, the entry in voices between 1.6 and 3.1 s.
    EXPECT_TRUE(status().girl_dead[Girl::YAGAMI]);
    Wait(1.3f);
    EXPECT_EQ(EffectsStarted("se_147"), 0);
    Wait(0.3f);
    EXPECT_EQ(EffectsStarted("se_147"), 1);
    EXPECT_GT(Started(), before);
    EXPECT_TRUE(voices.empty());
    Wait(1.5f);
    EXPECT_EQ(voices, std::vector<int>{Girl::YAGAMI});
}

TEST_F(GroundFloorTest, CableThatMovesNothingOrAFreedYagamiKillsNobody) {
    // She is held by the blade throughout this test. In the first half she lives because the shaft
    // does not move, in the second because the pedestal has been released.
    status().cut_yagami_face = true;
    status().central_shaft_cable = false;
    status().central_shaft_pos = 1;
    status().central_main_power = false;
    Enter(8);
    Tap("base/cable_off");  // stops before the shaft
    Wait(3.5f);
    EXPECT_FALSE(status().girl_dead[Girl::YAGAMI]);

    status().central_main_power = true;
    status().blade_pedestal_release = true;
    // The first tap plugged the cable in, so cable_on is the one showing now. Pulling it and
    // plugging it in again, with main power back, sends the shaft from 1 to 0.
    Tap("base/cable_on");
    Tap("base/cable_off");
    Wait(3.5f);
    EXPECT_FALSE(status().girl_dead[Girl::YAGAMI]);
    EXPECT_EQ(EffectsStarted("se_147"), 0);
}

// ---- central east: the bar case ----

TEST_F(GroundFloorTest, GoldenKeyOpensTheCaseAndTheBarCanBeTaken) {
    Enter(6);
    EXPECT_FALSE(Comp<BoxCollider2D>("base/case/bar")->enabled());
    Hold(Item::CARD_KEY);
    Tap("base/case/lock/keyhole");
    EXPECT_FALSE(status().unlock_barcase);

    for (int key : {Item::GOLDEN_KEY_1, Item::GOLDEN_KEY_2, Item::GOLDEN_KEY_3}) {
        SCOPED_TRACE(key);
        // The opened case is part of the status, so without a fresh one the second key would find
        // no keyhole. The step count goes back to 1 because 0 would mean a new game.
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        inventory->AllDeleteItems();
        Enter(6);
        Hold(key);
        Tap("base/case/lock/keyhole");
        EXPECT_TRUE(status().unlock_barcase);
        EXPECT_EQ(status().item_status[key], 2);
        EXPECT_TRUE(Comp<BoxCollider2D>("base/case/bar")->enabled());
        // The keyhole has gone: a second key is never spent here.
        EXPECT_FALSE(Shown("base/case/lock/keyhole"));
    }
    // The room is still the one the last key opened, so its bar can be taken without entering
    // again.
    Tap("base/case/bar");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_EQ(status().item_status[Item::BAR], 1);

    Enter(8);
    Enter(6);
    EXPECT_FALSE(Shown("base/case/bar"));
    EXPECT_EQ(TriggerState("base/case/lock"), "Base Layer.open");
}

// ---- central west: the bar, the door, the dolls ----

TEST_F(GroundFloorTest, BarIsPushedOffTheDoorAndBothDoorsOpen) {
    Enter(9);
    Tap("base/door");
    Wait(0.5f);
    EXPECT_EQ(status().current_stage_id, 9);

    Tap("base/lock_bar");
    EXPECT_TRUE(status().backyard_door_unlock);
    // The collider goes off at once, so a second tap cannot push the bar again while it is still
    // sliding and visible.
    EXPECT_FALSE(Comp<BoxCollider2D>("base/lock_bar")->enabled());
    EXPECT_EQ(EffectsStarted("se_110"), 1);
    Wait(1.1f);
    EXPECT_FALSE(Shown("base/lock_bar"));
    EXPECT_NEAR(Obj("base/lock_bar")->position().x, -98.5f, 0.01f);

    Tap("base/door");
    Wait(0.5f);
    EXPECT_EQ(status().current_stage_id, 4);

    Enter(9);
    EXPECT_FALSE(Shown("base/lock_bar"));
    // The same unlock serves the door on the other side: room 5 now leads to room 10 with nothing
    // more done there.
    Enter(5);
    Tap("base/door");
    Wait(0.5f);
    EXPECT_EQ(status().current_stage_id, 10);
}

TEST_F(GroundFloorTest, SpiralDoorRattlesWhileTheBarHolds) {
    Enter(5);
    Tap("base/door");
    Wait(0.5f);
    EXPECT_EQ(status().current_stage_id, 5);
    EXPECT_EQ(status().step_count, 1);
}

TEST_F(GroundFloorTest, StairsFromThirdFloorEndHereOnlyAtTheFirstLowLevel) {
    for (int h : {0, 1, 2}) {
        SCOPED_TRACE(h);
        status().central_shaft_pos = h;
        Enter(9);
        // Only height 1 joins the stairs. The arrow shown, the controller's flag and the block on
        // the stairs have to agree, at 0 and 2 as well as at 1.
        EXPECT_EQ(Shown("arrows/way/up"), h == 1);
        EXPECT_EQ(Comp<ArrowController>("arrows/way")->enable_button_up, h == 1);
        EXPECT_EQ(Shown("base/stairs/block"), h != 1);
    }
}

TEST_F(GroundFloorTest, InhalantWakesOnlyKanamori) {
    // The index names the doll that is really her, here doll_2.
    status().kanamori_index = 2;
    Enter(9);
    Hold(Item::INHALANT_1);
    Tap("base/doll_0");
    // The wrong doll uses up the inhalant all the same, with its particles and sound, which is why
    // a second one is needed below.
    EXPECT_EQ(status().item_status[Item::INHALANT_1], 2);
    EXPECT_FALSE(status().is_kanamori_awake);
    EXPECT_TRUE(Comp<ParticleSystem>("base/doll_0/inhalant")->IsAlive());
    EXPECT_EQ(EffectsStarted("se_111"), 1);

    Hold(Item::INHALANT_2);
    Tap("base/doll_2");
    EXPECT_TRUE(status().is_kanamori_awake);
    Wait(1);
    EXPECT_TRUE(Shown("base/doll_2/eyes"));
    EXPECT_FALSE(Shown("base/doll_0/eyes"));

    Enter(8);
    Enter(9);
    EXPECT_TRUE(Shown("base/doll_2/eyes"));
}

TEST_F(GroundFloorTest, TakingADollRescuesKanamoriAndRecordsWhetherItWasHer) {
    struct Case {
        int tapped;
        bool awake;
        const char* thumb;
        bool k16;
    };
    // She is doll 1 in every row. Only tapping her while she is awake gives thumb 7; asleep, she
    // gets the same thumb 8 as a wrong doll. is_k16 is set only when the doll taken was not her.
    for (const Case c : {Case{1, false, "ui/girl_thumb_8", false}, Case{1, true, "ui/girl_thumb_7", false},
                         Case{0, true, "ui/girl_thumb_8", true}}) {
        SCOPED_TRACE(c.tapped * 10 + c.awake);
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        status().kanamori_index = 1;
        status().is_kanamori_awake = c.awake;
        Enter(9);
        const std::string doll = "base/doll_" + std::to_string(c.tapped);
        Tap(doll);
        GameObject* w = Window("GirlInfo");
        ASSERT_TRUE(w);
        auto* thumb = w->Find("Image/Thumb") ? w->Find("Image/Thumb")->GetComponent<Image>() : nullptr;
        ASSERT_TRUE(thumb && thumb->sprite);
        EXPECT_EQ(thumb->sprite->name, c.thumb);
        Press(w, "OnClickYes");
        // Taking the wrong doll also records her as rescued, so is_k16 is the only trace of the
        // mistake.
        EXPECT_TRUE(status().girl_rescued[Girl::KANAMORI]);
        EXPECT_EQ(status().is_k16, c.k16);
        EXPECT_FALSE(status().doll_pos_onchair[static_cast<std::size_t>(c.tapped)]);
        EXPECT_FALSE(Shown(doll));
        Enter(8);
        Enter(9);
        EXPECT_FALSE(Shown(doll));
        EXPECT_TRUE(Shown(c.tapped == 0 ? "base/doll_1" : "base/doll_0"));
    }
}

TEST_F(GroundFloorTest, AfterKanamoriIsGoneTheDollsOnlyGiveANotice) {
    // Rescued and dead have to act alike: both end the choice among the dolls.
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead);
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        (dead ? status().girl_dead : status().girl_rescued)[Girl::KANAMORI] = true;
        Enter(9);
        Tap("base/doll_2");
        GameObject* notice = Window("NoticeInfo");
        ASSERT_TRUE(notice);
        auto* text = notice->Find("Image/Text")->GetComponent<Text>();
        EXPECT_EQ(text->text, SystemLang::Instance().GetNoticeText("notice_nomore_kanamori", "en"));
        Press(notice, "OnClickOK");
        EXPECT_FALSE(FindOpenWindow("iteminfo"));
        EXPECT_TRUE(Shown("base/doll_2"));
    }
}

// ---- backyard: pond, pot and ivy ----

TEST_F(GroundFloorTest, BackyardShowsTheIvyByThePotAndItsGrowth) {
    struct Case {
        bool fell;
        int growth;
        bool purified;
        int ivy;  // -1: none
        bool way_up;
    };
    // Until the pot falls there is no ivy and no way up, whatever the growth. After that, growth 8
    // is still young and 9 is grown and can be climbed. Purified ground changes the ivy's look at
    // any growth, but the climb still needs 9, as the rows with 3 and 9 show.
    for (const Case c : {Case{false, 20, false, -1, false}, Case{false, 20, true, -1, false},
                         Case{true, 0, false, 0, false}, Case{true, 8, false, 0, false}, Case{true, 9, false, 1, true},
                         Case{true, 38, false, 1, true}, Case{true, 3, true, 2, false}, Case{true, 9, true, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.fell << " " << c.growth << " " << c.purified);
        status().flower_pot_fell = c.fell;
        status().plant_glow_step = c.growth;
        status().ground_purified = c.purified;
        Enter(4);
        EXPECT_EQ(Shown("base/flower_pot"), c.fell);
        const char* ivies[] = {"base/flower_pot/ivy_young", "base/flower_pot/ivy_grown", "base/flower_pot/ivy_purified"};
        // With -1 no index matches, so all three must be hidden.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(ivies[i]), i == c.ivy) << i;
        EXPECT_EQ(Comp<ArrowController>("arrows/way")->enable_button_up, c.way_up);
        EXPECT_EQ(Shown("base/pond_tainted"), !c.purified);
        EXPECT_EQ(Shown("base/pond_clean"), c.purified);
    }
}

TEST_F(GroundFloorTest, OnlyDetergentCleansThePondAndTheIvyBlooms) {
    status().flower_pot_fell = true;
    Enter(4);
    Hold(Item::GASOLINE);
    Tap("base/pond_tainted");
    EXPECT_FALSE(status().ground_purified);
    EXPECT_TRUE(Holds(Item::GASOLINE));

    Hold(Item::DETERGENT);
    Tap("base/pond_tainted");
    EXPECT_TRUE(status().ground_purified);
    EXPECT_EQ(status().item_status[Item::DETERGENT], 2);
    EXPECT_EQ(EffectsStarted("se_020"), 1);
    EXPECT_FALSE(Shown("base/pond_tainted"));
    EXPECT_TRUE(Shown("base/pond_clean"));
    // The record changes at once but the picture fades in: the clean pond starts nearly
    // transparent and is opaque by the end.
    EXPECT_LT(Comp<SpriteRenderer>("base/pond_clean")->color.a, 0.2f);
    // Counted from the tap, bud_0 opens between 0.9 and 1.1 s, bud_1 is open and the ivy shown by
    // 1.7 s, and both fades are finished by 3.8 s.
    Wait(0.9f);
    EXPECT_EQ(TriggerState("base/flower_pot/bud_0"), "Base Layer.closed");
    Wait(0.2f);
    EXPECT_EQ(TriggerState("base/flower_pot/bud_0"), "Base Layer.open");
    EXPECT_FALSE(Shown("base/flower_pot/ivy_purified"));
    Wait(0.6f);
    EXPECT_EQ(TriggerState("base/flower_pot/bud_1"), "Base Layer.open");
    EXPECT_TRUE(Shown("base/flower_pot/ivy_purified"));
    Wait(2.1f);
    EXPECT_FLOAT_EQ(Comp<SpriteRenderer>("base/pond_clean")->color.a, 1);
    EXPECT_FLOAT_EQ(Comp<SpriteRenderer>("base/flower_pot/ivy_purified")->color.a, 1);
}

// ---- west corner: the manhole ----

TEST_F(GroundFloorTest, BarOpensTheManholeAndTheWayDownAtOnce) {
    Enter(7);
    EXPECT_FALSE(Shown("arrows/way/down"));
    Hold(Item::HAMMER);
    Tap("base/manhole/nail");
    EXPECT_FALSE(status().unlock_manhole);

    Hold(Item::BAR);
    Tap("base/manhole/nail");
    EXPECT_TRUE(status().unlock_manhole);
    EXPECT_EQ(status().item_status[Item::BAR], 2);
    // The way down opens with the tap and does not wait for the nail, which may take up to a
    // second to go.
    EXPECT_TRUE(Shown("arrows/way/down"));
    Wait(1);
    EXPECT_FALSE(Shown("base/manhole/nail"));
    Tap("arrows/way/down");
    Wait(0.5f);
    EXPECT_EQ(status().current_stage_id, 98);

    Enter(7);
    EXPECT_TRUE(Shown("arrows/way/down"));
    EXPECT_FALSE(Shown("base/manhole/nail"));
}

// ---- the rooms that only show the record ----

TEST_F(GroundFloorTest, JunctionLampAndTheFallenBodyFollowTheRecord) {
    // Each turn enters the same room again on a changed record, so the lamp must be set afresh on
    // entry. It is dark for one panel value only.
    for (int panel : {0, 2, 3}) {
        status().blackout_on_solarpanel = panel;
        Enter(2);
        EXPECT_EQ(Shown("base/junction_box/led"), panel != Config::BLACKOUT_PANEL_NEW) << panel;
    }
    for (int crawl : {0, 3, 4}) {
        status().tanaka_crawl_pos = crawl;
        Enter(13);
        EXPECT_EQ(Shown("base/spikes/tanaka"), crawl == Config::TANAKA_CRAWL_FALL) << crawl;
    }
}

TEST_F(GroundFloorTest, CardKeyLiesWestOfTheGateUntilTaken) {
    Enter(3);
    ASSERT_TRUE(Shown("base/card_key"));
    Tap("base/card_key");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_EQ(status().item_status[Item::CARD_KEY], 1);
    // The card is looked for again after a walk to another room, so its absence must come from the
    // record and not from the tap that hid it.
    Enter(1);
    Enter(3);
    EXPECT_FALSE(Shown("base/card_key"));
}

}  // namespace
}  // namespace vemra
