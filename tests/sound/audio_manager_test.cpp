/*
 * Checks how looping channels and one-shot effects change volume and pitch over time, by stepping
 * a real engine frame by frame and counting frames until a state is reached. A fresh engine and
 * manager are built for each test, so no fade carries over from one test to the next. The expected
 * counts assume 60 frames per second and a fade time that means seconds per whole unit of volume
 * or pitch, not seconds per fade. Counts are compared with a tolerance of a frame or two.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/time.h"
#include "sound/audio_manager.h"

namespace vemra {
namespace {

class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        GameObject* o = GameObject::Create("AudioManager");
        manager = o->AddComponent<AudioManager>();
        engine.RunFrames(1);
    }
    // Frames until pred holds (at most limit); -1 if never.
    template <class P>
    int FramesUntil(P pred, int limit = 600) {
        // The predicate is tested before each frame, so 0 means it held already. What the last
        // frame brings about is not tested, and -1 lies outside the tolerance of every count
        // expected here.
        for (int i = 0; i < limit; ++i) {
            if (pred()) return i;
            engine.RunFrames(1);
        }
        return -1;
    }
    // As a member it is constructed before the fixture's constructor body, which creates the game
    // object and runs a frame.
    Engine engine;
    AudioManager* manager = nullptr;
};

TEST_F(SoundTest, FadeOutRunsAtOneVolumeUnitPerFadeTime) {
    struct Case { float from, fade_time; int frames; };
    // Frames to reach 0 at 60 per second: from * fade_time * 60.
    for (Case c : {Case{0.5f, 1.0f, 30}, Case{1.0f, 1.0f, 60}, Case{0.25f, 2.0f, 30}}) {
        AudioLoop* loop = manager->GetAudioLoop_rooftop();
        loop->PlayLoop(c.from);
        ASSERT_TRUE(loop->IsLoopPlaying());
        loop->FadeOutLoop(c.fade_time);
        int n = FramesUntil([&] { return !loop->IsLoopPlaying(); });
        EXPECT_NEAR(n, c.frames, 1) << c.from << " over " << c.fade_time;
        EXPECT_FALSE(loop->is_fading);
        EXPECT_FLOAT_EQ(loop->GetAudioSource()->volume(), 0);
    }
}

TEST_F(SoundTest, PlayLoopDuringFadeOutJumpsToItsVolumeAndKeepsPlaying) {
    AudioLoop* loop = manager->GetAudioLoop_storm();
    loop->PlayLoop(1);
    loop->FadeOutLoop(1);
    engine.RunFrames(20);
    // Twenty frames take about 20/60 off full volume, leaving roughly 0.67.
    EXPECT_LT(loop->GetAudioSource()->volume(), 0.8f);
    loop->PlayLoop(1);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(loop->GetAudioSource()->volume(), 1);
    EXPECT_FALSE(loop->is_fading);
    // Two seconds is twice what the cancelled fade needed, so a fade still running would have
    // stopped the loop by now.
    engine.RunFrames(120);
    EXPECT_TRUE(loop->IsLoopPlaying());
}

TEST_F(SoundTest, FadeUpOnASilentStoppedChannelEndsAtOnceWithoutPlaying) {
    AudioLoop* loop = manager->GetAudioLoop_abyss();
    loop->GetAudioSource()->SetVolume(0);
    loop->SetFadeVolume(0.7f, 2);
    EXPECT_FALSE(loop->is_fading);
    EXPECT_FLOAT_EQ(loop->GetAudioSource()->volume(), 0.7f);
    EXPECT_FALSE(loop->IsLoopPlaying());

    // PlayFade starts it first, then fades at the constant rate.
    loop->PlayFade(1, 0, 0.5f);
    EXPECT_TRUE(loop->IsLoopPlaying());
    int n = FramesUntil([&] { return !loop->is_fading; });
    // Half a unit at one second per unit is 0.5 * 60 = 30 frames.
    EXPECT_NEAR(n, 30, 1);
    EXPECT_FLOAT_EQ(loop->GetAudioSource()->volume(), 0.5f);
    EXPECT_TRUE(loop->IsLoopPlaying());
}

TEST_F(SoundTest, RetargetKeepsTheRunningFade) {
    AudioLoop* loop = manager->GetAudioLoop_minecart();
    loop->PlayFade(1, 0, 1);
    engine.RunFrames(15);
    loop->SetFadeVolume(0, 1);  // turn round: down from where it is
    EXPECT_LT(loop->fade_direction, 0);
    // Sixteen ticks up (the first runs at once), as many down, then the stop.
    int n = FramesUntil([&] { return !loop->IsLoopPlaying(); });
    EXPECT_NEAR(n, 17, 1);
}

TEST_F(SoundTest, PitchFallStopsTheLoop) {
    AudioLoop* loop = manager->GetAudioLoop_ev_move();
    loop->PlayLoop(1);
    loop->SetFadePitch(0.5f, 1);
    loop->SetFadePitch(0.1f, 0.1f);  // ignored while one runs
    int n = FramesUntil([&] { return !loop->IsLoopPlaying(); });
    // From pitch 1 down to 0.5 at one second per unit takes 30 frames; had the second call won,
    // 0.9 * 0.1 * 60 would give about 5.
    EXPECT_NEAR(n, 30, 1);
    EXPECT_FALSE(loop->is_pitching);
    loop->PlayLoop(1);
    EXPECT_FLOAT_EQ(loop->GetAudioSource()->pitch(), 1);
}

TEST_F(SoundTest, FadeSoundThenPlaySoundKeepsFadingToSilence) {
    AudioSource* s = manager->GetAudioSource();
    manager->PlaySound(4);
    EXPECT_TRUE(s->isPlaying());
    manager->FadeSound(1);
    engine.RunFrames(30);
    EXPECT_NEAR(s->volume(), 0.5f, 0.02f);
    manager->PlaySound(5);  // full volume for the new one-shot ...
    EXPECT_FLOAT_EQ(s->volume(), 1);
    // ... but the fade goes on from there at its old rate and stops the source.
    AudioClips::Add(AudioClip{"long", 10.0f, ""});
    // The ten-second clip outlasts the fade, so the source can only stop within 60 frames because
    // the fade silenced it.
    s->PlayOneShot(AudioClips::Get("long"));
    int n = FramesUntil([&] { return !s->isPlaying(); });
    EXPECT_NEAR(n, 60, 2);
    EXPECT_FLOAT_EQ(s->volume(), 0);
}

TEST_F(SoundTest, EffectsByIndexAndKeepVolume) {
    AudioSource* s = manager->GetAudioSource();
    s->SetVolume(0.3f);
    manager->PlaySoundKeepVolume(12);
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    manager->PlaySoundDelay(12, 0.5f);
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    // Unlike the two calls above, this one resets the volume to full, which also shows that index
    // 151 is still accepted.
    manager->PlaySound(151);
    EXPECT_FLOAT_EQ(s->volume(), 1);
    EXPECT_EQ(manager->EffectClip(152), nullptr);
    manager->PlaySound(152);  // outside the table: nothing, no crash
    manager->PlaySound(-1);
    EXPECT_EQ(manager->EffectClip(45)->name, "se_045");
}

TEST_F(SoundTest, InstanceClearsWithItsScene) {
    EXPECT_EQ(AudioManager::Instance(), manager);
    Destroy(&manager->gameObject());
    // The instance is checked only after a frame has run, since a destroyed object can stay
    // pending until then.
    engine.RunFrames(1);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
}

}  // namespace
}  // namespace vemra
