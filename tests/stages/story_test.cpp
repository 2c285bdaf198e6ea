// The story episodes on their stages: what each scene shows as it wakes, the
// timing of its script, where it leaves for (at once, without a step), what it
// records, the sea waves, and the two small physics pieces.
#include <cmath>
#include <functional>
#include <string>

#include "engine/physics.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "stages/story/drug_can_controller.h"
#include "stages/story/ep3_2_controller.h"
#include "stages/story/ep3_4_controller.h"
#include "stages/story/ep3_5_controller.h"
#include "stages/story/ep3_7_controller.h"
#include "stages/story/wave_hit_controller.h"
#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

class StoryTest : public RoomTest {
protected:
    // Seconds of play until pred holds, checked every frame; -1 when it does not
    // within max_seconds.
    double SecondsUntil(const std::function<bool()>& pred, double max_seconds) {
        const double start = Time::time();
        while (Time::time() - start < max_seconds) {
            if (pred()) return Time::time() - start;
            engine.RunFrames(1);
        }
        return pred() ? Time::time() - start : -1;
    }
    double SecondsUntilStage(int id, double max_seconds) {
        return SecondsUntil([&] { return status().current_stage_id == id; }, max_seconds);
    }
    SpriteRenderer* Picture(std::string_view path) const { return Comp<SpriteRenderer>(path); }
    float Alpha(std::string_view path) const {
        SpriteRenderer* sr = Picture(path);
        return sr ? sr->color.a : -1;
    }
    Vec2 Pos(std::string_view path) const {
        GameObject* o = Obj(path);
        return o ? o->position() : Vec2{-999, -999};
    }
    Vec2 LocalPos(std::string_view path) const {
        GameObject* o = Obj(path);
        return o ? o->localPosition() : Vec2{-999, -999};
    }
    bool GetBool(std::string_view path, const std::string& name) const {
        auto* anim = Comp<Animator>(path);
        return anim && anim->GetBool(name);
    }
    bool PanelShown() const { return ui->goGameOver && ui->goGameOver->activeSelf(); }
    std::string PanelTitleState() const {
        GameObject* title = ui->goGameOver ? ui->goGameOver->Find("Title") : nullptr;
        auto* anim = title ? title->GetComponent<Animator>() : nullptr;
        return anim ? std::string(anim->GetCurrentStateName()) : "";
    }
    bool Recorded(int type) const { return UserProfile::Instance().GetEndingAchievement(type); }
    AudioSource* OwnSource() const { return audio->GetAudioSource(); }
};

struct ChainCase {
    int stage, next;
    const char* next_scene;
    double seconds;  // the script's length, from the scene's start to the change
    const char* setup;
};

// Every scene that leads on leaves at the end of its script for the stage its
// template names, at once: no step is counted and no faded change runs.
TEST_F(StoryTest, EachScenePlaysItsScriptAndLeavesForTheNextSceneAtOnce) {
    const ChainCase cases[] = {
        {109, 110, "Ep1_2_Controller", 21.0, ""},         // fade in 3, walk 3, 1 + 2 + 1, walk back 4, 1, the face 2, fade 3, 1
        {107, 108, "ep2_2_Controller", 10.5, ""},         // fade in 3, walk 2, 1.5, 1 into the walk back, fade out 3
        {108, 106, "ep2_3_controller", 20.5, ""},         // walk 10, 2.5, 5 into the walk away, fade out 3
        {106, 105, "ep2_4_Controller", 52.0, ""},         // Tanaka squats at 7, the credits 8 s later roll 32 s and whiten 5 s
        {100, 103, "ep3_2_Controller", 16.5, ""},         // fade in 3, walk 2.5, 1, walk 2, 4 after the chairwoman left, fade 4
        {103, 102, "ep3_3_controller", 21.0, ""},         // 5 + 2 + 3 + 2 + 6 + 3
        {102, 101, "ep3_7_Controller", 55.0, ""},         // the family, the cans, the bodies, the white
        {101, 104, "ep3_6_Controller", 23.0, "ball"},     // fade in 3, five steps of 2, 0.5, 1.5, 3, fade out 5
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.stage);
        UserProfile::ResetInstance();
        status().step_count = 12;
        if (std::string(c.setup) == "ball") status().ball_item_pos = Config::BALL_POS_HAKO;
        Enter(c.stage);
        EXPECT_NEAR(SecondsUntilStage(c.next, c.seconds + 5), c.seconds - 1.0 / 60, 0.1);
        EXPECT_EQ(status().step_count, 12);
        EXPECT_FALSE(gc->is_scene_transition());
        ASSERT_TRUE(stage());
        EXPECT_EQ(stage()->GetComponent<StageObject>()->typeName(), c.next_scene);
    }
}

struct FadeCase {
    int stage;
    Color colour;
    float seconds;
};

// Each scene wakes covered by its fade in the colour it fades in from, and the
// cover is clear once the fade-in has run.
TEST_F(StoryTest, ScenesOpenCoveredAndFadeInFromTheirColour) {
    const Color black = Color::Black(), white = Color::White();
    const FadeCase cases[] = {
        {109, black, 3}, {110, black, 3}, {107, black, 3}, {108, black, 3}, {106, black, 3}, {105, black, 5},
        {100, white, 3}, {103, white, 3}, {102, black, 3}, {101, black, 3}, {104, white, 5},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.stage);
        Enter(c.stage);
        SpriteRenderer* fade = Picture("fade");
        ASSERT_TRUE(fade);
        EXPECT_TRUE(Shown("fade"));
        EXPECT_GT(fade->color.a, 0.95f);
        EXPECT_NEAR(fade->color.r, c.colour.r, 0.01f);
        EXPECT_NEAR(fade->color.g, c.colour.g, 0.01f);
        Wait(c.seconds * 0.5f);
        EXPECT_GT(fade->color.a, 0.05f);
        EXPECT_LT(fade->color.a, 0.95f);
        Wait(c.seconds * 0.5f + 0.1f);
        EXPECT_LT(fade->color.a, 0.01f);
    }
}

// Episode 1: the pedestal stands as the run left it; Utsunomiya walks past it,
// hides her face, walks back, and the cut face slides to her.
TEST_F(StoryTest, UtsunomiyaAtThePedestal) {
    for (bool released : {false, true}) {
        SCOPED_TRACE(released);
        status().blade_pedestal_release = released;
        Enter(109);
        engine.RunFrames(1);
        EXPECT_EQ(TriggerState("base/pedestal"), released ? "Base Layer.lowered" : "Base Layer.raised");
        EXPECT_EQ(TriggerState("base/pedestal/girl"), released ? "Base Layer.released" : "Base Layer.held");
    }
    EXPECT_EQ(TriggerState("base/utsunomiya"), "Base Layer.stand");
    Wait(3.1f);
    EXPECT_EQ(TriggerState("base/utsunomiya"), "Base Layer.walk");
    Wait(3);
    EXPECT_NEAR(Pos("base/utsunomiya").x, 50, 0.01f);
    EXPECT_EQ(TriggerState("base/utsunomiya"), "Base Layer.stand");
    Wait(1);
    EXPECT_EQ(TriggerState("base/utsunomiya"), "Base Layer.face");
    Wait(2);
    EXPECT_EQ(TriggerState("base/utsunomiya"), "Base Layer.stand");
    const float kao_x = Pos("base/kao_fall").x;
    Wait(5.1f);
    EXPECT_NEAR(Pos("base/utsunomiya").x, -1, 0.01f);
    EXPECT_EQ(Pos("base/kao_fall").x, kao_x) << "the face waits a second after she stops";
    Wait(3);
    EXPECT_NEAR(Pos("base/kao_fall").x, -12, 0.01f);
    EXPECT_LT(Alpha("fade"), 0.5f);
}

// The live house: the stage settles, the lights come up on Yagami, the ray
// flashes once, the back wall cycles its colours; the timeline starts the song
// and the credits of ending A, which end on the panel.
TEST_F(StoryTest, TheLiveHouseLightsUpAndItsTimelineRollsEndingA) {
    Enter(110);
    EXPECT_GT(EffectsStarted("se_130"), 0);
    EXPECT_FALSE(Shown("base/stage/lit"));
    Wait(3.05f);
    EXPECT_NEAR(Pos("base/stage").y, -12, 0.01f);
    ASSERT_TRUE(Shown("base/stage/lit"));
    EXPECT_NEAR(Picture("base/stage/lit")->color.r, 136 / 255.0f, 0.1f);
    EXPECT_NEAR(Picture("base/stage/yagami")->color.g, 136 / 255.0f, 0.1f);
    EXPECT_EQ(TriggerState("base/stage/yagami"), "Base Layer.sing");
    EXPECT_TRUE(Shown("base/stage/ray"));
    Wait(1);
    EXPECT_NEAR(Picture("base/stage/lit")->color.r, 1, 0.01f);
    EXPECT_NEAR(Picture("base/stage/yagami")->color.b, 1, 0.01f);
    Wait(0.7f);
    EXPECT_FALSE(Shown("base/stage/ray"));
    const struct {
        float at;  // since the lights came up
        Color back;
    } cycle[] = {{3, {1, 0.5f, 0.5f, 1}}, {6, {0.5f, 0.5f, 1, 1}}, {9, {0.5f, 1, 0.5f, 1}}, {12, {1, 0.5f, 0.5f, 1}}};
    float now = 4.75f;
    for (const auto& c : cycle) {
        Wait(c.at - now + 3.0f - 0.05f);
        now = c.at + 3.0f - 0.05f;
        const Color back = Picture("base")->color;
        EXPECT_NEAR(back.r, c.back.r, 0.02f) << c.at;
        EXPECT_NEAR(back.g, c.back.g, 0.02f) << c.at;
        EXPECT_NEAR(back.b, c.back.b, 0.02f) << c.at;
    }
    // Each round of the cycle starts again from the wall's own white.
    Wait(0.1f);
    EXPECT_GT(Picture("base")->color.g, 0.9f);
    // The credits came with the timeline, 2 s into it, and recorded A.
    EXPECT_TRUE(Shown("base/credit"));
    EXPECT_TRUE(Recorded(Config::END_TYPE_A));
    EXPECT_FALSE(PanelShown());
    EXPECT_GT(SecondsUntil([&] { return PanelShown(); }, 40), 0);
    EXPECT_EQ(status().current_stage_id, 110);
}

// Episode 2, the road: Tanaka walks while "on" is set, stops, walks back a few
// steps; the sound manager's own source rises from silence and fades out.
TEST_F(StoryTest, TanakaWalksHomeWithTheCicadas) {
    Enter(110);  // a scene that sets the own source's volume to 1
    Enter(107);
    EXPECT_NEAR(OwnSource()->volume(), 0, 0.05f);
    AudioLoop* cicadas = audio->GetAudioLoop_higurashi();
    EXPECT_TRUE(cicadas->IsLoopPlaying());
    Wait(3.05f);
    EXPECT_NEAR(OwnSource()->volume(), 1, 0.02f);
    EXPECT_TRUE(GetBool("base/tanaka", "on"));
    Wait(2);
    EXPECT_NEAR(Pos("base/tanaka").x, -50, 0.01f);
    EXPECT_FALSE(GetBool("base/tanaka", "on"));
    Wait(1.5f);
    EXPECT_TRUE(GetBool("base/tanaka", "on"));
    Wait(2.05f);
    EXPECT_NEAR(Pos("base/tanaka").x, -42, 0.01f);
    EXPECT_FALSE(GetBool("base/tanaka", "on"));
    EXPECT_LT(OwnSource()->volume(), 0.9f);
    EXPECT_LT(cicadas->GetAudioSource()->volume(), 0.9f);
}

// Episode 2, the shore: the rice ball drops from her hand to the sand, she
// walks back turned, squats, the view rises and the credits start; the waves
// run with the shore's wash.
TEST_F(StoryTest, TheRiceBallTheSquatAndTheSea) {
    Enter(106);
    EXPECT_TRUE(Shown("base/tanaka/rice_ball"));
    EXPECT_FALSE(Shown("base/rice_ball"));
    EXPECT_GT(EffectsStarted("se_133"), 0);
    EXPECT_NEAR(Alpha("base/shore"), 68 / 255.0f, 0.01f);
    Wait(3.55f);
    EXPECT_NEAR(LocalPos("base/tanaka").x, -8, 0.01f);
    EXPECT_EQ(TriggerState("base/tanaka"), "Base Layer.crouch");
    EXPECT_FALSE(Shown("base/tanaka/rice_ball"));
    EXPECT_TRUE(Shown("base/rice_ball"));
    Wait(0.5f);
    EXPECT_NEAR(Pos("base/rice_ball").y, -48, 0.01f);
    EXPECT_NEAR(LocalPos("base/sea/block_0").y, 40, 0.5f);
    EXPECT_TRUE(Picture("base/tanaka")->flipX);
    EXPECT_EQ(TriggerState("base/tanaka"), "Base Layer.walk");
    Wait(3);
    EXPECT_NEAR(LocalPos("base/tanaka").x, -58, 0.01f);
    EXPECT_FALSE(Picture("base/tanaka")->flipX);
    EXPECT_EQ(TriggerState("base/tanaka"), "Base Layer.squat");
    Wait(2.85f);
    EXPECT_NEAR(Pos("base").y, 0, 0.01f) << "the view waits 3 s after the squat";
    EXPECT_NEAR(LocalPos("base/sea/block_0").y, 120, 0.5f);
    EXPECT_NEAR(Alpha("base/shore"), 0.25f, 0.03f);
    Wait(4.9f);
    EXPECT_FALSE(Shown("credit"));
    Wait(0.3f);
    EXPECT_TRUE(Shown("credit"));
    Wait(7);
    EXPECT_NEAR(Pos("base").y, -250, 0.01f);
}

struct WaveCase {
    int stage;
    float block1_up;
};

// The waves go on as long as the scene, and end with it: a scene switched off
// or left stops every endless sequence.
TEST_F(StoryTest, SeaWavesLoopForEverAndStopWithTheirScene) {
    const WaveCase cases[] = {{106, 70}, {105, 55}, {102, 70}};
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(c.stage);
        Enter(2);
        Wait(0.5f);
        const int quiet = engine.tweens().activeCount();
        Enter(c.stage);
        for (int loop = 0; loop < 3; ++loop) {
            const int sounds = EffectsStarted("se_133");
            Wait(4);
            EXPECT_NEAR(LocalPos("base/sea/block_1").y, c.block1_up, 0.5f) << loop;
            EXPECT_NEAR(LocalPos("base/sea/block_3").y, 41, 0.5f) << loop;
            Wait(6);
            EXPECT_NEAR(LocalPos("base/sea/block_3").y, 132, 0.5f) << loop;
            EXPECT_NEAR(LocalPos("base/sea/block_4").y, 120, 0.5f) << loop;
            engine.RunFrames(1);
            EXPECT_GT(EffectsStarted("se_133"), 0) << loop << " " << sounds;
        }
        GameObject* block = Obj("base/sea/block_0");
        GameObject* scene = stage();
        EXPECT_TRUE(Tweens::IsTweening(block));
        scene->SetActive(false);
        EXPECT_FALSE(Tweens::IsTweening(block));
        scene->SetActive(true);
        Enter(2);
        Wait(0.5f);
        EXPECT_LE(engine.tweens().activeCount(), quiet);
    }
}

// The end of episode 2 records B as it wakes, before anything has played, and
// opens the panel when its fade-in is done.
TEST_F(StoryTest, TheOpenSeaRecordsBAsItWakesAndEndsOnThePanel) {
    UserProfile& p = UserProfile::Instance();
    p.list_quick_status.push_back(p.user_status);
    Enter(105);
    EXPECT_TRUE(Recorded(Config::END_TYPE_B));
    EXPECT_TRUE(p.list_quick_status.empty());
    EXPECT_EQ(KeyValueStore::Instance().GetInt("ending_achievement_2", 0), 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_NEAR(SecondsUntil([&] { return PanelShown(); }, 8), 5, 0.1);
    EXPECT_EQ(PanelTitleState(), "Base Layer.type");
    for (int other : {0, 1, 3, 4}) EXPECT_FALSE(Recorded(other)) << other;
}

// Episode 3, the trophy: its music on the single channel; the walk up, the
// trophy, the chairwoman leaving, the cheer and the confetti.
TEST_F(StoryTest, AgatsumaTakesTheTrophy) {
    Enter(100);
    EXPECT_TRUE(audio->GetAudioSingle_bgm()->IsPlaying());
    EXPECT_EQ(audio->GetAudioSingle_bgm()->audio_source->clip->name, "bgm_06");
    Wait(3.05f);
    EXPECT_TRUE(GetBool("base/agatsuma", "walk"));
    Wait(2.5f);
    EXPECT_NEAR(Pos("base/agatsuma").y, 0, 0.01f);
    EXPECT_FALSE(GetBool("base/agatsuma", "walk"));
    EXPECT_EQ(TriggerState("base/chairwoman"), "Base Layer.hand");
    EXPECT_FALSE(Shown("base/agatsuma/trophy"));
    Wait(1);
    EXPECT_TRUE(Shown("base/agatsuma/trophy"));
    Wait(2.05f);
    EXPECT_NEAR(Pos("base/agatsuma").y, 6, 0.01f);
    EXPECT_EQ(TriggerState("base/chairwoman"), "Base Layer.walk");
    EXPECT_FALSE(Shown("base/confetti"));
    Wait(0.5f);
    EXPECT_TRUE(Shown("base/confetti"));
    EXPECT_GT(EffectsStarted("se_135"), 0);
    EXPECT_EQ(TriggerState("base/agatsuma"), "Base Layer.pleasure");
    Wait(3.55f);
    EXPECT_NEAR(Pos("base/chairwoman").x, 120, 0.01f);
    EXPECT_LT(Alpha("fade"), 0.1f) << "the white comes 4 s after she set off";
}

// The empty hall: each chair tips after a random wait, the first from 0.5 to
// 1 s, each later one from 0.2 to 1 s, on its own timer.
TEST_F(StoryTest, TheChairsTipOnTheirOwnRandomTimers) {
    Enter(103);
    auto* room = stage()->GetComponent<ep3_2_Controller>();
    EXPECT_GE(room->time_wait_l, 0.5f);
    EXPECT_LE(room->time_wait_l, 1.0f);
    EXPECT_GE(room->time_wait_r, 0.5f);
    EXPECT_LE(room->time_wait_r, 1.0f);
    int tips_l = 0, tips_r = 0;
    float last_l = room->time_pass_l, last_r = room->time_pass_r;
    for (int f = 0; f < 600; ++f) {
        engine.RunFrames(1);
        if (room->time_pass_l < last_l) {
            ++tips_l;
            EXPECT_GE(room->time_wait_l, 0.2f);
            EXPECT_LE(room->time_wait_l, 1.0f);
            EXPECT_EQ(TriggerState("base/chair_l"), "Base Layer.rattle");
        }
        if (room->time_pass_r < last_r) ++tips_r;
        last_l = room->time_pass_l;
        last_r = room->time_pass_r;
    }
    // Ten seconds hold at least ten waits of at most a second, at most fifty.
    EXPECT_GE(tips_l, 9);
    EXPECT_LE(tips_l, 50);
    EXPECT_GE(tips_r, 9);
    EXPECT_NE(room->time_wait_l, room->time_wait_r);
}

// The hall's script: the view pans, Agatsuma walks, turns, stands, goes slowly;
// the own source stops as the scene leaves.
TEST_F(StoryTest, AgatsumaWalksTheEmptyHall) {
    Enter(103);
    Wait(2.05f);
    EXPECT_NEAR(LocalPos("base/agatsuma").x, 0, 0.01f);
    Wait(2);
    EXPECT_NEAR(Pos("base").x, -30, 0.01f);
    Wait(3);
    EXPECT_NEAR(LocalPos("base/agatsuma").x, 90, 0.01f);
    EXPECT_TRUE(Picture("base/agatsuma")->flipX);
    Wait(3);
    EXPECT_EQ(TriggerState("base/agatsuma"), "Base Layer.stand");
    Wait(2);
    EXPECT_EQ(TriggerState("base/agatsuma"), "Base Layer.slow");
    Wait(6);
    EXPECT_GT(LocalPos("base/agatsuma").x, -40);
    Wait(2.9f);
    EXPECT_LT(OwnSource()->volume(), 0.1f) << "the own source fades with the picture";
    EXPECT_EQ(status().current_stage_id, 103);
    Wait(0.2f);
    EXPECT_EQ(status().current_stage_id, 102);
}

// The family on the shore: the memory's tint, the passes of the ball, the cans
// only the last kick reaches, the smoke, the bodies and the white.
TEST_F(StoryTest, TheFamilyOnTheShore) {
    Enter(102);
    for (const char* who : {"base/child", "base/dad", "base/mum"}) {
        SCOPED_TRACE(who);
        EXPECT_TRUE(Shown(who));
        const Color c = Picture(who)->color;
        EXPECT_NEAR(c.r, 68 / 255.0f, 0.01f);
        EXPECT_NEAR(c.b, 136 / 255.0f, 0.01f);
        EXPECT_NEAR(c.a, 0, 0.01f);
    }
    EXPECT_NEAR(Alpha("base/bodies/child"), 0, 0.01f);
    EXPECT_NEAR(Picture("base/bodies/mum")->color.g, 102 / 255.0f, 0.01f);
    for (const char* can : {"base/can_0", "base/can_1", "base/can_3"}) EXPECT_NEAR(Alpha(can), 0, 0.01f) << can;
    EXPECT_FALSE(Shown("base/can_2"));
    EXPECT_FALSE(Shown("credit"));
    Wait(5.05f);
    EXPECT_TRUE(Shown("credit"));
    Wait(3);
    EXPECT_NEAR(Alpha("base/dad"), 1, 0.01f);
    const Vec2 ball = Pos("base/ball");
    EXPECT_EQ(TriggerState("base/child"), "Base Layer.kick");
    Wait(0.5f);
    EXPECT_GT(Pos("base/ball").x, ball.x + 5) << "the child's kick sends the ball to her father";
    Wait(2.5f);
    Wait(1.05f);
    EXPECT_NEAR(LocalPos("base/dad").x, 36, 0.01f);
    // The passes never reach the cans, which are not there yet.
    Wait(10.8f);  // 22.9 s
    EXPECT_FALSE(Shown("base/smoke"));
    EXPECT_NEAR(Alpha("base/child"), 0, 0.01f);
    EXPECT_FALSE(Shown("base/can_2"));
    Wait(0.2f);  // 23.1 s: the cans and the child come back
    EXPECT_TRUE(Shown("base/can_2"));
    Wait(3);
    EXPECT_NEAR(Alpha("base/can_2"), 1, 0.01f);
    EXPECT_NEAR(Alpha("base/child"), 1, 0.01f);
    const double smoke = SecondsUntil([&] { return Shown("base/smoke"); }, 6);
    EXPECT_GT(smoke, 1.5) << "the last kick, after the child's run-up, knocks a can over";
    Wait(26 - static_cast<float>(smoke));  // 52.1 s
    EXPECT_TRUE(Shown("base/bodies"));
    EXPECT_EQ(Picture("base/bodies/child")->sortingOrder, 100);
    EXPECT_EQ(Picture("base/bodies/mum")->sortingOrder, 101);
    EXPECT_EQ(Picture("base/bodies/dad")->sortingOrder, 101);
    EXPECT_NEAR(LocalPos("base/bodies/child").x, 40, 0.01f);
    EXPECT_NEAR(LocalPos("base/bodies/child").y, -39.5f, 0.01f);
    EXPECT_EQ(TriggerState("base/bodies/child"), "Base Layer.shake");
    Wait(3.05f);
    EXPECT_EQ(status().current_stage_id, 101);
}

struct BallCase {
    int ball_pos;
    bool with_ball;
};

// The ball: in its box she takes it and the story goes on to 104; anywhere
// else the box is empty, she dies and the panel reads game over. Neither
// branch records an ending.
TEST_F(StoryTest, TheBallEpisodeEndsOnWhereTheBallWasLeft) {
    const BallCase cases[] = {
        {Config::BALL_POS_HAKO, true}, {0, false}, {Config::BALL_POS_FALL, false}};
    for (const BallCase& c : cases) {
        SCOPED_TRACE(c.ball_pos);
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        status().ball_item_pos = c.ball_pos;
        Enter(101);
        auto* room = stage()->GetComponent<ep3_7_Controller>();
        EXPECT_EQ(room->ending_type, c.with_ball ? Config::END_TYPE_C : Config::END_TYPE_E);
        EXPECT_EQ(Shown("base/box/ball"), c.with_ball);
        Wait(3.05f);
        for (int step = 1; step <= 5; ++step) {
            EXPECT_GT(EffectsStarted("se_134"), 0) << step;
            EXPECT_TRUE(GetBool("base/agatsuma", "walk")) << step;
            Wait(1.05f);
            EXPECT_NEAR(LocalPos("base/agatsuma").x, -100 + 8 * step, 0.01f) << step;
            EXPECT_FALSE(GetBool("base/agatsuma", "walk")) << step;
            Wait(0.95f);
        }
        Wait(0.55f);
        if (c.with_ball) {
            EXPECT_FALSE(Shown("base/box/ball"));
            EXPECT_EQ(TriggerState("base/agatsuma"), "Base Layer.take");
            EXPECT_GT(EffectsStarted("se_143"), 0);
            Wait(1.5f);
            EXPECT_TRUE(Shown("base/agatsuma_ball"));
            EXPECT_FALSE(Shown("base/agatsuma"));
            EXPECT_FALSE(status().girl_dead[Girl::AGATSUMA]);
            EXPECT_FALSE(PanelShown());
        } else {
            EXPECT_TRUE(Shown("base/agatsuma_dead"));
            EXPECT_FALSE(Shown("base/agatsuma"));
            EXPECT_GT(EffectsStarted("se_081"), 0);
            EXPECT_TRUE(status().girl_dead[Girl::AGATSUMA]);
            EXPECT_TRUE(PanelShown());
            Wait(1);
            EXPECT_EQ(PanelTitleState(), "Base Layer.over");
            Wait(10);
            EXPECT_EQ(status().current_stage_id, 101);
        }
        for (int k = 0; k < Config::NUMBER_OF_ENDING; ++k) EXPECT_FALSE(Recorded(k)) << k;
    }
}

// The end of episode 3 records C as it starts; a run that came through the
// basement's roll keeps its E beside it.
TEST_F(StoryTest, TheShieldRecordsCAndKeepsAnEarlierE) {
    UserProfile::Instance().SetEndingAchievement(Config::END_TYPE_E, true);
    Enter(104);
    EXPECT_TRUE(Recorded(Config::END_TYPE_C));
    EXPECT_TRUE(Recorded(Config::END_TYPE_E));
    EXPECT_EQ(TriggerState("base/shield"), "Base Layer.dim");
    Wait(9.05f);
    EXPECT_EQ(TriggerState("base/shield"), "Base Layer.ep3");
    EXPECT_FALSE(PanelShown());
    Wait(2);
    EXPECT_TRUE(PanelShown());
    UserProfile::ResetInstance();
    UserProfile::Instance().load_config();
    EXPECT_TRUE(UserProfile::Instance().GetEndingAchievement(Config::END_TYPE_C));
    EXPECT_TRUE(UserProfile::Instance().GetEndingAchievement(Config::END_TYPE_E));
}

// The server scenes have no stage of their own: built here from inline
// templates, their random timers fire the server hum and the cover's rattle.
TEST_F(StoryTest, TheServerScenesFireOnTheirRandomTimers) {
    Enter(2);
    Json root = {{"name", "servers"},
                 {"children",
                  {{{"name", "fade"}, {"sprite", "fade"}, {"order", 40}},
                   {{"name", "cover"}, {"sprite", "white"}, {"animator", "story_chair"}},
                   {{"name", "agatsuma"}, {"sprite", "white"}},
                   {{"name", "hand"}, {"sprite", "white"}, {"active", false}},
                   {{"name", "hand_r"}, {"sprite", "white"}, {"active", false}}}},
                 {"components",
                  {{"ep3_4_Controller",
                    {{"animServerCover", "cover"}, {"goAgatsuma", "agatsuma"}, {"goFade", "fade"}, {"goHand", "hand"},
                     {"goHand_r", "hand_r"}, {"goBase", "cover"}, {"goArrow", "cover"}}}}}};
    GameObject* servers = Instantiate(*Templates::FromJson(root, "servers_test"), stage());
    engine.RunFrames(1);
    auto* room = servers->GetComponent<ep3_4_Controller>();
    EXPECT_GE(room->time_wait, 0.5f);
    EXPECT_LE(room->time_wait, 1.0f);
    int hums = 0;
    float last = room->time_pass;
    for (int f = 0; f < 420; ++f) {
        engine.RunFrames(1);
        if (room->time_pass < last) {
            ++hums;
            EXPECT_GT(EffectsStarted("se_140"), 0);
        }
        last = room->time_pass;
        if (f == 5 * 60) {
            EXPECT_FALSE(servers->Find("hand")->activeSelf());
        }
    }
    EXPECT_GE(hums, 6);
    EXPECT_NEAR(servers->Find("agatsuma")->position().x, 120, 0.01f);
    EXPECT_TRUE(servers->Find("hand")->activeSelf());
    EXPECT_TRUE(servers->Find("hand_r")->activeSelf());
    EXPECT_EQ(status().current_stage_id, 2) << "the server scene has no way out";

    Json cover_root = {{"name", "cover_only"},
                       {"children", {{{"name", "cover"}, {"sprite", "white"}, {"animator", "story_chair"}}}},
                       {"components",
                        {{"ep3_5_Controller", {{"animServerCover", "cover"}, {"goBase", "cover"}, {"goArrow", "cover"}}}}}};
    GameObject* cover = Instantiate(*Templates::FromJson(cover_root, "cover_test"), stage());
    engine.RunFrames(1);
    auto* rattle = cover->GetComponent<ep3_5_Controller>();
    int rattles = 0;
    last = rattle->time_pass;
    for (int f = 0; f < 300; ++f) {
        engine.RunFrames(1);
        if (rattle->time_pass < last) {
            ++rattles;
            EXPECT_EQ(cover->Find("cover")->GetComponent<Animator>()->GetCurrentStateName(), "Base Layer.rattle");
        }
        last = rattle->time_pass;
    }
    EXPECT_GE(rattles, 4);
}

// A drug can knocked by a body falls over and smokes a second later; a wave in
// Agatsuma's trigger sways her upper body only while it is there.
TEST_F(StoryTest, TheCanAndTheWaveReactToWhatTouchesThem) {
    Enter(2);
    Json root = {{"name", "beach"},
                 {"children",
                  {{{"name", "ground"}, {"pos", {0, -90}}, {"collider", {200, 10}},
                    {"components", {{"BoxCollider2D", {{"usedByPhysics", true}}}}}},
                   {{"name", "can"}, {"pos", {0, -79}}, {"sprite", "story/drug_can"}, {"collider", {6, 12}},
                    {"animator", "story_drug_can"},
                    {"components", {{"BoxCollider2D", {{"usedByPhysics", true}}}, {"DrugCanController", {{"goSmoke", "smoke"}}}}}},
                   {{"name", "smoke"}, {"active", false}},
                   {{"name", "ball"}, {"pos", {0, -20}}, {"collider", {{"circle", 4}}}, {"components", {{"Rigidbody2D", Json::object()}}}},
                   {{"name", "upper"}, {"animator", "story_agatsuma_upper"}},
                   {{"name", "waist"}, {"pos", {60, 0}}, {"collider", {20, 10}}, {"trigger", true},
                    {"components", {{"BoxCollider2D", {{"usedByPhysics", true}}}, {"WaveHitController", {{"animAgatsuma_UpeerBody", "upper"}}}}}},
                   {{"name", "wave"}, {"pos", {60, 60}}, {"collider", {200, 10}}, {"trigger", true},
                    {"components", {{"Rigidbody2D", {{"gravityScale", 0}}}}}}}}};
    GameObject* beach = Instantiate(*Templates::FromJson(root, "beach_test"), stage());
    engine.RunFrames(1);
    auto state = [&](const char* path) { return beach->Find(path)->GetComponent<Animator>()->GetCurrentStateName(); };
    EXPECT_EQ(state("can"), "Base Layer.standing");
    const double hit = SecondsUntil([&] { return state("can") == "Base Layer.down"; }, 3);
    EXPECT_GT(hit, 0);
    EXPECT_FALSE(beach->Find("smoke")->activeSelf());
    Wait(0.9f);
    EXPECT_FALSE(beach->Find("smoke")->activeSelf());
    Wait(0.15f);
    EXPECT_TRUE(beach->Find("smoke")->activeSelf());

    auto* upper = beach->Find("upper")->GetComponent<Animator>();
    EXPECT_FALSE(upper->GetBool("in"));
    beach->Find("wave")->SetPosition({60, 2});
    Wait(0.1f);
    EXPECT_TRUE(upper->GetBool("in"));
    beach->Find("wave")->SetPosition({60, -40});
    Wait(0.1f);
    EXPECT_FALSE(upper->GetBool("in"));
}

// The waves wash past Agatsuma in the surf on the family's shore.
TEST_F(StoryTest, TheWavesSwayAgatsumaInTheSurf) {
    Enter(102);
    bool swayed = false, still_again = false;
    for (int f = 0; f < 10 * 60; ++f) {
        engine.RunFrames(1);
        const bool in = GetBool("base/agatsuma/upper", "in");
        if (in) swayed = true;
        if (swayed && !in) still_again = true;
    }
    EXPECT_TRUE(swayed);
    EXPECT_TRUE(still_again);
}

}  // namespace
}  // namespace vemra
