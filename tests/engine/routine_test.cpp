/*
 * Drives coroutines frame by frame and checks on which frame each resumes, that an awaited routine
 * runs inside its caller, and that routines end with their owner. StartRoutine runs a body at once
 * up to its first wait; engine.RunFrames carries it on from there. The bodies report through
 * references to locals of the test, so those locals must stay alive for as long as the routine can
 * still resume.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/rumble.h"
#include "engine/time.h"

namespace vemra {
namespace {

struct Owner : Component {};

class RoutineTest : public ::testing::Test {
protected:
    // Declared first, so the engine exists before the object and its component are created.
    Engine engine;
    GameObject* object = GameObject::Create("o");
    Owner* owner = object->AddComponent<Owner>();
};

Routine WaitThenMark(double s, long& frame) {
    co_await Wait(s);
    frame = Time::frameCount();
}

TEST_F(RoutineTest, WaitsResumeOnTheFrameTheirTimeIsReached) {
    struct Case { double seconds; long frame; };
    // A frame is 1/60 s, so 0.1 s is 6 frames and 1.5 s is 90. A wait of zero still costs one
    // frame.
    for (Case c : {Case{0.0, 1}, Case{1.0 / 60, 1}, Case{0.1, 6}, Case{0.5, 30}, Case{1.5, 90}}) {
        long start = Time::frameCount();
        long woke = -1;
        StartRoutine(*owner, WaitThenMark(c.seconds, woke));
        engine.RunFrames(120);
        EXPECT_EQ(woke - start, c.frame) << c.seconds << " s";
    }
}

Routine Sequence(std::vector<long>& frames, bool& flag) {
    frames.push_back(Time::frameCount());  // runs at once, before the first wait
    co_await NextFrame();
    frames.push_back(Time::frameCount());
    co_await Until([&] { return flag; });
    frames.push_back(Time::frameCount());
}

TEST_F(RoutineTest, NextFrameAndUntil) {
    std::vector<long> frames;
    bool flag = false;
    StartRoutine(*owner, Sequence(frames, flag));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], 0);
    engine.RunFrames(5);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], 1);
    // Frames 1 to 5 ran with the flag down, so the condition first holds on frame 6.
    flag = true;
    engine.RunFrames(1);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2], 6);
}

Routine Child(std::vector<int>& log) {
    log.push_back(1);
    co_await Wait(0.1);
    log.push_back(2);
}

Routine Parent(std::vector<int>& log) {
    log.push_back(0);
    co_await Child(log);
    log.push_back(3);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItFirst) {
    std::vector<int> log;
    StartRoutine(*owner, Parent(log));
    // Child has already run to its own wait inside the StartRoutine call. Six frames later it
    // ends, and Parent goes on in that same frame.
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    engine.RunFrames(6);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, StoppedWithTheirOwner) {
    int ticks = 0;
    StartRoutine(*owner, Forever(ticks));
    engine.RunFrames(3);
    // One tick at the start and one for each of the three frames.
    EXPECT_EQ(ticks, 4);
    owner->SetEnabled(false);
    engine.RunFrames(3);
    EXPECT_EQ(ticks, 4);
    owner->SetEnabled(true);  // a disabled owner's routines do not come back
    engine.RunFrames(3);
    EXPECT_EQ(ticks, 4);

    int other = 0;
    RoutineRef ref = StartRoutine(*owner, Forever(other));
    EXPECT_TRUE(ref.running());
    Destroy(object);
    engine.RunFrames(3);
    EXPECT_EQ(other, 2);  // ran at start and on the destroying frame
    EXPECT_FALSE(ref.running());
}

TEST_F(RoutineTest, InactiveOwnerCannotStartOne) {
    int ticks = 0;
    object->SetActive(false);
    RoutineRef ref = StartRoutine(*owner, Forever(ticks));
    EXPECT_FALSE(ref.running());
    // Zero also shows that calling Forever does not run its body; only StartRoutine does.
    EXPECT_EQ(ticks, 0);
}

Routine RumbleThenMark(GameObject* base, bool& done) {
    co_await Rumble(base, -1, 1.0, 10);
    done = true;
}

// A rumble vibrates the base between its rest and the depth, then rests at the
// origin; stopped half-way, with its owner gone, it rests there too.
TEST_F(RoutineTest, RumbleShakesTheBaseAndLeavesItAtRest) {
    GameObject* base = GameObject::Create("base");
    base->SetLocalPosition({3, 4});
    float lowest = 0;
    bool done = false;
    StartRoutine(*owner, RumbleThenMark(base, done));
    EXPECT_EQ(base->localPosition().x, 0) << "starts from the room's origin";
    for (int i = 0; i < 50; ++i) {
        engine.RunFrames(1);
        lowest = std::min(lowest, base->localPosition().y);
        EXPECT_LE(base->localPosition().y, 0);
        EXPECT_GE(base->localPosition().y, -1);
    }
    // Without this, a base that never moved would pass the bounds checks above.
    EXPECT_LT(lowest, -0.5f);
    engine.RunFrames(20);
    EXPECT_TRUE(done);
    EXPECT_EQ(base->localPosition(), Vec2(0, 0));

    // base is an object of its own, so it outlives the owner and its position can still be read
    // after Destroy.
    StartRoutine(*owner, RumbleThenMark(base, done));
    engine.RunFrames(7);
    Destroy(object);
    engine.RunFrames(2);
    EXPECT_EQ(base->localPosition(), Vec2(0, 0)) << "stopped with its owner, at rest";
}

}  // namespace
}  // namespace vemra
