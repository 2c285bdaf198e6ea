// The basement's rooms in a main scene with the HUD, the inventory and the sound
// manager, on the game's own templates: the minecart ride from boarding to the
// west end, and the sorting of the run into what follows.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/tween.h"
#include "sound/audio_loop.h"
#include "stages/b1/_b1_MinecartController.h"
#include "stages/b1/_b1_west_controller.h"
#include "stages/b1/basement_rules.h"
#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

// Drives the basement rooms by entering a stage, tapping or pressing its objects and stepping time
// forward with Wait, then reading back what the scene and the play record show. The shared play
// record carries a run between rooms: girl_rescued decides who rides, and depart_minecart decides
// whether stages 96 and 98 play the ride or are visited on foot. Tests that loop over several runs
// call Fresh first and set up the record before Enter, since a stage acts on the record as it is
// entered. The waits sit just before and just after an expected change, so altering a duration in
// a controller means moving the matching pair.
class BasementTest : public RoomTest {
protected:
    // Puts the play record, the save lock, the ending flags and the input hold back to their
    // starting state, so one run in a loop can't leak into the next.
    void Fresh() {
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        UserProfile::Instance().is_disable_save = false;
        UserProfile::Instance().user_config.ending_achievement = {};
        // StoredEnding reads the key-value store, not the profile in memory, so the cleared flags
        // have to be written out. Otherwise an ending E stored by an earlier run would fail a
        // later run that expects none.
        UserProfile::Instance().save_config();
        ui->InterceptInput(false);  // a ride before holds it until an ending frees it
    }
    // The stored settings, as a new launch would read them.
    bool StoredEnding(int type) { return KeyValueStore::Instance().GetInt("ending_achievement_" + std::to_string(type), 0) != 0; }
    // Only adds to the rescued girls and clears nobody, so a second group in the same test needs
    // Fresh before it.
    void Rescue(std::initializer_list<int> girls) {
        for (int g : girls) status().girl_rescued[static_cast<std::size_t>(g)] = true;
    }
    void RescueAll() { Rescue({0, 1, 2, 3, 4, 5, 6, 7}); }
    float LocalX(std::string_view path) { return Obj(path)->localPosition().x; }
    AudioSource* MinecartLoop() { return audio->GetAudioLoop_minecart()->GetAudioSource(); }
    int StageId() { return status().current_stage_id; }
    // Confirms the ride in the minecart room.
    void Board() {
        // The tap only opens the confirmation; the ride starts from its Yes button, so the two
        // steps can't be swapped.
        Tap("base/minecart/body");
        Press(Window("Confirm"), "OnClickYes");
    }
};

// ---- the sorting at the west end ----

struct PlayThrough {
    // One finished run and the epilogue type expected for it. The numbers in rescued index
    // girl_rescued, and what only labels a failure.
    const char* what;
    std::vector<int> rescued;
    bool yagami_dead, yagami_in_pod, injected;
    int exposure, ball;
    // Types 0 and 4 show the credit roll at the west end, while 1, 2 and 3 leave for stages 109,
    // 107 and 100.
    int epilogue;
};

const int HAKO = Config::BALL_POS_HAKO;
const int FELL = Config::BALL_POS_FALL;
const std::vector<int> ALL = {0, 1, 2, 3, 4, 5, 6, 7};
const std::vector<int> A_GIRLS = {1, 3};  // Utsunomiya and Agatsuma

// The rows change one condition at a time around each boundary. With eight rescued and the syringe
// used, exposure 5 gives 3 or 4 depending on the ball, while 6 gives 0. Without the syringe, eight
// rescued give 2 even at exposure 9. Type 1 needs the opposite side of the same limit: 6 passes
// and 5 fails.
const PlayThrough kRuns[] = {
    {"all eight, no syringe", ALL, false, false, false, 0, HAKO, 2},
    {"all eight, no syringe, burned", ALL, false, false, false, 9, FELL, 2},
    {"all eight, syringe, exposure 5, ball in its box", ALL, false, false, true, 5, HAKO, 3},
    {"all eight, syringe, exposure 0, ball in its box", ALL, false, false, true, 0, HAKO, 3},
    {"all eight, syringe, exposure 5, ball fallen", ALL, false, false, true, 5, FELL, 4},
    {"all eight, syringe, exposure 5, ball carried", ALL, false, false, true, 5, Config::BALL_POS_NONE, 4},
    {"all eight, syringe, exposure 6, ball in its box", ALL, false, false, true, 6, HAKO, 0},
    {"all eight, syringe, exposure 6, ball fallen", ALL, false, false, true, 6, FELL, 0},
    {"seven without Kanamori, no syringe", {0, 1, 2, 3, 4, 5, 6}, false, false, false, 0, HAKO, 0},
    {"seven without Kako, syringe, ball in its box", {1, 2, 3, 4, 5, 6, 7}, false, false, true, 0, HAKO, 0},
    {"nobody", {}, false, false, false, 0, HAKO, 0},
    {"A: Yagami dead, Utsunomiya burned at 6, Agatsuma without syringe", A_GIRLS, true, false, false, 6, HAKO, 1},
    {"A with more rescued and the ball fallen", {0, 1, 2, 3, 4}, true, false, false, 12, FELL, 1},
    {"not A: exposure 5", A_GIRLS, true, false, false, 5, HAKO, 0},
    {"not A: Yagami rode the pod", A_GIRLS, true, true, false, 6, HAKO, 0},
    {"not A: Yagami alive", A_GIRLS, false, false, false, 6, HAKO, 0},
    {"not A: Agatsuma injected", A_GIRLS, true, false, true, 6, HAKO, 0},
    {"not A: Agatsuma not rescued", {1}, true, false, false, 6, HAKO, 0},
    {"not A: Utsunomiya not rescued", {3}, true, false, false, 6, HAKO, 0},
    // A record that counts Yagami both rescued and dead: A still wins over B.
    {"A overrides B with all eight counted", ALL, true, false, false, 6, HAKO, 1},
};

// The rescued flags are only ever switched on here, so the record must be fresh. The other fields
// are overwritten outright, with -1 standing for nobody in the pod.
void Apply(UserStatus& s, const PlayThrough& r) {
    for (int g : r.rescued) s.girl_rescued[static_cast<std::size_t>(g)] = true;
    s.girl_dead[Girl::YAGAMI] = r.yagami_dead;
    s.pod_ride_girl = r.yagami_in_pod ? Girl::YAGAMI : -1;
    s.syringe_injected = r.injected;
    s.expose_acid_to_body = r.exposure;
    s.ball_item_pos = r.ball;
}

TEST_F(BasementTest, TheWestEndSortsTheRunAndLeavesForItsStageOrTheCredits) {
    for (const PlayThrough& r : kRuns) {
        SCOPED_TRACE(r.what);
        Fresh();
        Apply(status(), r);
        // The rule is asked directly before the stage is entered, then compared with what the
        // controller stored, so a failure shows whether the rule or the controller is off.
        EXPECT_EQ(basement::WestEndEpilogueType(status()), r.epilogue);
        // Marks the arrival as a ride; without it stage 98 is the room visited on foot, with no
        // sorting to wait for.
        status().depart_minecart = true;
        ui->InterceptInput(true);  // held since the departure
        Enter(98);
        auto* west = stage()->GetComponent<_b1_west_controller>();
        EXPECT_EQ(west->epilogue_type, r.epilogue);
        EXPECT_FALSE(Shown("arrows"));
        // The credits are due 1.5 s after entering, so they are checked at 1.4 s and again at 1.6
        // s.
        Wait(1.4f);
        EXPECT_FALSE(Shown("credit"));
        Wait(0.2f);
        const bool credits = r.epilogue == 0 || r.epilogue == 4;
        EXPECT_EQ(Shown("credit"), credits);
        // The roll records E before it rolls: quitting now keeps it.
        EXPECT_EQ(StoredEnding(Config::END_TYPE_E), credits);
        // The credit roll gives input back, while the routes into a story stage keep it held until
        // the stage changes.
        EXPECT_EQ(ui->IsMainIntercept(), !credits);
        Wait(3.3f);  // the fade is still coming in at 4.9 s
        EXPECT_EQ(StageId(), 98);
        Wait(0.3f);
        // Indexed by epilogue type. Type 4 still reads 98 here because at 5.2 s its credits are
        // rolling; its move to stage 100 is covered by the next test.
        const int next[] = {98, 109, 107, 100, 98};
        EXPECT_EQ(StageId(), next[r.epilogue]);
    }
}

TEST_F(BasementTest, AfterTheCreditRollTypeFourGoesOnToTheStoryAndTypeZeroEnds) {
    for (const bool four : {true, false}) {
        SCOPED_TRACE(four ? "type 4" : "type 0");
        Fresh();
        RescueAll();
        status().syringe_injected = true;
        // Exposure alone separates the two runs: 5 with a fallen ball is type 4, and 6 is type 0.
        status().expose_acid_to_body = four ? 5 : 6;
        status().ball_item_pos = FELL;
        status().depart_minecart = true;
        // Hidden beforehand so that finding it active later can only come from this run.
        ui->goGameOver->SetActive(false);
        Enter(98);
        // This comes to 31.4 s, just short of the stage change for type 4, which the next 0.3 s
        // must bring.
        Wait(1.5f + 25 + 2 + 2.9f);  // shown, rolled, waited, the white fade coming in
        EXPECT_EQ(StageId(), 98);
        // Only type 0 ends in the game over screen; type 4 must not flash it before going on.
        EXPECT_EQ(ui->goGameOver->activeSelf(), !four);
        Wait(0.3f);
        EXPECT_EQ(StageId(), four ? 100 : 98);
    }
}

TEST_F(BasementTest, TheEndingConditionsOfTheMinecartRoomAndTheTunnel) {
    struct Case {
        const char* what;
        std::vector<int> rescued;
        bool yagami_dead, injected;
        int exposure;
        // The minecart room tells types 1 and 3 apart from the rest, while the tunnel asks only
        // about type A. A C run is therefore 3 in one column and 0 in the other.
        int minecart_type, tunnel_type;
    };
    for (const Case& c : {Case{"A", A_GIRLS, true, false, 6, 1, 1},
                          Case{"C: all eight, syringe, exposure 5", ALL, false, true, 5, 3, 0},
                          Case{"not C: exposure 6", ALL, false, true, 6, 0, 0},
                          Case{"not C: no syringe", ALL, false, false, 5, 0, 0},
                          Case{"not C: seven", {0, 1, 2, 3, 4, 5, 6}, false, true, 0, 0, 0}}) {
        SCOPED_TRACE(c.what);
        Fresh();
        for (int g : c.rescued) status().girl_rescued[static_cast<std::size_t>(g)] = true;
        status().girl_dead[Girl::YAGAMI] = c.yagami_dead;
        // Type A fails if Yagami rode the pod, so the pod is explicitly left without a girl.
        status().pod_ride_girl = -1;
        status().syringe_injected = c.injected;
        status().expose_acid_to_body = c.exposure;
        Enter(95);
        Tap("base/minecart/body");
        EXPECT_EQ(stage()->GetComponent<_b1_MinecartController>()->epilogue_type, c.minecart_type);
        // Turning the ride down leaves depart_minecart unset, so the tunnel entered next is the
        // one on foot and doesn't run on to stage 98 by itself.
        Press(Window("Confirm"), "OnClickNo");
        Enter(96);
        EXPECT_EQ(basement::IsTypeA(status()) ? 1 : 0, c.tunnel_type);
    }
}

// ---- the minecart room ----

TEST_F(BasementTest, SavingStopsAtTheFirstTapEvenWhenTheRideIsTurnedDown) {
    // Two girls are waiting, so a ride that started in spite of the No would have riders to show.
    Rescue({0, 4});
    Enter(95);
    EXPECT_TRUE(UserProfile::Instance().CanSave());
    Tap("base/minecart/body");
    GameObject* confirm = Window("Confirm");
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->Find("Image/Text")->GetComponent<Text>()->text,
              SystemLang::Instance().GetNoticeText("notice_ride_minecart", "en"));
    EXPECT_TRUE(UserProfile::Instance().is_disable_save);
    Press(confirm, "OnClickNo");
    // Closing the window doesn't lift the lock: the tap alone ends saving, whichever answer
    // follows.
    EXPECT_FALSE(UserProfile::Instance().CanSave());
    EXPECT_FALSE(status().depart_minecart);
    EXPECT_TRUE(Shown("arrows"));
    EXPECT_FALSE(ui->IsMainIntercept());
    // A lone first rider is seated within about 1.5 s of a confirmed ride, so after 3 s a hidden
    // girl_0 means that nobody started boarding.
    Wait(3);
    EXPECT_EQ(StageId(), 95);
    EXPECT_FALSE(Shown("base/minecart/girl_0"));
}

TEST_F(BasementTest, TheRidersBoardInTurnAndTheMinecartLeavesWhenTheLastIsSeated) {
    // Seconds from the confirmation to the change to 96: the riders' spans (1.1 s,
    // shortening by 0.1), the last walk's remainder (move_time grows by 0.5 only
    // for girls 0 to 3; negative when nobody boards), then the 2 s departure.
    struct Case {
        std::vector<int> rescued;
        float leaves;  // when the minecart starts moving
    };
    // The listed times fit a remainder of 0.5 s for each rider from 0 to 3, plus 0.1 s per rider,
    // less 0.2 s. For {0, 3} the spans are 1.1 + 1.0 = 2.1 and the remainder is 1.0 + 0.2 - 0.2 =
    // 1.0, so the minecart leaves at 3.1 s. With no riders the remainder is -0.2, and it leaves at
    // once.
    for (const Case& c : {Case{{}, 0.0f}, Case{{0}, 1.5f}, Case{{4, 5, 6}, 3.1f}, Case{{0, 3}, 2.1f + 1.0f},
                          Case{ALL, 6.0f + 2.6f}, Case{{6, 7}, 2.1f + 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.rescued.size() << " riders, leaving at " << c.leaves);
        Fresh();
        for (int g : c.rescued) status().girl_rescued[static_cast<std::size_t>(g)] = true;
        Enter(95);
        Board();
        EXPECT_TRUE(status().depart_minecart);
        EXPECT_FALSE(Shown("arrows"));
        EXPECT_TRUE(ui->IsMainIntercept());
        const float start_x = Obj("base/minecart")->position().x;
        // With nobody to board there is no moment of standing still to check, and the wait would
        // be negative.
        if (c.leaves > 0.1f) {
            Wait(c.leaves - 0.1f);
            EXPECT_EQ(Obj("base/minecart")->position().x, start_x);
        }
        Wait(0.2f);
        EXPECT_EQ(EffectsStarted("se_117"), 1);  // its 0.5 s clip, started as it moves off
        EXPECT_LT(Obj("base/minecart")->position().x, start_x);
        // Seats are handed out in boarding order, 21 apart, and not by girl number: in {0, 3},
        // girl 3 takes the second seat.
        float seat = _b1_MinecartController::FIRST_SEAT_X;
        for (int g : c.rescued) {
            const std::string figure = "base/minecart/girl_" + std::to_string(g);
            EXPECT_TRUE(Shown(figure)) << g;
            EXPECT_NEAR(LocalX(figure), seat, 0.01f) << g;
            EXPECT_TRUE(Shown(figure + "/seat")) << g;
            EXPECT_EQ(Comp<SpriteRenderer>(figure)->sortingOrder, 9);
            EXPECT_FALSE(Comp<SpriteRenderer>(figure)->flipX);
            seat += 21;
        }
        // With riders aboard this is 1.85 s after departure, and the next wait reaches 2.05 s, on
        // either side of the 2 s ride out. The empty minecart runs 0.1 s ahead of that, at 1.95 s
        // and 2.15 s.
        Wait(1.75f);
        EXPECT_EQ(StageId(), 95);
        Wait(0.2f);
        EXPECT_EQ(StageId(), 96);
        // The ride goes on through the tunnel, so the change of stage must neither free input nor
        // allow saving.
        EXPECT_TRUE(ui->IsMainIntercept());
        EXPECT_FALSE(UserProfile::Instance().CanSave());
    }
}

TEST_F(BasementTest, WhoBoardsWithWhichFigure) {
    struct Case {
        const char* what;
        bool injected, k16, type_a;
        int exposure;
        // Figure 8 stands in for girl 1 at exposure 6 and takes her place in the order, so figure
        // numbers and girl numbers differ there.
        std::vector<int> figures;  // the seated figures, in seat order
        bool injured_walks, k16_falls;
    };
    for (const Case& c : {Case{"plain", false, false, false, 0, {0, 1, 2, 3, 4, 5, 6, 7}, false, false},
                          Case{"burned Utsunomiya rides as figure 8", false, false, false, 6, {0, 8, 2, 3, 4, 5, 6, 7}, false, false},
                          Case{"injected Agatsuma walks after it", true, false, false, 6, {0, 8, 2, 4, 5, 6, 7}, true, false},
                          Case{"injected Agatsuma in a C run stays behind", true, false, false, 5, {0, 1, 2, 4, 5, 6, 7}, false, false},
                          Case{"K16 Kanamori collapses", false, true, false, 0, {0, 1, 2, 3, 4, 5, 6}, false, true},
                          Case{"type A leaves Utsunomiya behind", false, false, true, 6, {0, 2, 3, 4, 6, 7}, false, false}}) {
        SCOPED_TRACE(c.what);
        Fresh();
        RescueAll();
        status().syringe_injected = c.injected;
        status().is_k16 = c.k16;
        status().expose_acid_to_body = c.exposure;
        status().pod_ride_girl = -1;
        // Type A can't be reached with Yagami rescued and alive, so she is moved from rescued to
        // dead; that is why figure 5 is missing from this case as well as figure 1.
        if (c.type_a) {
            status().girl_rescued[Girl::YAGAMI] = false;
            status().girl_dead[Girl::YAGAMI] = true;
        }
        Enter(95);
        Board();
        // Eight riders leave at 8.6 s and are gone at 10.6 s, so this moment falls between the
        // two. Smaller groups leave earlier, which limits how far the wait can grow.
        Wait(8.8f);  // the last seated, the minecart not yet gone
        for (int f = 0; f <= 8; ++f) {
            const std::string figure = "base/minecart/girl_" + std::to_string(f);
            int seat = -1;
            for (std::size_t k = 0; k < c.figures.size(); ++k)
                if (c.figures[k] == f) seat = static_cast<int>(k);
            // Figures outside the list keep seat -1 and must be hidden, so girl 1 can't show up
            // both as figure 1 and as figure 8.
            EXPECT_EQ(Shown(figure), seat >= 0) << f;
            if (seat >= 0) {
                // A girl left out leaves no empty seat. With Agatsuma walking, figure 4 is fourth
                // in line and sits at 18 + 21 * 3 = 81.
                EXPECT_NEAR(LocalX(figure), 18.0f + 21.0f * static_cast<float>(seat), 0.01f) << f;
            }
        }
        EXPECT_EQ(Shown("base/agatsuma_path/agatsuma_injured"), c.injured_walks);
        EXPECT_EQ(Shown("base/k16"), c.k16_falls);
        if (c.k16_falls) {
            EXPECT_NEAR(Obj("base/k16")->position().y, -15.5f, 0.01f);
            EXPECT_NEAR(Obj("base/k16")->localRotation(), -90.0f, 0.01f);
            // K16 Kanamori stops counting as rescued without being recorded as dead, so code that
            // reads these flags can't treat them as opposites.
            EXPECT_FALSE(status().girl_rescued[Girl::KANAMORI]);
            EXPECT_FALSE(status().girl_dead[Girl::KANAMORI]);
        } else {
            EXPECT_TRUE(status().girl_rescued[Girl::KANAMORI]);
        }
        Wait(2);
        EXPECT_EQ(StageId(), 96);
    }
}

TEST_F(BasementTest, TheInjuredAgatsumaFadesInAndLimpsAfterTheMinecartStepByStep) {
    RescueAll();
    status().syringe_injected = true;
    status().expose_acid_to_body = 6;  // no C run, where she would stay behind
    Enter(95);
    Board();
    const std::string path = "base/agatsuma_path/agatsuma_injured";
    EXPECT_TRUE(Shown(path));
    Wait(1.5f);
    // The fade lasts 3 s and eases out, so at half time the alpha is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(Comp<SpriteRenderer>(path)->color.a, 0.75f, 0.05f);  // half way, eased out
    EXPECT_NEAR(LocalX(path), 54, 0.01f);  // the first step is done, X before Y
    EXPECT_NEAR(Obj(path)->localPosition().y, 77, 0.01f);
    EXPECT_FALSE(Comp<Animator>(path)->GetBool("walk"));
    Wait(2);  // resting 2 s, then the second step starts
    EXPECT_TRUE(Comp<Animator>(path)->GetBool("walk"));
    Wait(1.2f);
    // Each step is a short move followed by a rest: from 54, 77 this one goes 4 left and 4 down,
    // and by now the fade has also finished.
    EXPECT_NEAR(LocalX(path), 50, 0.01f);
    EXPECT_NEAR(Obj(path)->localPosition().y, 73, 0.01f);
    EXPECT_NEAR(Comp<SpriteRenderer>(path)->color.a, 1, 0.01f);
}

TEST_F(BasementTest, TheMinecartsRumbleFadesInByItAndQuietsAroundIt) {
    Enter(95);
    EXPECT_TRUE(MinecartLoop()->isPlaying());
    // The rumble takes about 0.5 s to come up, so it is at half volume here and full after the
    // next wait.
    Wait(0.25f);
    EXPECT_NEAR(MinecartLoop()->volume(), 0.5f, 0.05f);
    Wait(0.4f);
    EXPECT_NEAR(MinecartLoop()->volume(), 1.0f, 0.01f);
    for (int next : {94, 96}) {
        // Going back through the minecart room brings the rumble up again, so each neighbour has
        // to lower it to 0.5 itself instead of inheriting the level from the one before.
        Enter(95);
        Wait(0.6f);
        Enter(next);
        Wait(0.6f);
        EXPECT_NEAR(MinecartLoop()->volume(), 0.5f, 0.01f) << next;
    }
    status().depart_minecart = true;  // no rumble once the minecart has gone
    // Stopped by hand, so that silence afterwards shows that entering the room didn't start it
    // again.
    MinecartLoop()->Stop();
    Enter(95);
    Wait(0.6f);
    EXPECT_FALSE(MinecartLoop()->isPlaying());
}

// ---- the tunnel ----

TEST_F(BasementTest, OnFootTheFenceStaysAndBothWaysAreOpen) {
    Enter(96);
    EXPECT_TRUE(Shown("base/fence"));
    EXPECT_TRUE(Shown("arrows/way/left"));
    EXPECT_TRUE(Shown("arrows/way/right"));
    // The ride would be through the fence in under 1 s and out of the tunnel in about 2 s, so 3 s
    // is enough to catch either one starting on foot.
    Wait(3);
    EXPECT_TRUE(Shown("base/fence"));
    EXPECT_EQ(StageId(), 96);
}

TEST_F(BasementTest, TheRideSmashesThroughTheFenceAndRunsOnToTheWestEnd) {
    Rescue({0, 2, 5});
    status().depart_minecart = true;
    // Counted before entering, so the checks below measure only the crash of this ride.
    const int smashes = EffectsStarted("se_124");
    Enter(96);
    EXPECT_FALSE(Shown("arrows"));
    EXPECT_EQ(EffectsStarted("se_117"), 1);
    for (int g : {0, 2, 5}) EXPECT_TRUE(Shown("base/minecart/girl_" + std::to_string(g)));
    // In the tunnel the seats start at 0 instead of the 18 used in the minecart room, with the
    // same spacing of 21, and girls who weren't rescued leave no gap.
    EXPECT_NEAR(LocalX("base/minecart/girl_0"), 0, 0.01f);
    EXPECT_NEAR(LocalX("base/minecart/girl_2"), 21, 0.01f);
    EXPECT_NEAR(LocalX("base/minecart/girl_5"), 42, 0.01f);
    EXPECT_FALSE(Shown("base/minecart/girl_1"));
    Wait(0.7f);
    EXPECT_EQ(EffectsStarted("se_124"), smashes);
    Wait(0.1f);
    EXPECT_EQ(EffectsStarted("se_124"), smashes + 1);
    EXPECT_TRUE(Shown("base/fence"));
    Wait(0.1f);
    EXPECT_FALSE(Shown("base/fence"));
    // At 0.9 of 3 s the eased progress is 1 - 0.7 * 0.7 = 0.51, which takes the volume from 1 to
    // about 0.745 on its way to 0.5.
    EXPECT_NEAR(MinecartLoop()->volume(), 1 - 0.5f * (1 - 0.7f * 0.7f), 0.03f);  // 0.9 s of 3, eased out
    Wait(1.05f);
    EXPECT_EQ(StageId(), 96);
    Wait(0.1f);
    EXPECT_EQ(StageId(), 98);
}

// ---- the west end ----

TEST_F(BasementTest, KakoWokenBeforeTheRideIsRescued) {
    Enter(98);
    EXPECT_TRUE(Shown("base/kako"));
    EXPECT_TRUE(Comp<Animator>("base/kako")->GetBool("on"));
    Tap("base/kako");
    // Her animation pauses while the window is open and resumes if she is turned down, leaving her
    // there to be tapped again.
    EXPECT_FALSE(Comp<Animator>("base/kako")->GetBool("on"));
    Press(Window("GirlInfo"), "OnClickNo");
    EXPECT_TRUE(Comp<Animator>("base/kako")->GetBool("on"));
    EXPECT_FALSE(status().girl_rescued[Girl::KAKO]);
    EXPECT_TRUE(Shown("base/kako"));

    Tap("base/kako");
    Press(Window("GirlInfo"), "OnClickYes");
    EXPECT_TRUE(status().girl_rescued[Girl::KAKO]);
    EXPECT_FALSE(Shown("base/kako"));
    EXPECT_TRUE(audio->GetAudioSingle_kako_awake()->IsPlaying());
    // Leaving and coming back builds the room from the record again, so this catches a Kako who
    // was only hidden and not remembered as rescued.
    Enter(96);
    Enter(98);
    EXPECT_FALSE(Shown("base/kako"));
}

TEST_F(BasementTest, KakoLeftOnTheRailsDiesUnderTheMinecartWhateverFollows) {
    for (const bool all_others : {false, true}) {
        SCOPED_TRACE(all_others ? "seven others, syringe, ball fallen: credits" : "nobody else: credits");
        Fresh();
        // The voice list is compared as a whole below, so the first run's cry must not still be in
        // it.
        voices.clear();
        // Even with the other seven, the syringe and a fallen ball this isn't type 4, which needs
        // eight; Kako's death on the rails keeps it at type 0.
        if (all_others) Rescue({1, 2, 3, 4, 5, 6, 7});
        status().syringe_injected = all_others;
        status().ball_item_pos = FELL;
        status().depart_minecart = true;
        Enter(98);
        EXPECT_TRUE(Shown("base/kako"));
        EXPECT_TRUE(Shown("base/minecart/board"));
        // The hit falls about 0.4 s after entering: the record, the sound and the voice change
        // together, while her figure stays visible a little longer.
        Wait(0.35f);
        EXPECT_FALSE(status().girl_dead[Girl::KAKO]);
        Wait(0.1f);
        EXPECT_TRUE(status().girl_dead[Girl::KAKO]);
        EXPECT_EQ(EffectsStarted("se_121"), 1);
        EXPECT_EQ(voices, std::vector<int>{Girl::KAKO});
        EXPECT_TRUE(Shown("base/kako"));
        Wait(0.35f);
        EXPECT_FALSE(Shown("base/kako"));
        EXPECT_TRUE(Shown("base/blood_pool"));
        EXPECT_FALSE(Shown("base/blood_smear"));
        Wait(0.25f);
        EXPECT_TRUE(Shown("base/blood_splash"));
        EXPECT_TRUE(Shown("base/blood_smear"));
        EXPECT_FALSE(Shown("credit"));
        Wait(0.45f);  // 1.1 s after the sound
        EXPECT_TRUE(Shown("credit"));
        Wait(2);
        EXPECT_NEAR(Obj("base/blood_smear")->position().x, -47.5f, 0.01f);
    }
}

TEST_F(BasementTest, TheMinecartsRumbleDiesAwayAtTheEndOfTheRails) {
    // With Kako among the rescued nobody is on the rails, and this run stays in stage 98 until
    // about 5 s, long enough for the 4 s fade to finish.
    RescueAll();
    status().depart_minecart = true;
    // Starts at the tunnel's lower level, so the check after entering proves that the west end
    // raises the rumble to full before fading it.
    MinecartLoop()->SetVolume(0.5f);
    MinecartLoop()->Play();
    Enter(98);
    EXPECT_NEAR(MinecartLoop()->volume(), 1, 0.01f);
    Wait(2);
    // Half of 4 s, eased out, leaves 0.5 * 0.5 = 0.25 of the volume.
    EXPECT_NEAR(MinecartLoop()->volume(), 0.25f, 0.03f);  // half way, eased out
    Wait(2.1f);
    EXPECT_FALSE(MinecartLoop()->isPlaying());
}

TEST_F(BasementTest, AKsixteenKanamoriNeverLetsTheWestEndCountEight) {
    RescueAll();
    status().is_k16 = true;
    Enter(95);
    Board();
    // Seven riders leave after 5.6 + 2.5 = 8.1 s and reach the tunnel at about 10.1 s; its 2 s
    // crossing then ends near 12.1 s, between the two checks.
    Wait(11);
    EXPECT_EQ(StageId(), 96);
    Wait(1.3f);
    EXPECT_EQ(StageId(), 98);
    EXPECT_EQ(status().GetRescueCount(), 7);
    // Without the syringe, eight rescued would give type 2, so a 0 shows that Kanamori's lost
    // rescue reached the sorting.
    EXPECT_EQ(stage()->GetComponent<_b1_west_controller>()->epilogue_type, 0);
    EXPECT_FALSE(Shown("base/minecart/girl_7"));
}

TEST_F(BasementTest, SwitchingTheWestEndOffStopsItsRiders) {
    Rescue({0, 4});
    status().depart_minecart = true;
    Enter(98);
    GameObject* rider = Obj("base/minecart/girl_4");
    // A long tween of the test's own, so something is certain to be running on the rider when the
    // stage is switched off, whatever the controller has started.
    Tweens::LocalMoveY(Handle<GameObject>(rider), 40, 5);
    ASSERT_TRUE(Tweens::IsTweening(rider));
    stage()->SetActive(false);
    EXPECT_FALSE(Tweens::IsTweening(rider));
}

}  // namespace
}  // namespace vemra
