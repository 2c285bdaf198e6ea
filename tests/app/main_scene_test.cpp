/*
 * Loads the main scene into a real engine with an in-memory store and fixture stages, then checks
 * its singletons, a girl's death voice, the back key and a quit whose save fails. The store,
 * profile and stage folder are static state shared between tests, so the fixture sets them up anew
 * each time. The tests act through input or a controller, run a frame or two, and then look at the
 * scene, the audio output or the profile.
 */
#include <gtest/gtest.h>

#include "app/main_scene.h"
#include "core/config.h"
#include "core/game_controller.h"
#include "core/prefab_manager.h"
#include "core/user_profile.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/store.h"
#include "inventory/inventory_controller.h"
#include "sound/audio_manager.h"
#include "ui/ui_controller.h"
#include "engine/application.h"
#include "engine/ui.h"
#include "text/system_lang.h"
#include "ui/dialogs.h"

#include <unistd.h>

#include <filesystem>

namespace vemra {
namespace {

class MainSceneTest : public ::testing::Test {
protected:
    // The store, stage folder and scene registration must be in place before the load, which goes
    // by scene id.
    void SetUp() override {
        Debug::SetEcho(false);
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        PrefabManager::SetStageFolder(std::string(VEMRA_TEST_FIXTURES) + "/stages");
        RegisterMainScene();
        engine.LoadSceneNow(Config::MAIN_SCENE_ID);
        engine.RunFrames(2);
    }
    // Runs while the engine member still exists, since members are destroyed only after TearDown.
    void TearDown() override {
        PrefabManager::SetStageFolder({});
        UserProfile::ResetInstance();
    }
    Engine engine;
};

TEST_F(MainSceneTest, HoldsOneOfEachSingletonAndShowsTheFirstStage) {
    Scene& scene = SceneManager::activeScene();
    EXPECT_EQ(scene.name(), "main");
    ASSERT_TRUE(GameController::Instance());
    ASSERT_TRUE(PrefabManager::Instance());
    ASSERT_TRUE(UIController::Instance());
    ASSERT_TRUE(InventoryController::Instance());
    ASSERT_TRUE(AudioManager::Instance());
    EXPECT_EQ(scene.FindGameObjectsWithTag("ui").size(), 1u);
    EXPECT_EQ(GameController::FindHud(), static_cast<GameHud*>(UIController::Instance()));
    // A set Instance() does not rule out a second copy, so the objects carrying each type are
    // counted. Two copies on one object would still count as one.
    for (const char* type : {"GameController", "PrefabManager", "UIController", "InventoryController",
                             "AudioManager"}) {
        int n = 0;
        scene.Visit([&](GameObject& o) { n += o.GetComponentByTypeName(type) ? 1 : 0; });
        EXPECT_EQ(n, 1) << type;
    }
    ASSERT_TRUE(GameController::FindStageObject());
    EXPECT_EQ(UserProfile::Instance().user_status.current_stage_id, 1);
}

TEST_F(MainSceneTest, DeathVoiceIsPlayedThroughTheSoundManagerWhenTheGirlHasOne) {
    NullAudioOutput* out = engine.audio().nullOutput();
    ASSERT_TRUE(out);
    // Compared as a difference, so sounds started while the scene loaded do not matter.
    const long before = out->startedCount();
    GameController::Instance()->GirlDead(Girl::YAGAMI, 0);  // her death is silent
    engine.RunFrames(2);
    EXPECT_EQ(out->startedCount(), before);
    GameController::Instance()->GirlDead(Girl::LADY, 0);
    engine.RunFrames(2);
    ASSERT_EQ(out->startedCount(), before + 1);
    bool heard = false;
    for (const auto& v : out->voices()) heard = heard || v.clip == "se_021";
    EXPECT_TRUE(heard);
}

TEST_F(MainSceneTest, BackKeyTwiceOpensThenClosesTheQuitDialog) {
    Scene& scene = SceneManager::activeScene();
    engine.input().BackKey();
    engine.RunFrames(1);
    EXPECT_TRUE(scene.FindWithTag("exitinfo"));
    engine.input().BackKey();
    engine.RunFrames(1);
    EXPECT_FALSE(scene.FindWithTag("exitinfo"));
}

// Quitting with a store that cannot take the save: the game stays running, as it
// is, and the HUD tells the player once the quit dialog has gone.
TEST_F(MainSceneTest, AQuitWhoseSaveIsRefusedKeepsTheGameAndSaysSo) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the X characters in place, so dir holds the real folder name afterwards and
    // serves for the cleanup too.
    std::string dir = (fs::temp_directory_path() / "vemra-quit-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    fs::create_directories(fs::path(dir) / "store.db");  // nothing can be stored there
    KeyValueStore::Open(fs::path(dir) / "store.db");
    SystemLang::Instance().LoadText();
    // A game at step 0 is not one that gets stored, so the count must be above zero; it also shows
    // below that the game was left alone.
    UserProfile::Instance().user_status.step_count = 5;
    // The quit request is static, so one left by an earlier test would spoil the check below.
    Application::ResetQuit();
    Scene& scene = SceneManager::activeScene();
    engine.input().BackKey();
    engine.RunFrames(1);
    GameObject* ask = scene.FindWithTag("exitinfo");
    ASSERT_TRUE(ask);
    ask->GetComponent<ConfirmEvent>()->OnClickYes();
    engine.RunFrames(2);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(UserProfile::Instance().user_status.step_count, 5);
    GameObject* notice = scene.FindWithTag("iteminfo");
    ASSERT_TRUE(notice);
    const std::string words =
        SystemLang::Instance().GetSystemText("notice_save_failed", UserProfile::Instance().GetLanguageCode());
    // Without this, a missing text would let an empty notice pass the comparison.
    EXPECT_FALSE(words.empty());
    EXPECT_EQ(notice->GetComponentInChildren<Text>(true)->text, words);
    // Moves the store off the folder before the folder is deleted.
    KeyValueStore::OpenInMemory();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vemra
