/*
 * Sets fields of the shared status record, advances the game by calling ProceedStep directly, and
 * checks what each timed process has done to the record. Going straight to the step keeps fades
 * out of the way. Flags change within the call, whereas voices and hearts come from delayed
 * routines and need engine frames before they can be seen. Tests with several cases reset the
 * profile between them and keep the same controller, which works on whatever profile is current.
 */
#include "stage_fixture.h"

namespace vemra {
namespace {

class StepEngineTest : public StageFixture {
protected:
    // The base setup has to come first, because it resets the singletons and names the stage
    // folder that the prefab manager scans when it is built. No frame is run, so the controller
    // has not started and the HUD's records are still empty.
    void SetUp() override {
        StageFixture::SetUp();
        BuildMainScene();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) gc->ProceedStep();
    }
    bool dead(int girl) { return status().girl_dead[static_cast<std::size_t>(girl)]; }
};

TEST_F(StepEngineTest, AStepWithNothingInMotionChangesOnlyTheCountAndTheQuickSaves) {
    UserStatus before = status();
    gc->ProceedStep();
    UserStatus after = status();
    EXPECT_EQ(after.step_count, before.step_count + 1);
    // With the count put back, one comparison covers all the other fields of the record.
    after.step_count = before.step_count;
    EXPECT_EQ(after, before);
    EXPECT_EQ(UserProfile::Instance().list_quick_status.size(), 1u);
    EXPECT_EQ(hud->steps_shown, std::vector<int>{1});
}

TEST_F(StepEngineTest, QuickLoadShowsReadyOnlyWhenTheRingWasFullBeforeThisStep) {
    Steps(12);
    // The ring holds 0..9 copies before steps 1..10 and 10 before step 11.
    std::vector<bool> want(12, false);
    // Steps 11 and 12 sit at indexes 10 and 11. Readiness is asked before the step adds its own
    // copy: step 10 finds 9 copies and is not ready, step 11 finds 10 and is.
    want[10] = want[11] = true;
    EXPECT_EQ(hud->quick_load_ready, want);
    // Twelve steps made twelve copies, so the oldest has been dropped and 11 is the most the ring
    // keeps.
    EXPECT_EQ(UserProfile::Instance().list_quick_status.size(), 11u);
    // The newest copy equals the present record, so it is taken after the step's changes.
    EXPECT_EQ(UserProfile::Instance().list_quick_status.back(), status());
    EXPECT_EQ(hud->steps_shown.back(), 12);
}

TEST_F(StepEngineTest, PlantReaches38AndKillsLadyUnlessTheVaseIsBroken) {
    for (bool vase : {false, true}) {
        UserProfile::ResetInstance();
        voices.clear();
        status().flower_pot_fell = true;
        // One short of the end, so the next step decides her fate.
        status().plant_glow_step = 37;
        status().broken_vase = vase;
        gc->ProceedStep();
        EXPECT_EQ(status().plant_glow_step, 38) << vase;
        EXPECT_EQ(dead(Girl::LADY), !vase) << vase;
        Steps(3);
        EXPECT_EQ(status().plant_glow_step, 38) << vase;
        engine.RunFrames(1);
        // She speaks once, although three more steps ran with the plant at 38: reaching the end
        // kills, staying there does not kill again.
        EXPECT_EQ(voices, vase ? std::vector<int>{} : std::vector<int>{Girl::LADY}) << vase;
    }
    // A plant that has not fallen does not grow.
    UserProfile::ResetInstance();
    status().plant_glow_step = 10;
    Steps(5);
    EXPECT_EQ(status().plant_glow_step, 10);
}

TEST_F(StepEngineTest, AgatsumaDiesOnThe60thStepUnlessFreed) {
    status().syringe_injected = true;
    status().body_blood_level = Config::BODY_INITIAL_BLOOD;
    // The level falls by one a step: 59 steps leave 1, the 60th leaves 0, and later steps do not
    // take it below that.
    Steps(59);
    EXPECT_EQ(status().body_blood_level, 1);
    EXPECT_FALSE(dead(Girl::AGATSUMA));
    gc->ProceedStep();
    EXPECT_EQ(status().body_blood_level, 0);
    EXPECT_TRUE(dead(Girl::AGATSUMA));
    Steps(5);
    EXPECT_EQ(status().body_blood_level, 0);

    UserProfile::ResetInstance();
    status().syringe_injected = true;
    status().body_blood_level = Config::BODY_INITIAL_BLOOD;
    Steps(30);
    status().free_agatsuma = true;
    Steps(40);
    // Thirty steps bring 60 down to 30, and the forty after she is freed take nothing more.
    EXPECT_EQ(status().body_blood_level, 30);
    EXPECT_FALSE(dead(Girl::AGATSUMA));
}

TEST_F(StepEngineTest, AcidExposureWithTheChainNeverCutCutAt3AndCutAt6) {
    struct Case {
        const char* what;
        // Exposure starts at 0 and only rises, so -1 never matches.
        int cut_at;  // exposure at which the chain is cut, -1 never
        int final_exposure;
        bool dies;
    };
    const Case cases[] = {
        {"never cut", -1, 26, true},
        {"cut at 3", 3, 3, false},
        {"cut at 6 (sore)", 6, 26, true},
    };
    for (const Case& c : cases) {
        UserProfile::ResetInstance();
        status().drain_acid_pool = true;
        status().acid_pool_drain_level = Config::DRAIN_LEVEL_MAX;
        status().shower_curtain_open = true;
        int death_step = -1;
        // Three steps beyond the last draining one show that the level stays at 0.
        for (int i = 1; i <= Config::DRAIN_LEVEL_MAX + 3; ++i) {
            // The chain is cut between steps, as soon as the exposure reads the wanted value. At 3
            // the next step adds nothing and it ends at 3; at 6 the cut comes too late and it
            // still climbs to 26.
            if (status().expose_acid_to_body == c.cut_at) status().cut_shower_chain = true;
            gc->ProceedStep();
            if (death_step < 0 && dead(Girl::UTSUNOMIYA)) death_step = i;
        }
        EXPECT_EQ(status().acid_pool_drain_level, 0) << c.what;
        EXPECT_EQ(status().expose_acid_to_body, c.final_exposure) << c.what;
        EXPECT_EQ(dead(Girl::UTSUNOMIYA), c.dies) << c.what;
        // She dies on the draining step that empties the pool.
        if (c.dies) {
            EXPECT_EQ(death_step, Config::DRAIN_LEVEL_MAX) << c.what;
        }
        // The curtain was open at the start; it ends closed in the cases where she dies and is
        // left alone where she lives.
        EXPECT_EQ(status().shower_curtain_open, !c.dies) << c.what;
    }
    // Rescued while sore: the exposure stops where it is.
    UserProfile::ResetInstance();
    status().drain_acid_pool = true;
    status().acid_pool_drain_level = 20;
    status().expose_acid_to_body = 8;
    status().cut_shower_chain = true;
    gc->ProceedStep();
    EXPECT_EQ(status().expose_acid_to_body, 9);
    gc->GirlRescue(Girl::UTSUNOMIYA);
    Steps(5);
    EXPECT_EQ(status().expose_acid_to_body, 9);
    // The pool goes on draining without her: 20 less one step before the rescue and five after it
    // gives 14.
    EXPECT_EQ(status().acid_pool_drain_level, 14);
}

TEST_F(StepEngineTest, BatteryChargerIsCappedAt15AndStopsOnAnEmptyPool) {
    struct Case {
        const char* what;
        int location, charge, drain;
        bool copper;
        int want;
    };
    // The charger adds 6 a step up to 15, so 8 becomes 14 and 12 becomes 15 instead of 18. It
    // needs both the copper board and acid left in the pool. The dental location takes 1 a step
    // and stops at 0, and the press leaves the charge alone.
    const Case cases[] = {
        {"charger 12", Config::BATTERY_LOCATION_CHARGER, 12, 10, true, 15},
        {"charger 8", Config::BATTERY_LOCATION_CHARGER, 8, 10, true, 14},
        {"charger full", Config::BATTERY_LOCATION_CHARGER, 15, 10, true, 15},
        {"pool empty", Config::BATTERY_LOCATION_CHARGER, 8, 0, true, 8},
        // The pool's last level drains in the same step, before the battery.
        {"pool empties this step", Config::BATTERY_LOCATION_CHARGER, 8, 1, true, 8},
        {"no copper board", Config::BATTERY_LOCATION_CHARGER, 8, 10, false, 8},
        {"dental drains", Config::BATTERY_LOCATION_DENTAL, 8, 0, false, 7},
        {"dental empty", Config::BATTERY_LOCATION_DENTAL, 0, 0, false, 0},
        {"in the press", Config::BATTERY_LOCATION_PRESS, 5, 10, true, 5},
    };
    for (const Case& c : cases) {
        UserProfile::ResetInstance();
        status().battery_location = c.location;
        status().battery_charge_level = c.charge;
        status().set_copper_board = c.copper;
        status().drain_acid_pool = c.drain > 0;
        status().acid_pool_drain_level = c.drain;
        status().cut_shower_chain = true;
        gc->ProceedStep();
        EXPECT_EQ(status().battery_charge_level, c.want) << c.what;
    }
}

TEST_F(StepEngineTest, TanakaCrawlsAt16And31AndFallsAt41FromTheCapsule) {
    status().step_count = 100;
    status().step_zombie_capsule_opened = 100;
    status().zombie_capsule_open = true;
    std::map<int, int> pos_at;
    for (int step = 101; step <= 145; ++step) {
        gc->ProceedStep();
        pos_at[step] = status().tanaka_crawl_pos;
        if (step == 140) {
            EXPECT_FALSE(dead(Girl::TANAKA));
        }
    }
    // Positions depend on the steps since the opening at 100: 16 gives 2, 31 gives 3 and 41 gives
    // 4. Each change is checked on the step before it as well; position 1 does not occur.
    const std::pair<int, int> want[] = {{115, 0}, {116, 2}, {130, 2}, {131, 3}, {140, 3}, {141, 4}, {145, 4}};
    for (auto [step, pos] : want) EXPECT_EQ(pos_at[step], pos) << "step " << step;
    EXPECT_TRUE(dead(Girl::TANAKA));

    // Purified, or never released: she stays.
    for (bool purified : {true, false}) {
        UserProfile::ResetInstance();
        status().step_count = 100;
        // An opening step of 0 stands for a capsule that was never opened. Taken as a real step it
        // would put the release over 100 steps back, past the fall at 41.
        status().step_zombie_capsule_opened = purified ? 100 : 0;
        status().tanaka_purified_body = purified;
        Steps(45);
        EXPECT_EQ(status().tanaka_crawl_pos, 0) << purified;
        EXPECT_FALSE(dead(Girl::TANAKA)) << purified;
    }
}

TEST_F(StepEngineTest, GirlFateFlagsAtOnceVoiceAndHeartAfterTheDelay) {
    gc->GirlRescue(Girl::AKUTSU);
    EXPECT_TRUE(status().girl_rescued[Girl::AKUTSU]);
    EXPECT_EQ(hud->hearts_refreshed, std::vector<int>{Girl::AKUTSU});
    hud->hearts_refreshed.clear();

    // The delay holds back only the voice and the heart; the flags on the next lines are already
    // set.
    gc->GirlDead(Girl::AKUTSU, 2);
    EXPECT_TRUE(status().girl_dead[Girl::AKUTSU]);
    EXPECT_FALSE(status().girl_rescued[Girl::AKUTSU]);  // death wins over the rescue
    gc->GirlDeadWithoutVoice(Girl::TANAKA, 0);
    EXPECT_TRUE(status().girl_dead[Girl::TANAKA]);
    engine.RunFrames(1);
    EXPECT_TRUE(voices.empty());
    // A delay of 0 still needs a frame. It brings the heart of the death without voice, while the
    // other girl's two seconds are running.
    EXPECT_EQ(hud->hearts_refreshed, std::vector<int>{Girl::TANAKA});
    // With the frame above this makes about 1.92 s, just short of the delay of 2; the next 0.2 s
    // pass it.
    engine.RunSeconds(1.9);
    EXPECT_TRUE(voices.empty());
    engine.RunSeconds(0.2);
    EXPECT_EQ(voices, std::vector<int>{Girl::AKUTSU});
    EXPECT_EQ(hud->hearts_refreshed, (std::vector<int>{Girl::TANAKA, Girl::AKUTSU}));

    // Ids from room data that name no girl change nothing.
    const UserStatus before = status();
    // Valid ids run from 0 to 7, so 8 and -1 lie just outside at either end.
    gc->GirlDead(8, 0);
    gc->GirlRescue(-1);
    EXPECT_EQ(status(), before);
}

TEST_F(StepEngineTest, PendingDeathEffectsAreDroppedWithTheScene) {
    gc->GirlDead(Girl::YAGAMI, 3);
    EXPECT_TRUE(status().girl_dead[Girl::YAGAMI]);
    // The waiting routine belongs to the controller's object and ends with it. Four seconds exceed
    // the delay of 3, so a surviving routine would have spoken by then.
    Destroy(&gc->gameObject());
    engine.RunSeconds(4);
    EXPECT_TRUE(voices.empty());
    EXPECT_TRUE(hud->hearts_refreshed.empty());
    // The death itself is kept in the profile, not in the scene, and so outlasts the controller.
    EXPECT_TRUE(status().girl_dead[Girl::YAGAMI]);
}

TEST_F(StepEngineTest, DelayActionRunsOnceAfterItsDelay) {
    int runs = 0;
    StartRoutine(*gc, gc->DelayAction(0.5f, [&] { ++runs; }));
    // 0.45 s is short of the delay of 0.5 and 0.55 s is past it; the further second shows that the
    // action does not repeat.
    engine.RunSeconds(0.45);
    EXPECT_EQ(runs, 0);
    engine.RunSeconds(0.1);
    EXPECT_EQ(runs, 1);
    engine.RunSeconds(1);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace vemra
