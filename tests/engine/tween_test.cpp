/*
 * Drives the tween system through a live Engine, one fixed 1/60 s frame at a time, and checks the
 * values, callbacks and lifetimes it produces. A test makes objects, starts tweens on them, calls
 * RunFrames, then reads back positions, colours or logged frame numbers. Durations therefore
 * translate straight into frames: 0.5 s is 30 frames, 0.1 s is 6. Callbacks mostly record
 * Time::frameCount(), so both their order and their exact frame are pinned. The later tests cover
 * what ends a tween early: kill, completion, a destroyed target and a scene switch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/audio.h"
#include "engine/ui.h"

namespace vemra {
namespace {

// Members are initialised in declaration order, so the engine exists before the active scene is
// fetched and the object is created; keep it first. Each test gets a new fixture, which is why
// tests can expect absolute frame counts such as 30 or 60.
class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = SceneManager::activeScene();
    GameObject* o = GameObject::Create("x");
};

// ---- eases ----

struct EaseCase {
    Ease ease;
    // Number of legs handed to the ease; the rows other than Flash leave it at 1.
    int flashes;
    // Expected ease outputs at progress 0, 0.25, 0.5 and 1.
    float at0, quarter, half, at1;
};

// The values follow from the curves: InQuad is t*t, so a quarter gives 0.0625, and OutQuad is
// 1-(1-t)^2, giving 0.4375. For Flash, multiply progress by the legs and fold: 3 legs at a quarter
// is 0.75 up the first leg, at a half it is 1.5, half way down the second, so 0.5. With 60 legs a
// quarter is 15, an odd whole number, so 1, and a half is 30, even, so 0.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 1, 0, 0.25f, 0.5f, 1},
    {Ease::InQuad, 1, 0, 0.0625f, 0.25f, 1},
    {Ease::OutQuad, 1, 0, 0.4375f, 0.75f, 1},
    {Ease::InOutQuad, 1, 0, 0.125f, 0.5f, 1},
    {Ease::InSine, 1, 0, 0.0761205f, 0.2928932f, 1},
    {Ease::OutSine, 1, 0, 0.3826834f, 0.7071068f, 1},
    {Ease::InOutSine, 1, 0, 0.1464466f, 0.5f, 1},
    {Ease::OutBounce, 1, 0, 0.4726563f, 0.765625f, 1},
    // Flash: a triangle wave of n legs; odd n ends at the end value, even n at the start.
    {Ease::Flash, 1, 0, 0.25f, 0.5f, 1},
    {Ease::Flash, 2, 0, 0.5f, 1, 0},
    {Ease::Flash, 3, 0, 0.75f, 0.5f, 1},
    {Ease::Flash, 4, 0, 1, 0, 0},
    {Ease::Flash, 5, 0, 0.75f, 0.5f, 1},
    {Ease::Flash, 60, 0, 1, 0, 0},
};

TEST(Ease, ValuesAtQuarters) {
    for (const auto& c : kEaseCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " x" + std::to_string(c.flashes));
        EXPECT_NEAR(EaseValue(c.ease, 0, c.flashes), c.at0, 1e-6);
        EXPECT_NEAR(EaseValue(c.ease, 0.25f, c.flashes), c.quarter, 1e-6);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f, c.flashes), c.half, 1e-6);
        EXPECT_NEAR(EaseValue(c.ease, 1, c.flashes), c.at1, 1e-6);
        // The name must lead back to the same ease, so a new ease needs an entry in both
        // directions.
        EXPECT_EQ(EaseFromName(EaseName(c.ease)), c.ease);
    }
    // An unknown name yields no value rather than falling back to some default ease.
    EXPECT_EQ(EaseFromName("Bogus"), std::nullopt);
}

// The same table through a one-second tween stepped by 1/60 s frames.
TEST_F(TweenTest, EasesDriveTweensAtFrameTimes) {
    for (const auto& c : kEaseCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " x" + std::to_string(c.flashes));
        // The object is shared by all rows, and the row before left it at 100 times its at1.
        // Without the reset the second row would tween from 100 to 100 and show no motion.
        o->SetLocalPosition({0, 0});
        Tweens::LocalMoveX(o, 100, 1).SetEase(c.ease, c.flashes);
        // 15 frames reach a quarter of the second, 15 more the half and the last 30 the end,
        // matching the table's columns.
        engine.RunFrames(15);
        EXPECT_NEAR(o->localPosition().x, 100 * c.quarter, 1e-3);
        engine.RunFrames(15);
        EXPECT_NEAR(o->localPosition().x, 100 * c.half, 1e-3);
        engine.RunFrames(30);
        EXPECT_NEAR(o->localPosition().x, 100 * c.at1, 1e-3);
        // A finished tween is already gone from its target once the frame that ended it is over.
        EXPECT_FALSE(Tweens::IsTweening(o));
    }
}

// No ease is set here. Half way, OutQuad gives 0.75 and so 75, where Linear would give 50.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tweens::MoveY(o, 100, 1);
    engine.RunFrames(30);
    EXPECT_NEAR(o->position().y, 75, 1e-3);
}

// ---- the kinds of tween ----

struct Volume : Component {
    // A field only this test knows, so it can be animated just through the getter and setter given
    // to Tweens::To.
    float volume = 1;
};

// Runs many kinds side by side on a parent and its child for 30 frames. The end checks compare
// exactly, not nearly: the last step has to land on the end value itself, with no rounding left
// over.
TEST_F(TweenTest, EachKindReachesItsEnd) {
    GameObject* child = GameObject::Create("child", o);
    o->SetPosition({10, 10});
    auto* sr = o->AddComponent<SpriteRenderer>();
    auto* img = child->AddComponent<Image>();
    auto* text = child->AddComponent<Text>();
    auto* group = child->AddComponent<CanvasGroup>();
    auto* rect = child->AddComponent<RectTransform>();
    auto* vol = o->AddComponent<Volume>();

    Tweens::Move(o, {20, 30}, 0.5f);
    Tweens::LocalMoveY(child, 5, 0.5f);
    // With the delay this ends at frame 45. At frame 30 it is half way through its own run, at
    // about -3.75 with the default ease, hence the two-sided check below.
    Tweens::LocalMoveX(child, -5, 0.5f).SetDelay(0.25f);
    Tweens::Scale(o, 2, 0.5f);
    Tweens::ScaleY(child, 3, 0.5f);
    Tweens::Fade(sr, 0.25f, 0.5f);
    Tweens::Tint(img, Color{1, 0, 0, 0.5f}, 0.5f);
    Tweens::Fade(text, 0, 0.5f);
    Tweens::Fade(group, 0, 0.5f);
    Tweens::To<float>(vol, [vol] { return vol->volume; }, [vol](float v) { vol->volume = v; }, 0.5f, 0.5f);
    engine.RunFrames(30);
    EXPECT_EQ(o->position(), (Vec2{20, 30}));
    EXPECT_EQ(o->localScale(), (Vec2{2, 2}));
    EXPECT_EQ(child->localPosition().y, 5);
    EXPECT_LT(child->localPosition().x, 0);  // delayed: still on its way
    EXPECT_GT(child->localPosition().x, -5);
    EXPECT_EQ(child->localScale(), (Vec2{1, 3}));
    // Fade changes alpha alone; the other channels keep the sprite's white.
    EXPECT_EQ(sr->color, (Color{1, 1, 1, 0.25f}));
    EXPECT_EQ(img->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(text->color.a, 0);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_EQ(vol->volume, 0.5f);
    engine.RunFrames(15);
    EXPECT_EQ(child->localPosition().x, -5);

    Tweens::AnchorPos(rect, {40, 50}, 0.5f);
    // Starts when AnchorPos has finished, so x goes from 40 to 45. It must leave y alone, or the
    // 50 reached by the first tween would be lost.
    Tweens::AnchorPosX(rect, 45, 0.5f).SetDelay(0.5f);
    engine.RunFrames(60);
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{45, 50}));
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
    // The delay ends at frame 30 with x at 6, and frame 45 is half way from 6 to 10, so 8. Had the
    // start been read at creation, x would be 5.
    Tweens::LocalMoveX(o, 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    engine.RunFrames(15);
    o->SetLocalPosition({6, 0});  // moved by someone else during the delay
    engine.RunFrames(30);
    EXPECT_NEAR(o->localPosition().x, 8, 1e-3);
}

TEST_F(TweenTest, RelativeMoveAndLoops) {
    o->SetLocalPosition({5, 5});
    // Relative means the given vector is added to the start: (5, 5) plus (10, -5) ends at (15, 0).
    Tweens::LocalMove(o, {10, -5}, 0.5f).SetRelative().SetEase(Ease::Linear);
    engine.RunFrames(30);
    EXPECT_EQ(o->localPosition(), (Vec2{15, 0}));

    o->SetLocalPosition({0, 0});
    std::vector<long> done;
    // The loop count is the total number of runs, not extra repeats: two runs of 30 frames.
    // OnComplete fires once, after the last run, at start + 60.
    Tweens::LocalMoveX(o, 10, 0.5f).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] {
        done.push_back(Time::frameCount());
    });
    long start = Time::frameCount();
    engine.RunFrames(45);  // half way through the second run, which restarts from 0
    EXPECT_NEAR(o->localPosition().x, 5, 1e-3);
    engine.RunFrames(30);
    EXPECT_EQ(done, (std::vector<long>{start + 60}));
    EXPECT_EQ(o->localPosition().x, 10);

    o->SetLocalPosition({0, 0});
    // A count of -1 loops without end, and Yoyo plays every second run backwards. Frame 45 is half
    // way through the first backward run, at 5, and frame 60 is back at 0.
    auto yoyo = Tweens::LocalMoveX(o, 10, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    engine.RunFrames(45);
    EXPECT_NEAR(o->localPosition().x, 5, 1e-3);  // on the way back
    engine.RunFrames(15);
    EXPECT_NEAR(o->localPosition().x, 0, 1e-3);
    engine.RunFrames(600);
    EXPECT_TRUE(yoyo.IsActive());  // endless
}

// ---- rotation ----

TEST_F(TweenTest, RotationsTurnPast360) {
    // Unless relative, the start angle is first brought into 0 to 360 while the target is taken as
    // given: 360 starts as 0 and reaches 7.5 half way to 15, and -90 starts as 270. The target is
    // not folded, so 720 from 0 really makes two turns and the stored angle ends at 720.
    struct Case { float start; float to; bool relative; float half; float end; };
    const Case cases[] = {
        {0, 720, false, 360, 720},     // two full turns
        {10, 400, true, 210, 410},     // by 400 from 10
        {0, -540, true, -270, -540},   // one and a half turns back
        {360, 15, false, 7.5f, 15},    // after a full turn, "to 15" is a small turn
        {-90, 90, false, 180, 90},     // -90 reads as 270: a half turn back to 90
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.to));
        o->SetLocalRotation(c.start);
        Tweens::LocalRotate(o, c.to, 1).SetRelative(c.relative).SetEase(Ease::Linear);
        engine.RunFrames(30);
        EXPECT_NEAR(o->localRotation(), c.half, 1e-2);
        engine.RunFrames(30);
        EXPECT_NEAR(o->localRotation(), c.end, 1e-3);
    }
    // World rotation under a turned parent.
    GameObject* child = GameObject::Create("child", o);
    // The child starts at 30 in the world through its parent, so a world target of 390 is one full
    // turn and its local angle goes from 0 to 360. The fmod lets the world check hold whether
    // rotation() reports 390 or 30.
    o->SetLocalRotation(30);
    child->SetLocalRotation(0);
    Tweens::Rotate(child, 390, 1).SetEase(Ease::Linear);
    engine.RunFrames(60);
    EXPECT_NEAR(std::fmod(child->rotation(), 360.0f), 30, 1e-3);
    EXPECT_NEAR(child->localRotation(), 360, 1e-3);
}

// ---- shake ----

TEST_F(TweenTest, ShakeReturnsToItsOrigin) {
    // The shake is random; a fixed seed keeps the measured offsets the same on each run.
    Random::Seed(7);
    GameObject* parent = GameObject::Create("parent");
    o->SetParent(parent);
    o->SetLocalPosition({3, -4});
    bool completed = false;
    Tweens::Shake(o, 1, 2, 20, 90, true).OnComplete([&] { completed = true; });
    float most = 0, late = 0;
    // Stops one frame short of the 60 that make up the second, so completion can be seen to happen
    // on exactly the next frame. The last five of these frames feed the check on fading.
    for (int f = 0; f < 59; ++f) {
        engine.RunFrames(1);
        float off = (o->localPosition() - Vec2{3, -4}).Length();
        most = std::max(most, off);
        if (f >= 54) late = std::max(late, off);
    }
    EXPECT_GT(most, 0.5f);          // it shook
    EXPECT_LE(most, 2 + 1e-4f);     // never beyond the strength
    EXPECT_LT(late, 2 * 0.15f);     // faded out near the end
    EXPECT_FALSE(completed);
    engine.RunFrames(1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(o->localPosition(), (Vec2{3, -4}));

    // Killed mid-way and completed: back at the origin too.
    auto t = Tweens::Shake(o, 1, Vec2{0, 5}, 10, 0, false);
    engine.RunFrames(7);
    EXPECT_NE(o->localPosition(), (Vec2{3, -4}));
    EXPECT_NEAR(o->localPosition().x, 3, 1e-4);  // no x strength
    // Kill(true) completes the tween, and for a shake the end value is its origin.
    t.Kill(true);
    EXPECT_EQ(o->localPosition(), (Vec2{3, -4}));
}

// ---- sequences ----

TEST_F(TweenTest, AppendRunsAfterJoinRunsAlongside) {
    GameObject* b = GameObject::Create("b");
    std::vector<std::pair<std::string, long>> log;
    // Builds a callback that logs a label with the frame it ran in. The label is captured by value
    // because it must outlive this call; the log is captured by reference and has to outlast the
    // tweens.
    auto mark = [&](std::string what) { return [&log, what] { log.emplace_back(what, Time::frameCount()); }; };

    auto seq = Tweens::Sequence();
    // Append places a leg at the current end, and Join starts one together with the leg appended
    // last. So "a" fills 0 to 0.5 s, "b" 0.5 to 1 s and "joined" 0.5 to 0.75 s, giving frames 30,
    // 60 and 45. In frame 60 the leg's own callback comes before the sequence's.
    seq.Append(Tweens::LocalMoveX(o, 10, 0.5f).SetEase(Ease::Linear).OnComplete(mark("a")))
        .Append(Tweens::LocalMoveX(b, 10, 0.5f).SetEase(Ease::Linear).OnComplete(mark("b")))
        .Join(Tweens::LocalMoveY(o, 10, 0.25f).SetEase(Ease::Linear).OnComplete(mark("joined")))
        .OnComplete(mark("seq"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    engine.RunFrames(45);
    EXPECT_EQ(o->localPosition(), (Vec2{10, 10}));
    EXPECT_NEAR(b->localPosition().x, 5, 1e-3);
    engine.RunFrames(15);
    EXPECT_EQ(b->localPosition().x, 10);
    EXPECT_EQ(log, (std::vector<std::pair<std::string, long>>{{"a", 30}, {"joined", 45}, {"b", 60}, {"seq", 60}}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, LeftoverTimeFlowsIntoTheNextLeg) {
    // Legs of 1.5 frames: chained one after another they would each round up to two.
    std::vector<long> ends;
    // The legs end at 1.5, 3 and 4.5 frames, seen in frames 2, 3 and 5. By frame 2 half a frame
    // has gone into the second leg, a third of its length, so x is 1 + 1/3. Rounding each leg up
    // would give 2, 4 and 6.
    auto seq = Tweens::Sequence();
    for (int i = 0; i < 3; ++i)
        seq.Append(Tweens::LocalMoveX(o, float(i + 1), 0.025f).SetEase(Ease::Linear).OnComplete([&] {
            ends.push_back(Time::frameCount());
        }));
    engine.RunFrames(2);
    EXPECT_EQ(ends, (std::vector<long>{2}));
    EXPECT_NEAR(o->localPosition().x, 1 + 1.0f / 3, 1e-3);  // a third into the second leg
    engine.RunFrames(3);
    EXPECT_EQ(ends, (std::vector<long>{2, 3, 5}));
}

TEST_F(TweenTest, CallbacksIntervalsAndInsertsRunInTimeOrder) {
    std::vector<std::pair<std::string, long>> log;
    auto mark = [&](std::string what) { return [&log, what] { log.emplace_back(what, Time::frameCount()); }; };
    auto seq = Tweens::Sequence();
    // Prepend pushes everything already placed back by its own 0.25 s, the inserted callback
    // included: 0.1 s becomes 0.35 s, which is frame 21. Items that fall on the same moment run in
    // timeline order, so "prepended" precedes "first" and "after interval" precedes "done".
    seq.AppendCallback(mark("first"))
        .Append(Tweens::LocalMoveX(o, 10, 0.5f).OnComplete(mark("move")))
        .AppendCallback(mark("after move"))
        .AppendInterval(0.25f)
        .AppendCallback(mark("after interval"))
        .InsertCallback(0.1f, mark("inserted"))
        .Prepend(Tweens::LocalMoveY(o, 5, 0.25f).OnComplete(mark("prepended")))
        .OnComplete(mark("done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    engine.RunFrames(60);
    EXPECT_EQ(log, (std::vector<std::pair<std::string, long>>{{"prepended", 15},
                                                              {"first", 15},
                                                              {"inserted", 21},
                                                              {"move", 45},
                                                              {"after move", 45},
                                                              {"after interval", 60},
                                                              {"done", 60}}));
}

TEST_F(TweenTest, KillMidSequenceDropsLaterLegs) {
    GameObject* b = GameObject::Create("b");
    int calls = 0;
    bool completed = false;
    auto seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveX(o, 10, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .Append(Tweens::LocalMoveX(b, 10, 0.5f))
        .OnComplete([&] { completed = true; });
    engine.RunFrames(15);
    seq.Kill();
    EXPECT_FALSE(seq.IsActive());
    engine.RunFrames(60);
    EXPECT_NEAR(o->localPosition().x, 5, 1e-3);  // stays where it was
    EXPECT_EQ(b->localPosition().x, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(completed);

    // Killed from its own callback: the legs after it, even in the same frame, go.
    o->SetLocalPosition({0, 0});
    // The callback captures seq2 by reference, so the variable must stay alive until the callback
    // has run at frame 30.
    auto seq2 = Tweens::Sequence();
    seq2.Append(Tweens::LocalMoveX(o, 10, 0.5f))
        .AppendCallback([&] { seq2.Kill(); })
        .AppendCallback([&] { ++calls; })
        .Append(Tweens::LocalMoveX(b, 10, 0.5f));
    engine.RunFrames(90);
    EXPECT_EQ(o->localPosition().x, 10);
    EXPECT_EQ(b->localPosition().x, 0);
    EXPECT_EQ(calls, 0);

    // Killing a target kills a sequence with a leg on it still to run.
    auto seq3 = Tweens::Sequence();
    seq3.Append(Tweens::LocalMoveX(o, 0, 0.5f)).Append(Tweens::LocalMoveX(b, 10, 0.5f));
    engine.RunFrames(10);
    // A sequence counts as tweening a target even before the leg on it has begun: at frame 10 only
    // the leg on o is running. Kill(b) ends the whole sequence and counts it once.
    EXPECT_TRUE(Tweens::IsTweening(b));
    EXPECT_EQ(Tweens::Kill(b), 1);
    EXPECT_FALSE(seq3.IsActive());
    engine.RunFrames(60);
    EXPECT_EQ(b->localPosition().x, 0);
}

TEST_F(TweenTest, LoopingSequenceRestartsFromItsStartValues) {
    int starts = 0;
    auto seq = Tweens::Sequence();
    // Sits at time 0, so it counts passes as they begin. 45 + 30 + 600 frames make 11.25 passes,
    // hence 12 starts.
    seq.AppendCallback([&] { ++starts; })
        .Append(Tweens::LocalMoveY(o, 40, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveY(o, 120, 0.5f).SetEase(Ease::Linear))
        .SetLoops(-1);
    engine.RunFrames(45);
    EXPECT_NEAR(o->localPosition().y, 80, 1e-3);
    // Each pass puts its legs back to the start values of the first pass. Reading them anew would
    // start this one from 120, where the pass before ended.
    engine.RunFrames(30);  // 0.25 s into the second pass: 0 → 40 again
    EXPECT_NEAR(o->localPosition().y, 20, 1e-3);
    EXPECT_EQ(starts, 2);
    engine.RunFrames(60 * 10);
    EXPECT_EQ(starts, 12);
    EXPECT_TRUE(seq.IsActive());
}

// ---- complete and kill ----

TEST_F(TweenTest, CompleteJumpsToTheEndAndFiresOnce) {
    int completes = 0, kills = 0;
    bool tweening_inside = true;
    auto t = Tweens::LocalMoveX(o, 10, 1).SetDelay(1).OnComplete([&] {
        ++completes;
        // Recorded inside the callback: the tween has already left its target by then, so a
        // completion callback can start a new tween on the object without meeting the old one.
        tweening_inside = Tweens::IsTweening(o);
    }).OnKill([&] { ++kills; });
    engine.RunFrames(10);  // still in its delay
    EXPECT_TRUE(Tweens::IsTweening(o));
    t.Complete();
    EXPECT_EQ(o->localPosition().x, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tweening_inside);
    EXPECT_FALSE(t.IsActive());
    // On a tween that has ended, Complete and Kill do nothing: no second completion and no OnKill.
    // Completing does not count as a kill either.
    t.Complete();
    t.Kill();
    engine.RunFrames(120);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 0);

    // Complete on a sequence runs its remaining legs and callbacks in order.
    std::vector<int> order;
    auto seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveX(o, 20, 1))
        .AppendCallback([&] { order.push_back(1); })
        .Append(Tweens::LocalMoveX(o, 30, 1).OnComplete([&] { order.push_back(2); }))
        .OnComplete([&] { order.push_back(3); });
    engine.RunFrames(5);
    // Completing does not skip to the final value alone: callbacks and legs still ahead are played
    // in order, then the sequence's own OnComplete.
    seq.Complete();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(o->localPosition().x, 30);

    // Endless loops: the end of the current loop.
    auto endless = Tweens::LocalMoveY(o, 10, 1).SetLoops(-1);
    // 70 frames is ten frames into the second loop, so there is a current loop to finish.
    engine.RunFrames(70);
    endless.Complete();
    EXPECT_EQ(o->localPosition().y, 10);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, KillLeavesTheValueAndSkipsCompletion) {
    GameObject* b = GameObject::Create("b");
    int completes = 0, kills = 0;
    auto t = Tweens::LocalMoveX(o, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    auto other = Tweens::LocalMoveX(b, 10, 1);
    engine.RunFrames(30);
    // The return value is the number of tweens ended on that target; the one on b is not counted.
    // x stays at the 5 it had reached, and OnKill fires but OnComplete does not.
    EXPECT_EQ(Tweens::Kill(o), 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(other.IsActive());  // per target only
    engine.RunFrames(60);
    EXPECT_NEAR(o->localPosition().x, 5, 1e-3);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);

    // Kill(complete) is Complete; per target too.
    Tweens::LocalMoveX(o, 0, 1).OnComplete([&] { ++completes; });
    Tweens::LocalMoveY(o, 7, 1);
    EXPECT_EQ(Tweens::Kill(o, true), 2);
    EXPECT_EQ(o->localPosition(), (Vec2{0, 7}));
    EXPECT_EQ(completes, 1);

    // KillAll: everything ends, no callbacks; a tween made afterwards runs.
    Tweens::LocalMoveX(o, 10, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Tweens::DelayedCall(0.5f, [&] { ++completes; });
    Tweens::KillAll();
    EXPECT_EQ(engine.tweens().activeCount(), 0);
    // b had reached 10 through its earlier tween, so arriving at 0 proves that this one ran.
    auto after = Tweens::LocalMoveX(b, 0, 0.1f);
    engine.RunFrames(60);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(b->localPosition().x, 0);
}

// Tweens made through the RectTransform are found through its GameObject and the other way round,
// so killing by either one stops both kinds.
TEST_F(TweenTest, RectTransformAndItsObjectAreOneTarget) {
    auto* rect = o->AddComponent<RectTransform>();
    Tweens::AnchorPos(rect, {10, 10}, 1);
    EXPECT_TRUE(Tweens::IsTweening(o));
    EXPECT_EQ(Tweens::Kill(o), 1);
    Tweens::LocalMove(o, {10, 10}, 1);
    EXPECT_TRUE(Tweens::IsTweening(rect));
    EXPECT_EQ(Tweens::Complete(rect), 1);
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{10, 10}));
    EXPECT_FALSE(Tweens::IsTweening(rect));
}

TEST_F(TweenTest, CompletionCallbacksMayStartAndKillTweens) {
    // A chain: each completion starts the next; killing inside a callback is safe.
    int steps = 0;
    // A std::function, because the callback has to name itself to be passed on. It captures itself
    // by reference and must outlive the chain. The first two runs start moves to 10 and then 20;
    // the third kills everything, so x stays at 20.
    std::function<void()> next = [&] {
        if (++steps == 3) {
            Tweens::KillAll();
            return;
        }
        Tweens::LocalMoveX(o, float(steps * 10), 0.1f).OnComplete(next);
        Tweens::LocalMoveY(o, 1, 10);  // killed by KillAll at step 3
    };
    Tweens::LocalMoveX(o, 0, 0.1f).OnComplete(next);
    engine.RunFrames(60);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(o->localPosition().x, 20);
    EXPECT_EQ(engine.tweens().activeCount(), 0);
}

// ---- delayed calls ----

TEST_F(TweenTest, DelayedCalls) {
    struct Owner : Component {};
    auto* owner = o->AddComponent<Owner>();
    GameObject* doomed = GameObject::Create("doomed");
    std::vector<std::pair<std::string, long>> log;
    auto mark = [&](std::string what) { return [&log, what] { log.emplace_back(what, Time::frameCount()); }; };

    Tweens::DelayedCall(0.5f, mark("plain"));
    Tweens::DelayedCall(0, mark("zero"));
    Tweens::DelayedCall(0.1f, mark("owned"), o);
    Tweens::DelayedCall(0.1f, mark("doomed"), doomed);
    // Bound to a component, not to its object: killing by owner removes this call alone, and the
    // call bound to o still fires at frame 6.
    Tweens::DelayedCall(0.1f, mark("killed"), owner);
    Tweens::DelayedCall(0.2f, [&] { Tweens::DelayedCall(0.1f, mark("chained")); });
    Destroy(doomed);
    engine.RunFrames(3);
    EXPECT_EQ(Tweens::Kill(owner), 1);  // the owned one still to come
    engine.RunFrames(60);
    // The chained call is made in the tween phase of frame 12, so it counts from frame 13.
    EXPECT_EQ(log, (std::vector<std::pair<std::string, long>>{
                       {"zero", 1}, {"owned", 6}, {"chained", 18}, {"plain", 30}}));
}

// ---- destroyed targets ----

TEST_F(TweenTest, TweensOnDestroyedTargetsStopSilently) {
    auto* sr = o->AddComponent<SpriteRenderer>();
    GameObject* b = GameObject::Create("b");
    auto* vol = b->AddComponent<Volume>();
    int completes = 0;
    auto move = Tweens::Move(o, {10, 10}, 1).OnComplete([&] { ++completes; });
    auto fade = Tweens::Fade(sr, 0, 1).OnComplete([&] { ++completes; });
    // The setter holds a plain pointer: it must never run once its owner is gone.
    auto to = Tweens::To<float>(vol, [vol] { return vol->volume; }, [vol](float v) { vol->volume = v; }, 0, 1);
    auto shake = Tweens::Shake(b, 1, 1);
    std::vector<int> order;
    auto seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveX(b, 10, 0.5f))
        .AppendCallback([&] { order.push_back(1); })
        .Append(Tweens::LocalMoveX(GameObject::Create("c"), 10, 0.5f))
        .AppendCallback([&] { order.push_back(2); })
        .OnComplete([&] { order.push_back(3); });
    auto bound = Tweens::Sequence();
    // The sequence has no leg on an object, so SetTarget is what ties it to b; the 99 must not
    // appear in the order.
    bound.AppendInterval(1).AppendCallback([&] { order.push_back(99); }).SetTarget(b);
    engine.RunFrames(10);
    // Raw pointers die with their objects; handles are what outlives them.
    Handle<GameObject> gone = o;
    Handle<SpriteRenderer> gone_sprite = sr;
    Destroy(o);
    Destroy(b);
    // Destruction comes after this frame's tween phase, so the tweens still count as active here
    // and drop out when the next frame finds their target gone.
    engine.RunFrames(1);  // destroyed at the end of this frame
    EXPECT_TRUE(move.IsActive());
    engine.RunFrames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(to.IsActive());
    EXPECT_FALSE(shake.IsActive());
    EXPECT_FALSE(bound.IsActive());
    // A destroyed target costs a sequence just that leg, and its callbacks still run through to 3.
    // This differs from Tweens::Kill on a target, which ends the whole sequence.
    EXPECT_TRUE(seq.IsActive());  // its other legs still run
    EXPECT_FALSE(Tweens::IsTweening(gone));
    EXPECT_EQ(Tweens::Complete(gone), 0);
    EXPECT_EQ(Tweens::Kill(gone_sprite), 0);
    EXPECT_FALSE(Tweens::Move(gone, {1, 1}, 1).IsActive());  // made on a destroyed target
    engine.RunFrames(60);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// ---- frame order and routines ----

struct Watcher : Component {
    std::vector<float> seen;
    // Records the position as an Update sees it, before the frame's tween phase has moved the
    // object.
    void Update() override { seen.push_back(gameObject().localPosition().x); }
};

// An empty component, there just to own the routines the test starts.
struct Runner : Component {};

// The tween handle is copied into the coroutine, but resumed is a reference: the caller's variable
// must live until the routine ends.
Routine AwaitTween(TweenRef t, long& resumed) {
    co_await Done(t);
    resumed = Time::frameCount();
}

TEST_F(TweenTest, TweensRunAfterUpdatesAndRoutines) {
    auto* w = o->AddComponent<Watcher>();
    auto* r = o->AddComponent<Runner>();
    engine.RunFrames(1);  // the watcher starts
    w->seen.clear();
    long start = Time::frameCount();
    // 60 units in 60 frames is one unit a frame, so the Updates read 0 and 1 while the object
    // already stands at 2.
    auto t = Tweens::LocalMoveX(o, 60, 1).SetEase(Ease::Linear);
    long resumed = -1;
    StartRoutine(*r, AwaitTween(t, resumed));
    engine.RunFrames(2);
    // Updates see the value of the frame before; the tween moves after them.
    ASSERT_EQ(w->seen.size(), 2u);
    EXPECT_EQ(w->seen[0], 0);
    EXPECT_NEAR(w->seen[1], 1, 1e-3);
    EXPECT_NEAR(o->localPosition().x, 2, 1e-3);
    engine.RunFrames(58);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(resumed, -1);  // routines ran before the tween finished in that frame
    engine.RunFrames(1);
    EXPECT_EQ(resumed, start + 61);

    long at_once = -1;
    // Waiting on a tween that has ended does not suspend: the routine runs to its end inside
    // StartRoutine, with no frame run in between.
    StartRoutine(*r, AwaitTween(t, at_once));
    EXPECT_EQ(at_once, Time::frameCount());
}

TEST_F(TweenTest, SceneSwitchKillsEverything) {
    SceneManager::Register(1, "next", [](Scene&) {});
    int calls = 0;
    Tweens::DelayedCall(0.1f, [&] { ++calls; });
    Tweens::LocalMoveX(o, 1, 1).OnKill([&] { ++calls; });
    // The switch empties the tween list at once, without waiting for a frame, and silently: OnKill
    // shares the counter with the delayed call, and it stays at 0.
    engine.LoadSceneNow(1);
    EXPECT_EQ(engine.tweens().activeCount(), 0);
    engine.RunFrames(30);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace vemra

namespace vemra {
namespace {

// Volume goes linearly from 1 to 0 in 30 frames, so it is about 0.5 at frame 15. The Engine is
// made before the object, as in the fixture above.
TEST(TweenAudioTest, FadesAnAudioSourcesVolume) {
    Engine engine;
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetVolume(1);
    Tweens::Fade(Handle<AudioSource>(source), 0, 0.5f).SetEase(Ease::Linear);
    engine.RunFrames(15);
    EXPECT_NEAR(source->volume(), 0.5f, 0.02f);
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(source->volume(), 0);
}

}  // namespace
}  // namespace vemra
