/*
 * Drives the title scene through the engine, frame by frame and with simulated taps, and checks
 * the manager's screen status, the active objects and the logged lines. The fixture registers the
 * title scene and a small main scene; a test then calls OpenTitle, which loads the title and
 * fetches the manager and controller that the other helpers and checks rely on. Waits are given in
 * engine time, so the caution's 2.5 s and its fade are stepped through, not slept. The camera test
 * at the end stands apart and makes its own Engine.
 */
#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "tests/support/tap.h"
#include "tests/ui/front_end_fixture.h"
#include "ui/camera_controller.h"
#include "ui/title_controller.h"
#include "ui/title_manager.h"

namespace vemra {
namespace {

class TitleTest : public FrontEndTest {
protected:
    TitleTest() {
        engine.RegisterScene(Config::TITLE_SCENE_ID, "title", [](Scene&) { Instantiate("scenes/title"); });
        // A bare main scene: the title only has to reach it.
        engine.RegisterScene(Config::MAIN_SCENE_ID, "main", [](Scene& s) { s.CreateObject("main"); });
    }

    // May be called again in the same test: it loads the title scene anew and replaces both
    // pointers, which is how a return from the game is played. A failed ASSERT_NE leaves only this
    // function, not the test that called it.
    void OpenTitle() {
        engine.LoadSceneNow(Config::TITLE_SCENE_ID);
        engine.RunFrames(1);
        manager = TitleManager::Instance();
        ASSERT_NE(manager, nullptr);
        controller = engine.scene().Find("title/canvas/title")->GetComponent<TitleController>();
    }
    // Paths start below title/canvas, so "title" is the panel title/canvas/title and "title/start"
    // is a button inside it.
    GameObject* Obj(const char* path) { return engine.scene().Find(std::string("title/canvas/") + path); }
    bool Shown(const char* path) { return Obj(path)->activeInHierarchy(); }
    void Tap(const char* path) { test::Tap(engine, Obj(path)); }

    // Both point into the scene loaded last, so they hold good only until the next load.
    TitleManager* manager = nullptr;
    TitleController* controller = nullptr;
};

TEST_F(TitleTest, FirstVisitShowsTheCautionAfterTheSplashAndReturnsSkipIt) {
    // Held unfinished, so that the five frames below must leave the status at SPLASH.
    Application::SetSplashFinished(false);
    OpenTitle();
    engine.RunFrames(5);
    EXPECT_EQ(manager->screen_status, TitleManager::SPLASH);
    EXPECT_TRUE(Shown("intercept"));
    EXPECT_EQ(CountLines("<--- Showing splash screen"), 1);
    EXPECT_EQ(CountLines("<--- Finished splash screen"), 0);

    Application::SetSplashFinished(true);
    engine.RunFrames(1);
    EXPECT_EQ(CountLines("<--- Finished splash screen"), 1);
    EXPECT_EQ(manager->screen_status, TitleManager::CAUTION);
    EXPECT_FALSE(Shown("intercept"));
    EXPECT_TRUE(Shown("caution"));
    EXPECT_FALSE(Shown("title"));
    EXPECT_TRUE(UserProfile::Instance().is_caution_shown);

    engine.RunSeconds(2.5);
    EXPECT_EQ(manager->screen_status, TitleManager::TITLE);
    EXPECT_TRUE(Shown("title"));
    // The title is already up at 2.5 s; the caution gets this extra time to fade before it must be
    // inactive.
    engine.RunSeconds(0.6);
    EXPECT_FALSE(Shown("caution"));

    // Back from the game: the same run goes straight to the title.
    OpenTitle();
    EXPECT_EQ(manager->screen_status, TitleManager::TITLE);
    EXPECT_FALSE(Shown("caution"));
    EXPECT_TRUE(Shown("title"));
}

TEST_F(TitleTest, EarlySkipShowsTheTitleAndTheTimersLaterCallChangesNothing) {
    OpenTitle();
    ASSERT_EQ(manager->screen_status, TitleManager::CAUTION);
    // Well before the 2.5 s at which the caution would end by itself, so the tap is what brings up
    // the title.
    engine.RunSeconds(1.0);
    Tap("caution");
    EXPECT_EQ(manager->screen_status, TitleManager::TITLE);
    EXPECT_TRUE(Shown("title"));
    engine.RunSeconds(0.6);
    EXPECT_FALSE(Shown("caution"));

    // Put the caution back up: a second SkipCaution at 2.5 s would fade it again.
    GameObject* caution = Obj("caution");
    caution->SetActive(true);
    caution->GetComponent<CanvasGroup>()->alpha = 1;
    // Now 1.0 + 0.6 + 2.0 = 3.6 s have run since the caution appeared, past the timer's 2.5 s. A
    // second fade would have lowered the alpha or hidden the object again.
    engine.RunSeconds(2.0);
    EXPECT_TRUE(caution->activeSelf());
    EXPECT_FLOAT_EQ(caution->GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_EQ(manager->screen_status, TitleManager::TITLE);
}

TEST_F(TitleTest, ContinueShowsOnlyForAStoredGame) {
    for (int steps : {0, 3}) {
        StoreCurrent(steps);
        // Clears the status in memory, so that Continue cannot appear because of steps left there
        // by the other pass.
        UserProfile::Instance().user_status = UserStatus();
        OpenTitle();
        // Covers 2.5 s of caution and 0.6 s of fade.
        engine.RunSeconds(3.1);
        ASSERT_TRUE(Shown("title"));
        EXPECT_TRUE(Shown("title/start"));
        EXPECT_EQ(Shown("title/continue"), steps > 0) << steps;
    }
}

TEST_F(TitleTest, StartThenContinueQuicklyStartsOnlyTheNewGame) {
    StoreCurrent(7);
    OpenTitle();
    engine.RunSeconds(3.1);
    ASSERT_TRUE(Shown("title/continue"));
    auto* continue_image = Obj("title/continue")->GetComponent<Image>();

    // Start drops the stored 7 steps to 0 at once. Were the Continue tap that follows accepted,
    // the count would be 7 again when the main scene opens.
    Tap("title/start");
    EXPECT_TRUE(controller->is_transition);
    EXPECT_EQ(UserProfile::Instance().GetUserStatus().step_count, 0);
    Tap("title/continue");
    engine.RunFrames(3);
    EXPECT_FLOAT_EQ(continue_image->color.a, 1) << "Continue must not blink";

    int frames = FramesUntil([] { return SceneManager::activeSceneIndex() == Config::MAIN_SCENE_ID; });
    // A negative count means the main scene was never reached.
    ASSERT_GE(frames, 0);
    EXPECT_EQ(UserProfile::Instance().GetUserStatus().step_count, 0);
    EXPECT_GT(CountLines("Loading progress: "), 0);
}

TEST_F(TitleTest, ContinueBlinksThreeTimesThenLoadsTheStoredGame) {
    StoreCurrent(7);
    OpenTitle();
    engine.RunSeconds(3.1);
    Tap("title/continue");
    Tap("title/start");  // too late: Continue has started
    // Start would have set the count to 0, so 7 shows that its tap was ignored.
    EXPECT_EQ(UserProfile::Instance().GetUserStatus().step_count, 7);
    // The blinking comes first: the loading picture is absent right after the tap and present 0.3
    // s later.
    EXPECT_FALSE(Shown("now_loading"));
    engine.RunSeconds(0.3);
    EXPECT_TRUE(Shown("now_loading"));
    EXPECT_TRUE(Shown("fade"));
    ASSERT_GE(FramesUntil([] { return SceneManager::activeSceneIndex() == Config::MAIN_SCENE_ID; }), 0);
    EXPECT_EQ(UserProfile::Instance().GetUserStatus().step_count, 7);
}

TEST_F(TitleTest, LoadingLogsItsProgressUntilDone) {
    OpenTitle();
    // Empties the log so that the first progress line found below belongs to this load.
    Debug::Clear();
    manager->LoadScene();
    ASSERT_GE(FramesUntil([] { return SceneManager::activeSceneIndex() == Config::MAIN_SCENE_ID; }), 0);
    std::vector<std::string> progress;
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    for (const auto& l : Debug::Lines())
        if (l.rfind("Loading progress: ", 0) == 0) progress.push_back(l);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), "Loading progress: 0");
    // 0.9f is really about 0.89999998; the line must still show the short form.
    EXPECT_EQ(TitleManager::ProgressLine(0.9f), "Loading progress: 0.9");
}

TEST_F(TitleTest, BackKeyQuits) {
    OpenTitle();
    engine.input().BackKey();
    engine.RunFrames(1);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(TitleTest, TitleWakeSetsFrameRateAndVSync) {
    // Starts from 1, so the 0 expected below has to come from opening the title.
    Application::SetVSyncCount(1);
    OpenTitle();
    EXPECT_EQ(Application::vSyncCount(), 0);
    EXPECT_EQ(Application::targetFrameRate(), Config::SCREEN_FRAME_RATE);
    EXPECT_EQ(CountLines("UserProfile.InitialLoad"), 1);
}

TEST(CameraControllerTest, NarrowScreensSeeMoreVertically) {
    struct Case { int w, h; float factor; };
    // The factor is 1 for 9:16 and wider, and grows as the screen gets narrower: 1080/1920 =
    // 0.5625 and 1080/2400 = 0.45, so 0.5625 / 0.45 = 1.25. 1440x1920 (0.75) stays at 1.
    for (Case c : {Case{1080, 2400, 1.25f}, Case{1080, 1920, 1.0f}, Case{1440, 1920, 1.0f},
                   Case{180, 320, 1.0f}}) {
        EXPECT_FLOAT_EQ(CameraController::ViewFactor(c.w, c.h), c.factor) << c.w << "x" << c.h;
    }
    Engine engine;
    Screen::SetSize(1080, 2400);
    GameObject* o = GameObject::Create("Main Camera");
    o->SetTag("MainCamera");
    auto* cam = o->AddComponent<Camera>();
    o->AddComponent<CameraController>();
    // The size changes after the controller was added, and no frame runs before the check.
    Screen::SetSize(180, 320);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 200);
}

}  // namespace
}  // namespace vemra
