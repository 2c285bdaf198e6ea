/*
 * Plays clips through AudioSource inside an Engine and checks the voices that arrive at a
 * NullAudioOutput, which records them without needing sound hardware. Time moves by RunFrames at
 * 60 frames a second, so the expected positions and endings are exact frame counts. A typical test
 * sets the clip and its settings, starts it, runs frames, then compares the source's own view with
 * the output's voice list. The clip table, the log and the listener volume are reached through
 * static calls, so tests set or clear them before relying on them. The closing tests cover
 * generated placeholder samples, the real device output and the device-wide pause.
 */
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>

#include "engine/backend/placeholder_sound.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/templates.h"

namespace vemra {
namespace {

// Each test gets a fresh engine, with one speaker object and two clips of known length, 0.5 s and
// 1 s. The engine is a member, so it exists before SetUp creates the object and is destroyed only
// after TearDown.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        // The clip table is static and outlives the engine, so it is reset here and again in
        // TearDown to keep one test's clips out of the next.
        AudioClips::Reset();
        AudioClips::Add({"half", 0.5f, ""});
        AudioClips::Add({"one", 1.0f, ""});
        obj_ = GameObject::Create("speaker");
        src_ = obj_->AddComponent<AudioSource>();
    }
    void TearDown() override {
        AudioClips::Reset();
        Debug::SetEcho(true);
    }
    // Asks the engine again on every call, because SetOutput can replace the output during a test.
    // It dereferences the pointer, so the engine's current output must be a NullAudioOutput.
    NullAudioOutput& out() { return *engine_.audio().nullOutput(); }

    Engine engine_;
    GameObject* obj_ = nullptr;
    AudioSource* src_ = nullptr;
};

// 60 frames are one second; a one-shot ends after length / pitch.
TEST_F(AudioTest, OneShotEndsAfterItsLengthOverPitch) {
    struct Case {
        const char* clip;
        float pitch;
        int frames_playing;  // still playing after this many frames, stopped one later
    } cases[] = {{"half", 1.0f, 29}, {"one", 1.0f, 59}, {"one", 2.0f, 29}, {"half", 0.5f, 59}};
    // The frame counts come from length / pitch * 60. The half-second clip at pitch 0.5 lasts 1 s,
    // or 60 frames, so it still plays after 59 and has ended after 60. The one-second clip at
    // pitch 2 lasts 30 frames.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " at pitch " + std::to_string(c.pitch));
        src_->SetPitch(c.pitch);
        src_->PlayOneShot(c.clip);
        EXPECT_TRUE(src_->isPlaying());
        engine_.RunFrames(c.frames_playing);
        EXPECT_TRUE(src_->isPlaying());
        engine_.RunFrames(1);
        EXPECT_FALSE(src_->isPlaying());
        EXPECT_TRUE(out().voices().empty());
    }
}

TEST_F(AudioTest, LoopKeepsPlayingAndWrapsItsTime) {
    src_->clip = AudioClips::Get("half");
    src_->loop = true;
    src_->Play();
    engine_.RunFrames(60 * 3 + 15);  // 3.25 s over a 0.5 s clip
    EXPECT_TRUE(src_->isPlaying());
    // 3.25 s is six full laps of 0.5 s plus 0.25 s, so the time reported is the position within
    // the clip and not the total played.
    EXPECT_NEAR(src_->time(), 0.25f, 1e-3f);
    // This has to be an ASSERT, since the next line indexes the first voice and would read past an
    // empty list.
    ASSERT_EQ(out().voices().size(), 1u);
    EXPECT_TRUE(out().voices()[0].loop);
    EXPECT_EQ(out().startedCount(), 1);  // one voice, not one per lap
}

TEST_F(AudioTest, PlayWithoutLoopStopsAtTheEndAndTimeCounts) {
    src_->clip = AudioClips::Get("one");
    src_->Play();
    engine_.RunFrames(30);
    EXPECT_NEAR(src_->time(), 0.5f, 1e-3f);
    engine_.RunFrames(30);
    EXPECT_FALSE(src_->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheClip) {
    src_->clip = AudioClips::Get("one");
    src_->loop = true;
    src_->Play();
    src_->PlayOneShot("half");
    engine_.RunFrames(15);
    // The second argument scales the volume and not the length. This one-shot still lasts 30
    // frames, from frame 15 to frame 45, while the first runs from 0 to 30.
    src_->PlayOneShot("half", 0.5f);
    EXPECT_EQ(out().voices().size(), 3u);
    engine_.RunFrames(15);  // the first one-shot ends; the second is halfway
    EXPECT_EQ(out().voices().size(), 2u);
    engine_.RunFrames(15);
    ASSERT_EQ(out().voices().size(), 1u);
    EXPECT_EQ(out().voices()[0].clip, "one");
    EXPECT_TRUE(src_->isPlaying());
}

TEST_F(AudioTest, StopCutsTheClipAndEveryOneShot) {
    src_->clip = AudioClips::Get("one");
    src_->Play();
    src_->PlayOneShot("half");
    src_->Stop();
    EXPECT_FALSE(src_->isPlaying());
    EXPECT_TRUE(out().voices().empty());
    // Runs frames after the stop to show that the engine's update does not bring the source back.
    engine_.RunFrames(5);
    EXPECT_FALSE(src_->isPlaying());
}

TEST_F(AudioTest, PauseHoldsTimeAndResumeGoesOn) {
    src_->clip = AudioClips::Get("one");
    src_->Play();
    src_->PlayOneShot("half");
    engine_.RunFrames(12);  // 0.2 s
    src_->Pause();
    EXPECT_FALSE(src_->isPlaying());
    EXPECT_TRUE(src_->isPaused());
    for (const auto& v : out().voices()) EXPECT_TRUE(v.paused);
    // 120 frames are 2 s, longer than either clip, so both would have ended if their clocks ran on
    // during the pause.
    engine_.RunFrames(120);
    EXPECT_NEAR(src_->time(), 0.2f, 1e-3f);
    src_->UnPause();
    EXPECT_TRUE(src_->isPlaying());
    for (const auto& v : out().voices()) EXPECT_FALSE(v.paused);
    engine_.RunFrames(18);  // the one-shot had 0.3 s left
    // 0.2 s before the pause and 0.3 s after it make 0.5 s. That is the whole one-shot but only
    // half of the clip, so one voice remains.
    EXPECT_NEAR(src_->time(), 0.5f, 1e-3f);
    EXPECT_EQ(out().voices().size(), 1u);
}

TEST_F(AudioTest, PlayRestartsFromTheStart) {
    src_->clip = AudioClips::Get("one");
    src_->Play();
    engine_.RunFrames(30);
    src_->Play();
    EXPECT_FLOAT_EQ(src_->time(), 0);
    // 30 and 59 frames add up to 89, past the clip's 60. It can still be playing only because the
    // second Play went back to zero.
    engine_.RunFrames(59);
    EXPECT_TRUE(src_->isPlaying());
}

TEST_F(AudioTest, VolumeAndPitchAreKeptAndReachTheOutput) {
    src_->clip = AudioClips::Get("one");
    src_->loop = true;
    src_->SetVolume(0.25f);
    src_->SetPitch(0.4f);
    src_->Play();
    // The output is read after a frame, so the test does not demand that a changed volume or pitch
    // reaches a running voice at once.
    engine_.RunFrames(1);
    EXPECT_FLOAT_EQ(src_->volume(), 0.25f);
    EXPECT_FLOAT_EQ(src_->pitch(), 0.4f);
    ASSERT_EQ(out().voices().size(), 1u);
    EXPECT_FLOAT_EQ(out().voices()[0].gain, 0.25f);
    EXPECT_FLOAT_EQ(out().voices()[0].pitch, 0.4f);
    src_->SetVolume(0.75f);
    src_->SetPitch(1.5f);
    engine_.RunFrames(1);
    EXPECT_FLOAT_EQ(out().voices()[0].gain, 0.75f);
    EXPECT_FLOAT_EQ(out().voices()[0].pitch, 1.5f);
    // Out of range values are held at the ends.
    src_->SetVolume(2);
    src_->SetPitch(-1);
    EXPECT_FLOAT_EQ(src_->volume(), 1);
    EXPECT_FLOAT_EQ(src_->pitch(), 0);
}

TEST_F(AudioTest, ListenerVolumeScalesEveryVoice) {
    src_->clip = AudioClips::Get("one");
    src_->loop = true;
    src_->SetVolume(0.5f);
    src_->Play();
    src_->PlayOneShot("one", 0.5f);
    AudioListener::SetVolume(3.0f / 5.0f);
    engine_.RunFrames(1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f);
    ASSERT_EQ(out().voices().size(), 2u);
    // Gain is a product: source volume 0.5 by listener volume 0.6 gives 0.3 for the clip. The
    // one-shot also has its own scale of 0.5, which gives 0.15.
    EXPECT_FLOAT_EQ(out().voices()[0].gain, 0.5f * 0.6f);
    EXPECT_FLOAT_EQ(out().voices()[1].gain, 0.5f * 0.5f * 0.6f);
    EXPECT_FLOAT_EQ(src_->volume(), 0.5f);  // the source's own volume is untouched
    AudioListener::SetVolume(0);
    engine_.RunFrames(1);
    EXPECT_FLOAT_EQ(out().voices()[0].gain, 0);
    EXPECT_TRUE(src_->isPlaying());  // silent, not stopped
    src_->mute = true;
    // The listener goes back to full volume here, so the zero gain that follows can only come from
    // mute.
    AudioListener::SetVolume(1);
    engine_.RunFrames(1);
    EXPECT_FLOAT_EQ(out().voices()[0].gain, 0);
}

TEST_F(AudioTest, DisabledOrDestroyedSourcesGoSilent) {
    src_->clip = AudioClips::Get("one");
    src_->loop = true;
    src_->Play();
    // Deactivating the object must cut its voices immediately; no frame is run before the checks.
    obj_->SetActive(false);
    EXPECT_FALSE(src_->isPlaying());
    EXPECT_TRUE(out().voices().empty());
    src_->Play();  // an inactive source does not play
    EXPECT_FALSE(src_->isPlaying());
    obj_->SetActive(true);
    src_->Play();
    src_->PlayOneShot("one");
    Destroy(obj_);
    // Destroy is followed by a frame before the checks. After that neither obj_ nor src_ is
    // touched again.
    engine_.RunFrames(1);
    EXPECT_TRUE(out().voices().empty());
    EXPECT_TRUE(engine_.audio().activeSources().empty());
}

TEST_F(AudioTest, UnknownClipsGetAPlaceholderOnceLogged) {
    Debug::Clear();
    auto a = AudioClips::Get("no_such_clip");
    auto b = AudioClips::Get("no_such_clip");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_FLOAT_EQ(a->length, AudioClips::kDefaultLength);
    // Asking for an unknown name hands out one shared placeholder, yet the name still does not
    // count as a known clip.
    EXPECT_FALSE(AudioClips::Has("no_such_clip"));
    EXPECT_EQ(Debug::TakeLines().size(), 1u);
}

TEST_F(AudioTest, TheClipTableListsEveryEffectAndLoop) {
    // After this reset the names must be found without any Add from the test.
    AudioClips::Reset();
    Debug::Clear();
    for (const char* name : {"se_000", "se_045", "se_151", "bgm_04", "loop_ev_move", "single_shaft"})
        EXPECT_TRUE(AudioClips::Has(name)) << name;
    EXPECT_TRUE(Debug::TakeLines().empty());
}

TEST_F(AudioTest, TemplatesNameClips) {
    BindContext ctx("test.json", nullptr);
    AudioClipRef clip;
    FieldCodec<AudioClipRef>::Assign(clip, Json("half"), ctx);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "half");
    // An unknown name in a template is an error recorded in the context, unlike AudioClips::Get,
    // which answers with a placeholder.
    FieldCodec<AudioClipRef>::Assign(clip, Json("nope"), ctx);
    EXPECT_FALSE(ctx.ok());
    EXPECT_EQ(clip->name, "half");  // left as it was
}

TEST_F(AudioTest, AnOutputSwapCarriesPlayingSourcesOver) {
    src_->clip = AudioClips::Get("one");
    src_->loop = true;
    src_->Play();
    engine_.RunFrames(6);
    // The engine takes ownership of the new output. The looping voice must show up there without
    // another frame, and the source keeps its position of 6 frames, or 0.1 s.
    engine_.audio().SetOutput(std::make_unique<NullAudioOutput>());
    ASSERT_EQ(out().voices().size(), 1u);
    EXPECT_EQ(out().voices()[0].clip, "one");
    EXPECT_NEAR(src_->time(), 0.1f, 1e-3f);
}

TEST(PlaceholderSound, NamesSoundApartAndLoopsJoinUp) {
    constexpr int kRate = 22050;
    auto a = PlaceholderSamples("se_003", 0.5f, false, kRate);
    auto b = PlaceholderSamples("se_004", 0.5f, false, kRate);
    // Half a second at 22050 samples a second is 11025 samples.
    EXPECT_EQ(a.size(), static_cast<size_t>(kRate / 2));
    EXPECT_NE(a, b);
    EXPECT_EQ(a, PlaceholderSamples("se_003", 0.5f, false, kRate));  // the same every run
    auto peak = [](const std::vector<int16_t>& v) {
        int p = 0;
        // Widening to int first matters for the lowest sample, -32768, whose absolute value does
        // not fit in 16 bits.
        for (auto s : v) p = std::max(p, std::abs(int{s}));
        return p;
    };
    EXPECT_GT(peak(a), 3000);  // audible, and not clipped
    EXPECT_LT(peak(a), 32767);
    auto loop = PlaceholderSamples("loop_ev_move", 2.0f, true, kRate);
    EXPECT_GT(peak(loop), 1000);
    EXPECT_LT(peak(loop), peak(a));  // loops stay soft
    // The last sample leads into the first as any two neighbours do.
    int seam = std::abs(loop.back() - loop.front());
    // The limit is taken from the samples themselves. A jump from last to first that is larger
    // than any step inside the loop would be heard as a click on every lap.
    int largest_step = 0;
    for (size_t i = 1; i < loop.size(); ++i) largest_step = std::max(largest_step, std::abs(loop[i] - loop[i - 1]));
    EXPECT_LE(seam, largest_step);
}

TEST(DeviceAudio, FallsBackOrPlaysWithoutFuss) {
    Debug::SetEcho(false);
    Debug::Clear();
    {
        // The engine lives in its own scope, so it is gone before the second half opens an output
        // directly.
        Engine engine;
        InstallDeviceAudio();
        EXPECT_LE(Debug::TakeLines().size(), 1u);  // at most "no sound device"
        auto* o = GameObject::Create("speaker");
        auto* s = o->AddComponent<AudioSource>();
        s->PlayOneShot(AudioClips::Add({"beep", 0.1f, ""}));
        // The beep lasts 0.1 s, or 6 frames, so 10 frames are enough for it to end whether or not
        // a device was found.
        engine.RunFrames(10);
        EXPECT_FALSE(s->isPlaying());
    }
    // OpenAL's own null driver runs the device path end to end without hardware.
    setenv("ALSOFT_DRIVERS", "null", 1);
    // The variable has to be set while the output is created, and is removed right after so that
    // it does not stay in the process environment.
    auto out = CreateDeviceAudioOutput();
    unsetenv("ALSOFT_DRIVERS");
    if (out->name() != "openal") GTEST_SKIP() << "OpenAL has no null driver here";
    AudioClip clip{"se_045", 0.5f, ""};
    auto v = out->Start(clip, false, 0.5f, 1.0f, 0);
    auto w = out->Start(clip, true, 0.5f, 0.0f, 0.25);
    EXPECT_NE(v, 0u);
    // This voice starts at pitch 0 and must still get a nonzero handle.
    EXPECT_NE(w, 0u);
    out->SetGain(v, 0.2f);
    out->SetPitch(w, 1.5f);
    out->SetPaused(v, true);
    out->SetPaused(v, false);
    out->Stop(v);
    out->Stop(v);  // twice is harmless
    out->Update();
    EXPECT_TRUE(Debug::TakeLines().empty());
    Debug::SetEcho(true);
}

}  // namespace
}  // namespace vemra

namespace vemra {
namespace {

TEST(AudioDeviceTest, DevicePauseHoldsEveryVoiceAndKeepsSourcesAsTheyWere) {
    Engine engine;
    AudioClips::Add(AudioClip{"hum", 2.0f, ""});
    AudioClips::Add(AudioClip{"buzz", 2.0f, ""});
    auto* a = GameObject::Create("a")->AddComponent<AudioSource>();
    auto* b = GameObject::Create("b")->AddComponent<AudioSource>();
    a->clip = AudioClips::Get("hum");
    a->loop = true;
    a->Play();
    b->PlayOneShot("buzz");
    // The one-shot is paused by the game before the device pause, so two separate reasons to pause
    // overlap on this voice.
    b->Pause();
    engine.RunFrames(1);
    NullAudioOutput* out = engine.audio().nullOutput();
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->voices().size(), 2u);
    engine.audio().SetDevicePaused(true);
    for (const auto& v : out->voices()) EXPECT_TRUE(v.paused) << v.clip;
    EXPECT_TRUE(a->isPlaying());  // the game's view is unchanged
    // Lifting the device pause must free only the voices it alone was holding: "hum" runs again
    // while "buzz" stays paused.
    engine.audio().SetDevicePaused(false);
    for (const auto& v : out->voices())
        EXPECT_EQ(v.paused, v.clip == "buzz") << v.clip;  // the game's own pause stays
}

}  // namespace
}  // namespace vemra
