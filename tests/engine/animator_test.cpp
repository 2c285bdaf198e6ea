/*
 * Tests the animation side of the engine: animators that move between states on triggers, bools
 * and integers, a player for single clips, and timelines that run actions at set times. A lamp
 * object with a probe component is the usual subject; clips and timelines call the probe's methods
 * by name, and the tests read its log. Time passes only through RunFrames, at 60 frames to the
 * second, so 30 frames are half a second. Most tests read fixture files, while the last few switch
 * to the default data directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/registry.h"
#include "engine/templates.h"
#include "engine/time.h"
#include "engine/timeline.h"
#include "engine/ui.h"

namespace vemra {

// Receives the fixtures' clip events; each call is logged with its frame.
class AnimatorTestProbe : public Component {
    VEMRA_COMPONENT(AnimatorTestProbe)
public:
    std::vector<std::string> calls;
    void Ping(int n) {
        // The frame number lets a test check exactly when an event fired, not only that it did.
        calls.push_back("Ping(" + std::to_string(n) + ")@" + std::to_string(Time::frameCount()));
    }
    void Done() { calls.push_back("Done@" + std::to_string(Time::frameCount())); }
    void Tick() { calls.push_back("Tick"); }
};

// Clip events and template files know methods and components only by name, so a method left out
// here could not be called by either.
VEMRA_REGISTER(AnimatorTestProbe) {
    t.method("Ping", &AnimatorTestProbe::Ping);
    t.method("Done", &AnimatorTestProbe::Done);
    t.method("Tick", &AnimatorTestProbe::Tick);
}

namespace {

// Clip time is added up in frame steps, so positions are compared with some room for rounding.
constexpr float kTol = 1e-3f;

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDataRoot(VEMRA_TEST_FIXTURES);
        // Loaded files are cached by name, and tests switch between data roots. Without clearing,
        // a file of the same name from the other root could be returned.
        AnimatorController::ClearCache();
        Timeline::ClearCache();
        Debug::SetEcho(false);
        Debug::Clear();
    }
    void TearDown() override {
        AnimatorController::ClearCache();
        Timeline::ClearCache();
        SetDataRoot("");
        Debug::SetEcho(true);
    }

    // A lamp object with a probe, a sprite renderer and (optionally) its "glow" child.
    Animator* MakeLamp(bool with_glow = true) {
        lamp = GameObject::Create("lamp");
        lamp->AddComponent<SpriteRenderer>();
        probe = lamp->AddComponent<AnimatorTestProbe>();
        // The child is made before the controller is set, so that the clip's "glow" path finds it.
        // Without the child that path stays unbound until Rebind.
        if (with_glow) glow = GameObject::Create("glow", lamp);
        auto* a = lamp->AddComponent<Animator>();
        EXPECT_TRUE(a->SetController("lamp"));
        return a;
    }
    float alpha() const { return lamp->GetComponent<SpriteRenderer>()->color.a; }

    Engine engine;
    GameObject* lamp = nullptr;
    GameObject* glow = nullptr;
    AnimatorTestProbe* probe = nullptr;
};

TEST_F(AnimatorTest, StartsInDefaultStateAndReportsFullNames) {
    Animator* a = MakeLamp();
    EXPECT_EQ(a->GetCurrentStateName(), "Base Layer.off");  // before the first frame too
    engine.RunFrames(1);
    EXPECT_TRUE(a->IsInState("Base Layer.off"));
    EXPECT_TRUE(a->IsInState("off"));
    EXPECT_FALSE(a->IsInState("Base Layer.on"));
    // A bare state name is enough, but once a layer is given it has to match as well.
    EXPECT_FALSE(a->IsInState("Other Layer.off"));
    EXPECT_NEAR(alpha(), 0.2f, kTol);
}

TEST_F(AnimatorTest, TriggerPlaysTheStateAndHoldsItsLastPose) {
    Animator* a = MakeLamp();
    engine.RunFrames(2);
    a->SetTrigger("on");
    // The frame that takes the trigger also advances the new clip by one step. With the 29 frames
    // below that makes 30, or half of this one-second clip: y is 30 of 60 and the glow's scale is
    // halfway from 1 to 2.
    engine.RunFrames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Base Layer.on");
    EXPECT_FALSE(a->IsTriggerSet("on"));  // consumed
    engine.RunFrames(29);                 // 0.5 s into the clip
    EXPECT_NEAR(lamp->localPosition().y, 30.0f, kTol);
    EXPECT_NEAR(alpha(), 1.0f, kTol);
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_NEAR(glow->localScale().x, 1.5f, kTol);
    EXPECT_NEAR(a->normalizedTime(), 0.5f, kTol);
    engine.RunFrames(60);
    EXPECT_NEAR(lamp->localPosition().y, 60.0f, kTol);
    EXPECT_NEAR(glow->localScale().x, 2.0f, kTol);
    // An ended clip stops writing: code may move the object afterwards.
    lamp->SetLocalPosition({1, 2});
    engine.RunFrames(1);
    EXPECT_EQ(lamp->localPosition(), Vec2(1, 2));
    a->SetTrigger("off");
    // Entering a state writes a pose again, so the object goes to the origin instead of staying at
    // (1, 2).
    engine.RunFrames(1);
    EXPECT_TRUE(a->IsInState("Base Layer.off"));
    EXPECT_EQ(lamp->localPosition(), Vec2(0, 0));
}

TEST_F(AnimatorTest, EventsCallMethodsByNameAtTheirTime) {
    Animator* a = MakeLamp();
    engine.RunFrames(1);
    a->SetTrigger("on");
    // That frame already counts as the clip's first step, so the event at 0.5 s falls on the 30th
    // frame, entered + 29, and the one at 1 s on entered + 59.
    const long entered = Time::frameCount() + 1;  // the frame that consumes the trigger
    engine.RunFrames(29);
    EXPECT_TRUE(probe->calls.empty());
    engine.RunFrames(1);  // 30 frames = 0.5 s
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(probe->calls[0], "Ping(7)@" + std::to_string(entered + 29));
    engine.RunFrames(60);
    // Some 30 frames run after the end, and neither event is repeated.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping(7)@" + std::to_string(entered + 29),
                                                      "Done@" + std::to_string(entered + 59)}));
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventEveryCycle) {
    Animator* a = MakeLamp();
    // The first frame jumps to "on", and the next follows the bool into "blink".
    a->SetTrigger("on_init");
    a->SetBool("blinking", true);
    engine.RunFrames(2);
    ASSERT_TRUE(a->IsInState("blink"));
    // Drops whatever was logged on the way in, so that only the 90 frames below are counted.
    probe->calls.clear();
    engine.RunFrames(90);  // 1.5 s: three cycles of 0.5 s
    EXPECT_EQ(probe->calls, (std::vector<std::string>(3, "Tick")));
    a->SetBool("blinking", false);
    EXPECT_FALSE(a->GetBool("blinking"));
    engine.RunFrames(1);
    EXPECT_TRUE(a->IsInState("off"));
}

TEST_F(AnimatorTest, InitTriggerJumpsToTheEndPoseWithoutEvents) {
    Animator* a = MakeLamp();
    a->SetTrigger("on_init");  // as a room's start hook does, before any frame
    engine.RunFrames(1);
    EXPECT_TRUE(a->IsInState("Base Layer.on"));
    EXPECT_NEAR(lamp->localPosition().y, 60.0f, kTol);
    EXPECT_NEAR(alpha(), 1.0f, kTol);
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_NEAR(glow->localScale().y, 2.0f, kTol);
    // The state is entered at the end of its clip. Both events lie before that point, so neither
    // fires, not even in the 120 frames that follow.
    EXPECT_GE(a->normalizedTime(), 1.0f);
    engine.RunFrames(120);
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(AnimatorTest, SpeedZeroFreezesTimeEventsAndTransitions) {
    Animator* a = MakeLamp();
    a->SetTrigger("on");
    // A quarter of a second in, the object is still moving and the first event has not yet come.
    engine.RunFrames(15);
    const float y = lamp->localPosition().y;
    a->speed = 0;
    a->SetTrigger("off");
    // At normal speed this would pass both events and the end of the clip.
    engine.RunFrames(120);
    EXPECT_FLOAT_EQ(lamp->localPosition().y, y);
    EXPECT_TRUE(a->IsInState("on"));
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_TRUE(a->IsTriggerSet("off"));  // waits for the animator to run again
    a->speed = 1;
    engine.RunFrames(1);
    EXPECT_TRUE(a->IsInState("off"));
}

TEST_F(AnimatorTest, HalfSpeedTakesTwiceAsLong) {
    Animator* a = MakeLamp();
    a->speed = 0.5f;
    a->SetTrigger("on");
    // Sixty frames at half speed advance the clip by half a second: far enough for the first
    // event, not for the second.
    engine.RunFrames(60);
    EXPECT_NEAR(lamp->localPosition().y, 30.0f, kTol);
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(AnimatorTest, UnusedTriggerIsKeptUntilConsumedOrReset) {
    Animator* a = MakeLamp();
    engine.RunFrames(1);
    a->SetTrigger("off");  // no transition from "off" uses it
    engine.RunFrames(10);
    EXPECT_TRUE(a->IsInState("off"));
    EXPECT_TRUE(a->IsTriggerSet("off"));
    a->SetTrigger("on");
    // Only one transition is taken per frame. The "off" trigger is already set, yet the animator
    // is still found in "on" before it leaves on the next frame.
    engine.RunFrames(1);
    EXPECT_TRUE(a->IsInState("on"));
    engine.RunFrames(1);  // the kept trigger now has a way out
    EXPECT_TRUE(a->IsInState("off"));
    EXPECT_FALSE(a->IsTriggerSet("off"));

    a->SetTrigger("off");
    a->ResetTrigger("off");
    a->SetTrigger("on");
    engine.RunFrames(5);
    EXPECT_TRUE(a->IsInState("on"));
}

TEST_F(AnimatorTest, UnknownParameterIsLoggedAndIgnored) {
    Animator* a = MakeLamp();
    a->SetTrigger("nope");
    // Using the wrong kind of setter must not fire the trigger, so the state stays "off".
    a->SetBool("on", true);  // a trigger, not a bool
    engine.RunFrames(2);
    EXPECT_TRUE(a->IsInState("off"));
    auto lines = Debug::TakeLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("no parameter 'nope'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("'on' is not a bool"), std::string::npos) << lines[1];
}

TEST_F(AnimatorTest, RebindPicksUpNewChildrenByName) {
    Animator* a = MakeLamp(/*with_glow=*/false);
    a->SetTrigger("on");
    engine.RunFrames(10);
    EXPECT_EQ(a->unboundPaths(), (std::vector<std::string>{"glow"}));
    GameObject* late = GameObject::Create("glow", lamp);
    engine.RunFrames(50);                       // past 0.5 s: the clip would have shown it
    EXPECT_EQ(late->localScale(), Vec2(1, 1));  // untouched: still as created
    // The clip is at its end by now, where the glow's scale is 2, so a value above 1.9 shows that
    // the pose reached the new child.
    a->Rebind();
    engine.RunFrames(1);
    EXPECT_GT(late->localScale().x, 1.9f);
    EXPECT_TRUE(a->unboundPaths().empty());

    // A bound child that is destroyed reads as empty; its replacement needs a rebind.
    Destroy(late);
    // A frame passes before the replacement is made, so the old child is gone when Rebind looks up
    // the name.
    engine.RunFrames(1);
    GameObject* again = GameObject::Create("glow", lamp);
    a->Rebind();
    // Playing starts halfway, at scale 1.5. The scale grows by 1 per second, so one frame adds
    // 1/60.
    a->Play("on", 0.5f);
    engine.RunFrames(1);
    EXPECT_NEAR(again->localScale().x, 1.5f + 1.0f / 60.0f, kTol);
}

TEST_F(AnimatorTest, BoolsIntsAndExitTime) {
    auto* o = GameObject::Create("gate");
    auto* a = o->AddComponent<Animator>();
    ASSERT_TRUE(a->SetController("gate"));
    EXPECT_TRUE(a->GetBool("locked"));  // declared default
    // The transition needs the trigger and an unlocked gate together. A trigger whose other
    // condition fails is not used up.
    a->SetTrigger("open");
    engine.RunFrames(3);
    EXPECT_TRUE(a->IsInState("closed"));  // still locked: the trigger waits
    a->SetBool("locked", false);
    engine.RunFrames(1);
    EXPECT_TRUE(a->IsInState("opening"));
    // The clip ends on this frame, but the state is left only on the next one.
    engine.RunFrames(29);  // 0.5 s: the clip has just ended
    EXPECT_TRUE(a->IsInState("opening"));
    EXPECT_NEAR(o->localPosition().x, 40.0f, kTol);
    engine.RunFrames(1);
    EXPECT_TRUE(a->IsInState("Base Layer.open"));
    // Level 2 does not meet the condition for "high" and level 3 does, so the limit lies between
    // them.
    a->SetInteger("level", 2);
    engine.RunFrames(2);
    EXPECT_TRUE(a->IsInState("open"));
    a->SetInteger("level", 3);
    engine.RunFrames(1);
    EXPECT_TRUE(a->IsInState("high"));
    EXPECT_EQ(a->GetInteger("level"), 3);
}

TEST_F(AnimatorTest, HiddenAnimatorKeepsOrResetsItsState) {
    Animator* a = MakeLamp();
    a->SetTrigger("on_init");
    engine.RunFrames(1);
    lamp->SetActive(false);
    engine.RunFrames(5);
    lamp->SetActive(true);
    engine.RunFrames(1);
    EXPECT_TRUE(a->IsInState("on"));

    a->keepStateOnDisable = false;
    // No frame runs between hiding and showing, so the reset must come from the change itself and
    // not from a frame spent hidden.
    lamp->SetActive(false);
    lamp->SetActive(true);
    engine.RunFrames(1);
    EXPECT_TRUE(a->IsInState("off"));
}

TEST_F(AnimatorTest, EventMethodMissingAtRunTimeIsLogged) {
    auto* o = GameObject::Create("lonely");
    auto* a = o->AddComponent<Animator>();
    // The file loads even though nothing on the object has the method. Only the firing reports it,
    // with a single line naming the method and the object.
    ASSERT_TRUE(a->SetController("calls_missing"));
    engine.RunFrames(31);
    auto lines = Debug::TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'NoSuchMethod'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("'lonely'"), std::string::npos) << lines[0];
}

// An animator name that must fail to load, with the pieces of text its error message must contain,
// all of them.
struct BadFile {
    const char* name;
    std::vector<const char*> fragments;
};

TEST_F(AnimatorTest, BadAnimatorFilesNameTheFileAndTheProblem) {
    // The bad_track case expects three separate problems in one message, so loading has to gather
    // a file's errors and not stop at the first. The last name is refused for its form, with a
    // message different from that of a file that cannot be read.
    const BadFile cases[] = {
        {"bad_state", {"bad_state.json", "transition 1", "no state 'opne'"}},
        {"bad_json", {"bad_json.json", "parse error"}},
        {"bad_track",
         {"bad_track.json", "unknown property 'wobble'", "key times must rise",
          "would fire every frame"}},
        {"bad_event", {"bad_event.json", "past the clip's length"}},
        {"no_such_animator", {"no_such_animator.json", "cannot read"}},
        {"../escape", {"bad animator name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            AnimatorController::Load(c.name);
            ADD_FAILURE() << "loaded";
        } catch (const AnimatorError& e) {
            std::string what = e.what();
            for (const char* f : c.fragments) EXPECT_NE(what.find(f), std::string::npos) << what;
        }
    }
}

TEST_F(AnimatorTest, TemplatesCheckAnimatorFilesAndEventMethods) {
    // The probe comes after the animator in the template; its methods still count.
    auto good = Templates::FromJson(Json::parse(R"({"name": "lamp", "animator": "lamp",
        "components": {"AnimatorTestProbe": {}}, "children": [{"name": "glow"}]})"),
                                    "lamp_template.json");
    // Checking reports problems as a list, without creating the object. Instantiate throws for the
    // same templates, as the loop below shows.
    EXPECT_EQ(Templates::Check(*good), std::vector<std::string>{});
    GameObject* o = Instantiate(*good);
    auto* a = o->GetComponent<Animator>();
    ASSERT_TRUE(a && a->controller);
    a->SetTrigger("on");
    // Half a second of the "on" clip, which is just enough for its first event.
    engine.RunFrames(30);
    EXPECT_EQ(o->GetComponent<AnimatorTestProbe>()->calls.size(), 1u);

    const struct {
        const char* json;
        const char* fragment;
    } bad[] = {
        {R"({"name": "x", "animator": "bad_state"})", "bad_state.json"},
        {R"({"name": "x", "animator": "lamp"})",
         "event 'Ping' at 0.5 s: no component on this object has that method"},
        {R"({"name": "x", "animator": 3})", "expected an animator name"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.json);
        auto t = Templates::FromJson(Json::parse(b.json), "bad_template.json");
        auto errors = Templates::Check(*t);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find("bad_template.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(b.fragment), std::string::npos) << errors[0];
        EXPECT_THROW(Instantiate(*t), TemplateError);
    }
}

TEST_F(AnimatorTest, AnimationPlayerPlaysNamedClipsAndStops) {
    auto* o = GameObject::Create("figure");
    probe = o->AddComponent<AnimatorTestProbe>();
    auto* p = o->AddComponent<AnimationPlayer>();
    // Clips can come from the animator file or from the player's own list, and Play looks a name
    // up in both.
    p->controller = AnimatorController::Load("lamp");
    p->clips = {LoadClip("wave")};
    EXPECT_FALSE(p->isPlaying());
    p->Play("wave");  // a clip file
    EXPECT_TRUE(p->IsPlaying("wave"));
    engine.RunFrames(15);
    // "wave" turns the object 90 degrees in half a second, so 15 frames give 45.
    EXPECT_NEAR(o->localRotation(), 45.0f, kTol);
    engine.RunFrames(15);
    EXPECT_FALSE(p->isPlaying());  // ended, holding the last pose
    EXPECT_NEAR(o->localRotation(), 90.0f, kTol);
    EXPECT_EQ(probe->calls.size(), 1u);

    p->Play("blink");  // a clip of the animator file, looping
    engine.RunFrames(60);
    EXPECT_TRUE(p->IsPlaying("blink"));
    // Stopping leaves the pose and the clip's name as they are. Only the playing ends.
    p->Stop();
    const float r = o->localRotation();
    engine.RunFrames(10);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FLOAT_EQ(o->localRotation(), r);
    EXPECT_EQ(p->currentClip(), "blink");

    p->Play("missing");
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(AnimatorTest, AnimationPlayerPlaysItsDefaultClipOnStart) {
    auto t = Templates::FromJson(Json::parse(R"({"name": "fig", "components": {
        "AnimatorTestProbe": {},
        "AnimationPlayer": {"clips": ["wave"], "clip": "wave"}}})"));
    GameObject* o = Instantiate(*t);
    engine.RunFrames(30);
    EXPECT_NEAR(o->localRotation(), 90.0f, kTol);
}

TEST_F(AnimatorTest, TimelineRunsActionsAtTheirTimesAndCompletes) {
    auto* root = GameObject::Create("stage");
    probe = root->AddComponent<AnimatorTestProbe>();
    auto* light = GameObject::Create("light", root);
    light->SetActive(false);
    GameObject* lamp_obj = GameObject::Create("lamp", root);
    lamp_obj->AddComponent<SpriteRenderer>();
    // The lamp gets its own probe, so the events of its clip go there. The root's probe then logs
    // only what the timeline calls.
    lamp_obj->AddComponent<AnimatorTestProbe>();
    auto* anim = lamp_obj->AddComponent<Animator>();
    anim->SetController("lamp");
    auto* tl = root->AddComponent<TimelinePlayer>();
    tl->timeline = Timeline::Load("show");
    int completed = 0;
    tl->onComplete = [&] { ++completed; };
    EXPECT_DOUBLE_EQ(tl->duration(), 1.0);

    tl->Play();
    engine.RunFrames(1);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_TRUE(anim->IsInState("off"));
    engine.RunFrames(15);  // 0.25 s: the trigger, taken by the animator on the next frame
    EXPECT_TRUE(anim->IsInState("on"));
    EXPECT_TRUE(probe->calls.empty());
    // Thirty-one frames in, the actions at half a second have run: the call on the root's probe
    // and the move of the light.
    engine.RunFrames(15);
    EXPECT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(light->localPosition(), Vec2(5, 6));
    engine.RunFrames(15);
    EXPECT_FALSE(light->activeSelf());
    EXPECT_TRUE(tl->isPlaying());
    engine.RunFrames(15);
    EXPECT_FALSE(tl->isPlaying());
    EXPECT_EQ(completed, 1);
    engine.RunFrames(30);
    EXPECT_EQ(completed, 1);

    // A finished timeline can be played again, and Stop both ends it and sets its time back to 0.
    tl->Play();
    engine.RunFrames(10);
    tl->Stop();
    engine.RunFrames(60);
    EXPECT_EQ(completed, 1);  // a stop is not a completion
    EXPECT_DOUBLE_EQ(tl->time(), 0.0);
}

TEST_F(AnimatorTest, TimelineTemplateChecksItsTargets) {
    auto t = Templates::FromJson(Json::parse(R"({"name": "stage",
        "components": {"TimelinePlayer": {"timeline": "show"}}})"),
                                 "stage_template.json");
    auto errors = Templates::Check(*t);
    ASSERT_FALSE(errors.empty());
    // The template has no children and no probe, so several targets are missing at once. The
    // messages are joined because their order does not matter.
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("no object at path 'light'"), std::string::npos) << all;
    EXPECT_NE(all.find("no object at path 'lamp'"), std::string::npos) << all;
    EXPECT_NE(all.find("has 'AnimatorTestProbe.Ping'"), std::string::npos) << all;
}

TEST_F(AnimatorTest, EveryAnimatorInDataLoads) {
    // An empty root means the default data directory, so this checks the animators kept there and
    // not the fixtures.
    SetDataRoot("");
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(DataRoot() / "animators")) {
        if (e.path().extension() != ".json") continue;
        SCOPED_TRACE(e.path().string());
        EXPECT_NO_THROW(AnimatorController::Load(e.path().stem().string()));
        ++n;
    }
    // Without this, an empty directory would let the test pass with nothing loaded.
    EXPECT_GT(n, 0);
}

TEST_F(AnimatorTest, DataDoorOpensAndJumpsOpen) {
    SetDataRoot("");
    auto* door = GameObject::Create("door");
    auto* a = door->AddComponent<Animator>();
    ASSERT_TRUE(a->SetController("door_basic"));
    a->SetTrigger("ng");
    // Half a second covers the whole detour and the way back to "closed".
    engine.RunFrames(30);
    EXPECT_TRUE(a->IsInState("Base Layer.closed"));  // rattled and back
    a->SetTrigger("on");
    engine.RunFrames(30);
    EXPECT_TRUE(a->IsInState("Base Layer.open"));
    EXPECT_NEAR(door->localScale().x, 0.15f, kTol);

    auto* other = GameObject::Create("door2");
    auto* b = other->AddComponent<Animator>();
    ASSERT_TRUE(b->SetController("door_basic"));
    // A second door takes the jump in one frame and must end in the same pose as the one that
    // played its opening.
    b->SetTrigger("openinit");
    engine.RunFrames(1);
    EXPECT_TRUE(b->IsInState("Base Layer.open"));
    EXPECT_NEAR(other->localScale().x, 0.15f, kTol);
}

TEST_F(AnimatorTest, DataThumbScatterShowsFragmentsAddedAfterBinding) {
    SetDataRoot("");
    auto* thumb = GameObject::Create("Thumb");
    thumb->AddComponent<Image>();
    auto* a = thumb->AddComponent<Animator>();
    ASSERT_TRUE(a->SetController("item_thumb"));
    a->SetTrigger("on");
    engine.RunFrames(20);
    EXPECT_NEAR(thumb->GetComponent<Image>()->color.a, 1.0f, kTol);
    std::vector<GameObject*> fragments;
    for (int i = 1; i <= 4; ++i) {
        auto* f = GameObject::Create("fragment_" + std::to_string(i), thumb);
        f->AddComponent<Image>();
        // The fragments start hidden, so the clip has to show them as well as move them.
        f->SetActive(false);
        fragments.push_back(f);
    }
    // The fragments were made after the animator bound its paths, so without this the scatter
    // would play on the thumb alone.
    a->Rebind();
    a->SetTrigger("scatter");
    engine.RunFrames(30);
    EXPECT_NEAR(thumb->GetComponent<Image>()->color.a, 0.0f, kTol);
    for (auto* f : fragments) {
        EXPECT_TRUE(f->activeSelf());
        // Halfway from the quarter's offset (8, 8) out to (22, 22).
        EXPECT_NEAR(f->localPosition().Length(), 15.0f * std::sqrt(2.0f), 0.01f);
    }
    // Together with the 30 frames above this goes just past one second, by when the fragments must
    // be hidden again.
    engine.RunFrames(31);
    for (auto* f : fragments) EXPECT_FALSE(f->activeSelf());
}

}  // namespace
}  // namespace vemra
