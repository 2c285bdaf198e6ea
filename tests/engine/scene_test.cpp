/*
 * Checks how scenes are switched, in one step or asynchronously, along with application settings
 * and the mapping from locale to language. The fixture registers two scenes, 0 and 1, whose
 * builder creates one Director; each Director writes its waking and its end to the fixture's log
 * through g_log, so the order of teardown and building can be compared as a list of strings. A
 * requested switch happens while a frame runs, so the tests call RunFrames before looking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/singleton.h"

namespace vemra {
namespace {

std::vector<std::string>* g_log = nullptr;

struct Director : Component, SceneSingleton<Director> {
    std::string scene;
    void Awake() override {
        // Kept from waking time, so the destroy entry names the scene this instance was built for,
        // whatever is active by then.
        scene = SceneManager::activeScene().name();
        // The previous scene's instance is gone before this one wakes.
        g_log->push_back("awake " + scene + (Instance() ? " (old alive)" : ""));
        RegisterInstance(this);
    }
    void OnDestroy() override {
        if (g_log) g_log->push_back("destroy " + scene);
        ClearInstance(this);
    }
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        g_log = &log;
        for (int i : {0, 1})
            SceneManager::Register(i, i == 0 ? "title" : "main",
                                   [](Scene&) { GameObject::Create("director")->AddComponent<Director>(); });
    }
    // This body runs before the members are destroyed, and log goes before engine. Clearing the
    // pointer keeps a Director that ends with the engine from writing to a dead vector.
    ~SceneTest() override { g_log = nullptr; }
    Engine engine;
    std::vector<std::string> log;
};

TEST_F(SceneTest, LoadSwitchesAtTheEndOfTheFrameAndTearsDownFirst) {
    engine.LoadSceneNow(0);
    EXPECT_EQ(SceneManager::activeScene().name(), "title");
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    // No entry carries the old-alive suffix, so the title's instance had been cleared before
    // main's woke.
    EXPECT_EQ(log, (std::vector<std::string>{"awake title", "destroy title", "awake main"}));
    EXPECT_EQ(Director::Instance()->scene, "main");
}

TEST_F(SceneTest, ObjectsGoingWithTheirSceneCanStillLookAroundIt) {
    struct Closer : Component {
        bool* found = nullptr;
        void OnDestroy() override { *found = SceneManager::activeScene().Find("director") != nullptr; }
    };
    engine.LoadSceneNow(0);
    bool found = false;
    GameObject::Create("window")->AddComponent<Closer>()->found = &found;
    SceneManager::LoadScene(1);
    engine.RunFrames(1);
    EXPECT_TRUE(found);
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    engine.LoadSceneNow(0);
    auto op = SceneManager::LoadSceneAsync(1);
    // Set before any frame runs, so the load cannot activate on its own; progress then stops at
    // 0.9.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        engine.RunFrames(1);
        progress.push_back(op->progress());
    }
    EXPECT_FLOAT_EQ(progress.front(), 0.3f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    op->allowSceneActivation = true;
    engine.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

TEST_F(SceneTest, ApplicationSettingsAreRecorded) {
    EXPECT_TRUE(Application::isSplashFinished());  // no splash here
    Application::SetVSyncCount(0);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::vSyncCount(), 0);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FALSE(Application::quitRequested());
    // Quit only records the request; the process runs on to the check below.
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(SceneTest, LanguageFromLocale) {
    struct Case { const char* locale; SystemLanguage lang; };
    // For Chinese the territory picks the script, and the encoding suffix may be left out.
    for (Case c : {Case{"ja_JP.UTF-8", SystemLanguage::Japanese}, Case{"en_US", SystemLanguage::English},
                   Case{"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                   Case{"zh_CN", SystemLanguage::ChineseSimplified}, Case{"xx", SystemLanguage::Unknown}})
        EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.lang) << c.locale;
}

}  // namespace
}  // namespace vemra
