#include "engine/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace vemra {
namespace {

// Writes down every callback it gets, as "enter:other" etc.
class ContactLog : public Component, public PhysicsListener {
public:
    std::vector<std::string> calls;
    Collision2D last;
    void OnTriggerEnter2D(Collider2D& other) override { calls.push_back("trigger_enter:" + other.gameObject().name()); }
    void OnTriggerExit2D(Collider2D& other) override { calls.push_back("trigger_exit:" + other.gameObject().name()); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        calls.push_back("enter:" + c.gameObject->name());
        last = c;
    }
    void OnCollisionExit2D(const Collision2D& c) override { calls.push_back("exit:" + c.gameObject->name()); }
};

// Disables its own collider on the first contact, so that it fires once.
class FireOnce : public Component, public PhysicsListener {
public:
    int hits = 0;
    void OnCollisionEnter2D(const Collision2D&) override {
        ++hits;
        GetComponent<Collider2D>()->SetEnabled(false);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    GameObject* Ball(Vec2 pos, float radius = 4) {
        auto* o = GameObject::Create("ball");
        o->SetPosition(pos);
        o->AddComponent<CircleCollider2D>()->radius = radius;
        return o;
    }
    GameObject* Floor(Vec2 pos, Vec2 size, bool trigger = false) {
        auto* o = GameObject::Create("floor");
        o->SetPosition(pos);
        auto* c = o->AddComponent<BoxCollider2D>();
        c->size = size;
        c->usedByPhysics = true;
        c->isTrigger = trigger;
        return o;
    }
    Engine engine_;
};

TEST_F(PhysicsTest, ThrownBallRisesThenFalls) {
    auto* ball = Ball({0, 0});
    auto* rb = ball->AddComponent<Rigidbody2D>();
    rb->AddForce({350, 700});  // once, in force mode
    std::vector<float> ys{ball->position().y};
    for (int i = 0; i < 120; ++i) {
        engine_.RunFrames(1);
        ys.push_back(ball->position().y);
    }
    auto peak = std::max_element(ys.begin(), ys.end());
    EXPECT_GT(*peak, 50);  // goes well up ...
    int peak_frame = static_cast<int>(peak - ys.begin());
    EXPECT_GT(peak_frame, 20);
    EXPECT_LT(peak_frame, 100);
    EXPECT_LT(ys.back(), 0);  // ... and comes down past where it started
    EXPECT_GT(ball->position().x, 100);
    // One step of (350, 700) on 0.049 kg: about (143, 285) units/s at the start.
    EXPECT_NEAR(rb->mass(), 3.14159f * 0.125f * 0.125f, 1e-4f);
    // The force was held for one step only: no further speed-up sideways.
    EXPECT_NEAR(rb->velocity().x, 350 * 0.02f / rb->mass(), 0.5f);
}

TEST_F(PhysicsTest, ForceIsHeldForOneStepAndImpulseIsWhole) {
    struct Case {
        ForceMode2D mode;
        float added;
        float expected_vx;  // after the first step, units/s, on 1 kg
    } cases[] = {{ForceMode2D::Force, 50, 50 * 0.02f}, {ForceMode2D::Impulse, 50, 50}};
    for (const auto& c : cases) {
        auto* o = Ball({0, 0});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->fixedMass = 1;
        rb->gravityScale = 0;
        rb->AddForce({c.added, 0}, c.mode);
        engine_.physics().Update(PhysicsWorld::kFixedStep);
        EXPECT_NEAR(rb->velocity().x, c.expected_vx, 1e-3f);
        engine_.physics().Update(PhysicsWorld::kFixedStep);
        EXPECT_NEAR(rb->velocity().x, c.expected_vx, 1e-3f);
        Destroy(o);
        engine_.RunFrames(1);
    }
}

TEST_F(PhysicsTest, TorqueSpinsTheBody) {
    auto* o = GameObject::Create("piece");
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = {8, 8};
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->AddTorque(-800);
    engine_.RunFrames(30);
    EXPECT_LT(rb->angularVelocity(), -100);  // degrees/s, clockwise
    EXPECT_LT(o->rotation(), -20);
}

TEST_F(PhysicsTest, FixedStepsAreDecoupledFromFrames) {
    struct Case {
        float frame;
        int frames;
        long steps;
    } cases[] = {{1.0f / 60, 60, 50}, {1.0f / 60, 3, 2}, {1.0f / 30, 30, 50}, {0.01f, 10, 5}};
    for (const auto& c : cases) {
        long before = engine_.physics().fixedStepCount();
        for (int i = 0; i < c.frames; ++i) engine_.Frame(c.frame);
        EXPECT_EQ(engine_.physics().fixedStepCount() - before, c.steps) << c.frame << " x " << c.frames;
        // Finish the step in progress so cases do not leak into each other.
        while ((engine_.physics().fixedStepCount() - before) * PhysicsWorld::kFixedStep <
               c.frame * static_cast<float>(c.frames) - 1e-5f)
            engine_.Frame(0.001f);
    }
    // A stalled frame runs a bounded number of steps.
    long before = engine_.physics().fixedStepCount();
    engine_.Frame(2.0f);
    EXPECT_EQ(engine_.physics().fixedStepCount() - before, PhysicsWorld::kMaxStepsPerFrame);
}

TEST_F(PhysicsTest, CollisionEnterAndExitFireOnceOnBothObjects) {
    auto* ball = Ball({0, 20});
    auto* rb = ball->AddComponent<Rigidbody2D>();
    auto* ball_log = ball->AddComponent<ContactLog>();
    auto* floor = Floor({0, 0}, {100, 10});
    auto* floor_log = floor->AddComponent<ContactLog>();
    engine_.RunSeconds(1.0);  // falls and rests on the floor
    EXPECT_EQ(ball_log->calls, std::vector<std::string>{"enter:floor"});
    EXPECT_EQ(floor_log->calls, std::vector<std::string>{"enter:ball"});
    EXPECT_NEAR(ball->position().y, 5 + 4, 0.5f);
    EXPECT_EQ(ball_log->last.rigidbody, nullptr);
    EXPECT_GT(ball_log->last.relativeVelocity.y, 0);  // seen from the ball, the floor comes up
    EXPECT_NEAR(ball_log->last.point.y, 5, 1);
    rb->SetVelocity({0, 300});
    engine_.RunSeconds(0.2);
    EXPECT_EQ(ball_log->calls, (std::vector<std::string>{"enter:floor", "exit:floor"}));
    EXPECT_EQ(floor_log->calls, (std::vector<std::string>{"enter:ball", "exit:ball"}));
}

TEST_F(PhysicsTest, TriggerReportsOverlapWithoutStopping) {
    auto* ball = Ball({0, 30});
    ball->AddComponent<Rigidbody2D>();
    auto* log = ball->AddComponent<ContactLog>();
    auto* zone = Floor({0, 0}, {100, 10}, true);
    zone->SetName("zone");
    auto* zone_log = zone->AddComponent<ContactLog>();
    engine_.RunSeconds(1.0);
    EXPECT_LT(ball->position().y, -20);  // fell through
    EXPECT_EQ(log->calls, (std::vector<std::string>{"trigger_enter:zone", "trigger_exit:zone"}));
    EXPECT_EQ(zone_log->calls, (std::vector<std::string>{"trigger_enter:ball", "trigger_exit:ball"}));
}

TEST_F(PhysicsTest, AHandlerThatDisablesItsColliderFiresOnce) {
    auto* ball = Ball({0, 20});
    ball->AddComponent<Rigidbody2D>();
    auto* floor = Floor({0, 0}, {100, 10});
    auto* once = floor->AddComponent<FireOnce>();
    engine_.RunSeconds(0.5);
    EXPECT_EQ(once->hits, 1);
    engine_.RunSeconds(0.5);
    EXPECT_EQ(once->hits, 1);
    EXPECT_LT(ball->position().y, -10);  // nothing holds it up any more
}

TEST_F(PhysicsTest, TapOnlyCollidersStayOutOfTheWorld) {
    auto* ball = Ball({0, 20});
    ball->AddComponent<Rigidbody2D>();
    auto* door = GameObject::Create("door");
    door->AddComponent<BoxCollider2D>()->size = {100, 10};
    auto* log = door->AddComponent<ContactLog>();
    engine_.RunSeconds(1.0);
    EXPECT_LT(ball->position().y, -50);
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(PhysicsTest, MovedByCodeTheBodyFollows) {
    auto* floor = Floor({0, 0}, {100, 10});
    auto* ball = Ball({0, 9});
    ball->AddComponent<Rigidbody2D>();
    engine_.RunSeconds(0.5);
    EXPECT_NEAR(ball->position().y, 9, 0.5f);
    // The floor moves (a tween would): the resting ball goes with it.
    floor->SetPosition({0, -100});
    ball->SetPosition({0, -91});
    engine_.RunSeconds(0.5);
    EXPECT_NEAR(ball->position().y, -91, 0.5f);
    // A kinematic body goes where the code puts it and is not pulled down.
    auto* lift = GameObject::Create("lift");
    auto* krb = lift->AddComponent<Rigidbody2D>();
    krb->bodyType = RigidbodyType2D::Kinematic;
    lift->AddComponent<BoxCollider2D>()->size = {10, 10};
    lift->SetPosition({50, 50});
    engine_.RunSeconds(0.5);
    EXPECT_EQ(lift->position(), Vec2(50, 50));
}

TEST_F(PhysicsTest, DestroyedBodiesLeaveTheWorldAndTellTheOtherSide) {
    auto* ball = Ball({0, 20});
    ball->AddComponent<Rigidbody2D>();
    auto* floor = Floor({0, 0}, {100, 10});
    auto* log = floor->AddComponent<ContactLog>();
    engine_.RunSeconds(0.5);
    EXPECT_EQ(engine_.physics().bodyCount(), 1);
    Destroy(ball);
    engine_.RunFrames(2);
    EXPECT_EQ(engine_.physics().bodyCount(), 0);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"enter:ball", "exit:ball"}));
}

TEST_F(PhysicsTest, ChildCollidersJoinTheParentsBody) {
    auto* root = GameObject::Create("torch");
    auto* rb = root->AddComponent<Rigidbody2D>();
    for (float x : {-10.0f, 10.0f}) {
        auto* piece = GameObject::Create("piece", root);
        piece->SetLocalPosition({x, 0});
        piece->AddComponent<BoxCollider2D>()->size = {4, 4};
    }
    engine_.RunFrames(2);
    // Two 4 x 4 boxes of density 1: 2 x (4/32)² kg.
    EXPECT_NEAR(rb->mass(), 2 * 0.125f * 0.125f, 1e-5f);
    rb->fixedMass = 2;
    engine_.RunFrames(2);
    EXPECT_NEAR(rb->mass(), 2, 1e-5f);
}

// The world keeps what it worked out about each collider until something it was
// made from changes: each of those changes must still reach the shapes.
TEST_F(PhysicsTest, ShapesFollowEveryChangeTheyAreMadeFrom) {
    auto* ball = Ball({0, 40});
    auto* rb = ball->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    auto* holder = GameObject::Create("holder");
    auto* piece = GameObject::Create("piece", holder);
    piece->SetLocalPosition({20, 0});
    auto* box = piece->AddComponent<BoxCollider2D>();
    box->size = {4, 4};
    engine_.RunFrames(2);
    const float ball_mass = rb->mass();
    EXPECT_NEAR(ball_mass, 3.14159f * 0.125f * 0.125f, 1e-5f);
    // Moved under the body, the piece joins it ...
    piece->SetParent(ball, true);
    engine_.RunFrames(1);
    EXPECT_NEAR(rb->mass(), ball_mass + 0.125f * 0.125f, 1e-5f);
    // ... a new size is a new shape ...
    box->size = {8, 8};
    engine_.RunFrames(1);
    EXPECT_NEAR(rb->mass(), ball_mass + 0.25f * 0.25f, 1e-5f);
    // ... so is a new scale of the object above it ...
    ball->SetLocalScale({2, 2});
    engine_.RunFrames(1);
    EXPECT_NEAR(rb->mass(), 4 * ball_mass + 0.5f * 0.5f, 1e-4f);
    // ... and moved out again, it leaves.
    piece->SetParent(holder, true);
    engine_.RunFrames(1);
    EXPECT_NEAR(rb->mass(), 4 * ball_mass, 1e-4f);

    // A tap area that becomes part of the world stops what falls on it.
    auto* ledge = GameObject::Create("ledge");
    ledge->SetPosition({100, -20});
    auto* c = ledge->AddComponent<BoxCollider2D>();
    c->size = {60, 10};
    auto* stone = Ball({100, 0}, 3);
    stone->AddComponent<Rigidbody2D>();
    engine_.RunFrames(2);
    c->usedByPhysics = true;
    engine_.RunSeconds(1.0);
    EXPECT_NEAR(stone->position().y, -12, 1);
    // A body given to the ledge later takes its collider along as it falls.
    ledge->AddComponent<Rigidbody2D>();
    engine_.RunSeconds(0.5);
    EXPECT_LT(ledge->position().y, -40);
}

}  // namespace
}  // namespace vemra
