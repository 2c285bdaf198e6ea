// The game in a real window (under Xvfb in ctest): screenshots, and synthetic SDL
// mouse and finger events reaching the same handlers as the runner's `tap`.
// Without a display these tests are skipped.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/play.h"
#include "app/runner.h"
#include "core/user_profile.h"
#include "engine/application.h"
#include "engine/store.h"
#include "engine/backend/sdl_window.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "tests/app/window_support.h"

namespace vemra {
namespace {

using test::HaveDisplay;
using test::LoadPicture;
using test::Picture;
using test::ShotDir;

// The pictures the screenshot test takes: a name and play's arguments. Add game
// screens here as they land (title, main gate with the HUD, a Japanese dialog).
struct Shot {
    const char* name;
    std::vector<std::string> args;
    SystemLanguage lang = SystemLanguage::English;
};
const std::string kShotScripts = std::string(VEMRA_TEST_FIXTURES) + "/shots/";
const Shot kShots[] = {
    {"probe_shapes", {"--probe", "shapes", "--after", "0.2"}},
    {"probe_texts", {"--probe", "texts", "--after", "0.2"}},
    // The title once the caution screen has gone.
    {"title", {"--after", "4"}},
    {"main_gate", {"--script", kShotScripts + "main_gate.vr", "--after", "0.1"}},
    {"quit_dialog_ja", {"--script", kShotScripts + "quit_dialog.vr", "--after", "0.1"},
     SystemLanguage::Japanese},
};

TEST(WindowTest, ScreenshotsAreNotBlankAndDiffer) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    std::vector<Picture> pictures;
    for (const Shot& shot : kShots) {
        auto png = ShotDir() / (std::string(shot.name) + ".png");
        std::filesystem::remove(png);
        std::vector<std::string> args = shot.args;
        args.insert(args.end(), {"--size", "360x640", "--screenshot", png.string()});
        PlayOptions options;
        std::string error;
        ASSERT_TRUE(ParsePlayArgs(args, options, error)) << error;
        // Each shot is a fresh start: an empty store, the profile read anew.
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        Application::OverrideSystemLanguage(shot.lang);
        ASSERT_EQ(RunPlay(options), 0) << shot.name;
        Application::ClearSystemLanguageOverride();
        Picture pic = LoadPicture(png);
        ASSERT_EQ(pic.w, 360) << shot.name;
        ASSERT_EQ(pic.h, 640) << shot.name;
        std::set<uint32_t> colours(pic.pixels.begin(), pic.pixels.end());
        // Shapes, anti-aliased edges and text make hundreds of colours; a blank
        // or single-fill window makes a handful.
        EXPECT_GT(colours.size(), 50u) << shot.name;
        pictures.push_back(std::move(pic));
    }
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            std::size_t differ = 0;
            for (std::size_t i = 0; i < pictures[a].pixels.size(); ++i)
                differ += pictures[a].pixels[i] != pictures[b].pixels[i];
            EXPECT_GT(differ, pictures[a].pixels.size() / 10) << kShots[a].name << " vs " << kShots[b].name;
        }
}

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display";
        PlayOptions options;
        options.probe = "empty";
        // Wider than 9:16, so there are bars left and right of the design space.
        options.width = 540;
        options.height = 640;
        session = std::make_unique<PlaySession>(options);
        std::string error;
        ASSERT_TRUE(session->Open(error)) << error;
        runner = std::make_unique<Runner>(session->engine(), out, err);
        ASSERT_EQ(runner->RunLine(std::string("load ") + VEMRA_TEST_FIXTURES +
                                      "/templates/window_probe.json", "test:1"),
                  kRunOk)
            << err.str();
        session->window().onStoreProgress = [this] { ++stores; };
    }
    void TearDown() override {
        runner.reset();
        session.reset();
    }

    bool On(const char* name) {
        return session->engine().scene().Find(std::string("probe/") + name)->GetComponent<Toggle>()->isOn();
    }
    Vec2 WindowPointOf(const char* name) {
        Vec2 p;
        Input::ScreenPointOf(*session->engine().scene().Find(std::string("probe/") + name), p);
        return session->window().DesignToWindow(p);
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Mouse(Uint32 type, Vec2 at, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = session->window().windowId();
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        Push(e);
    }
    void Finger(Uint32 type, Vec2 at, SDL_FingerID id = 1) {
        int w = 0, h = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(session->window().windowId()), &w, &h);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / static_cast<float>(w);
        e.tfinger.y = at.y / static_cast<float>(h);
        e.tfinger.windowID = session->window().windowId();
        Push(e);
    }
    void Frames(int n = 2) {
        for (int i = 0; i < n; ++i) {
            session->Update(Engine::kFixedFrame);
            session->Render();
        }
    }
    void Click(const char* name) {
        Vec2 p = WindowPointOf(name);
        Mouse(SDL_MOUSEBUTTONDOWN, p);
        Mouse(SDL_MOUSEBUTTONUP, p);
        Frames();
    }

    std::ostringstream out, err;
    std::unique_ptr<PlaySession> session;
    std::unique_ptr<Runner> runner;
    int stores = 0;
};

TEST_F(WindowInputTest, MouseAndFingerReachTheRunnersTapHandlersOnceEach) {
    // The runner's tap and a mouse click do the same thing to the same toggles.
    ASSERT_EQ(runner->RunLine("tap probe/left", "test:2"), kRunOk) << err.str();
    EXPECT_TRUE(On("left"));
    Click("right");
    EXPECT_TRUE(On("right"));
    EXPECT_FALSE(On("left"));
    // One click is one tap: the toggle turns off, not off and on again.
    Click("right");
    EXPECT_FALSE(On("right"));

    // A finger press and release is one tap too ...
    Vec2 left = WindowPointOf("left");
    Finger(SDL_FINGERDOWN, left);
    Finger(SDL_FINGERUP, left);
    Frames();
    EXPECT_TRUE(On("left"));
    // ... and the mouse events SDL makes from touches are not a second one.
    Mouse(SDL_MOUSEBUTTONDOWN, left, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONUP, left, SDL_TOUCH_MOUSEID);
    Frames();
    EXPECT_TRUE(On("left"));
    // A second finger while the first is down is ignored.
    Finger(SDL_FINGERDOWN, left, 1);
    Finger(SDL_FINGERDOWN, WindowPointOf("right"), 2);
    Finger(SDL_FINGERUP, WindowPointOf("right"), 2);
    Finger(SDL_FINGERUP, left, 1);
    Frames();
    EXPECT_FALSE(On("left"));
    EXPECT_FALSE(On("right"));
}

TEST_F(WindowInputTest, PressesInTheBarsAreIgnored) {
    // "wide" reaches past the design space into the bars on both sides.
    Vec2 p = WindowPointOf("wide");
    Vec2 bar{session->window().DesignToWindow({-20, 60}).x, p.y};
    Mouse(SDL_MOUSEBUTTONDOWN, bar);
    Mouse(SDL_MOUSEBUTTONUP, bar);
    Frames();
    EXPECT_FALSE(On("wide"));
    Mouse(SDL_MOUSEBUTTONDOWN, p);
    Mouse(SDL_MOUSEBUTTONUP, p);
    Frames();
    EXPECT_TRUE(On("wide"));
}

TEST_F(WindowInputTest, MinimisedWindowPausesWithoutATimeJumpAndClosingStores) {
    auto window_event = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = session->window().windowId();
        e.window.event = what;
        Push(e);
    };
    Frames(1);
    double before = Time::time();
    window_event(SDL_WINDOWEVENT_MINIMIZED);
    Frames(5);
    EXPECT_TRUE(session->paused());
    EXPECT_DOUBLE_EQ(Time::time(), before);
    window_event(SDL_WINDOWEVENT_RESTORED);
    Frames(1);
    EXPECT_FALSE(session->paused());
    EXPECT_NEAR(Time::time(), before + Engine::kFixedFrame, 1e-6);

    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    Push(bg);
    Frames(1);
    EXPECT_EQ(stores, 1);
    window_event(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frames(1);
    EXPECT_TRUE(session->closed());
    EXPECT_EQ(stores, 2);  // closing stores once, however many ways it is asked
}

TEST_F(WindowInputTest, EscapeIsTheBackKey) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = session->window().windowId();
    e.key.keysym.sym = SDLK_ESCAPE;
    Push(e);
    session->Update(Engine::kFixedFrame);
    EXPECT_TRUE(session->engine().input().backKeyDown());
    session->Update(Engine::kFixedFrame);
    EXPECT_FALSE(session->engine().input().backKeyDown());
}

}  // namespace
}  // namespace vemra
