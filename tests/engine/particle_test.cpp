/*
 * Runs a particle system frame by frame and checks how playing, pausing, stopping and ending by
 * itself affect emission and the particles already out. Make builds the same emitter for each
 * test: 30 particles a second, each living half a second and flying straight up from (10, 20). The
 * tests then change single settings before they run frames.
 */
#include "engine/particles.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace vemra {
namespace {

class ParticleTest : public ::testing::Test {
protected:
    ParticleSystem* Make(bool play_on_awake = true) {
        auto* o = GameObject::Create("ps");
        o->SetPosition({10, 20});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = play_on_awake;
        ps->emissionRate = 30;
        ps->startLifetime = 0.5f;
        ps->startSpeed = 60;
        ps->direction = 90;
        ps->spread = 0;
        return ps;
    }
    Engine engine_;
};

TEST_F(ParticleTest, PlaysOnAwakeAndStopLetsParticlesPlayOut) {
    auto* ps = Make();
    engine_.RunFrames(1);
    EXPECT_TRUE(ps->isPlaying());
    engine_.RunFrames(30);  // 0.5 s at 30/s: about 15 alive
    EXPECT_NEAR(ps->particleCount(), 15, 2);
    for (const auto& p : ps->particles()) {
        EXPECT_FLOAT_EQ(p.position.x, 10);
        EXPECT_GE(p.position.y, 20);  // flying up
        EXPECT_LE(p.color.a, 1);
    }
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);
    // 31 frames are about 0.517 s, just over a lifetime, so even a particle born right before Stop
    // is gone.
    engine_.RunFrames(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, PlayStartsAndPauseFreezes) {
    auto* ps = Make(false);
    engine_.RunFrames(10);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->burst = 5;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // The burst comes out inside Play itself, before any frame runs.
    EXPECT_EQ(ps->particleCount(), 5);
    engine_.RunFrames(6);
    ps->Pause();
    EXPECT_FALSE(ps->isPlaying());
    auto before = ps->particles();
    // These 30 frames last a full lifetime, so if particles aged during the pause, the count below
    // would drop.
    engine_.RunFrames(30);
    ASSERT_EQ(ps->particles().size(), before.size());
    EXPECT_EQ(ps->particles()[0].position, before[0].position);
    ps->Play();  // resumes
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, OneCycleEndsByItself) {
    auto* ps = Make(false);
    ps->looping = false;
    ps->duration = 0.5f;
    ps->Play();
    engine_.RunFrames(30);
    EXPECT_FALSE(ps->isEmitting());
    // A cycle that runs out still counts as playing while particles are left, whereas after Stop
    // isPlaying is false at once.
    EXPECT_TRUE(ps->isPlaying());  // its particles still live
    engine_.RunFrames(31);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, FadeAndCapShapeWhatIsDrawn) {
    auto* ps = Make();
    ps->maxParticles = 4;
    // Without the cap about 15 would be alive by now, as in the first test.
    engine_.RunFrames(60);
    EXPECT_EQ(ps->particleCount(), 4);
    for (const auto& p : ps->particles()) EXPECT_NEAR(p.color.a, 1 - p.age / p.lifetime, 1e-4f);
    ps->gameObject().SetActive(false);  // an inactive system draws nothing
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
}  // namespace vemra
