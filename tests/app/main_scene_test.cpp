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

namespace vemra {
namespace {

class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        PrefabManager::SetStageFolder(std::string(VEMRA_TEST_FIXTURES) + "/stages");
        RegisterMainScene();
        engine.LoadSceneNow(Config::MAIN_SCENE_ID);
        engine.RunFrames(2);
    }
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

}  // namespace
}  // namespace vemra
