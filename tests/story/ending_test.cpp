/*
 * Plays the end of a game in a small main scene: an ending is recorded first through init, then
 * shown on the HUD's game over panel through ShowEndType. The fixture builds that scene from the
 * HUD template and an ending object, on a store in memory and fresh singletons. The tests follow
 * the order of recording and showing, the title and seal of each form, and the moment from which
 * the panel takes a tap, which restores the stored game and leads back to the title scene.
 */
#include <gtest/gtest.h>

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/animator.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "inventory/inventory_controller.h"
#include "inventory/item_manager.h"
#include "sound/audio_manager.h"
#include "story/epilogue_controller.h"
#include "tests/support/tap.h"
#include "ui/game_end_controller.h"
#include "text/system_lang.h"
#include "ui/ui_controller.h"

namespace vemra {
namespace {

// An ending scene as the credit rolls and story scenes are: it records, then shows.
class TestEnding : public EpilogueController {};

class EndingTest : public ::testing::Test {
protected:
    // The store is opened and the singletons are reset before the scene loads, so its objects
    // start without data from an earlier test. Both scenes are registered because a tap on the
    // finished panel switches from main to title.
    EndingTest() {
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        SystemLang::ResetInstance();
        SystemLang::Instance().LoadText();
        Debug::SetEcho(false);
        engine.RegisterScene(Config::TITLE_SCENE_ID, "title", [](Scene& s) { s.CreateObject("title"); });
        engine.RegisterScene(Config::MAIN_SCENE_ID, "main", [](Scene&) {
            GameObject::Create("AudioManager")->AddComponent<AudioManager>();
            GameObject* inv = GameObject::Create("Inventory");
            inv->AddComponent<InventoryController>();
            inv->AddComponent<ItemManager>();
            Instantiate("ui/hud");
            GameObject::Create("Ending")->AddComponent<TestEnding>();
        });
        engine.LoadSceneNow(Config::MAIN_SCENE_ID);
        // One frame passes before the scene's objects are looked up.
        engine.RunFrames(1);
        ui = UIController::Find();
        ending = engine.scene().Find("Ending")->GetComponent<TestEnding>();
        panel = engine.scene().Find("HUD/GameOver");
    }

    void Tap(GameObject* o) { test::Tap(engine, o); }
    Animator* TitleAnimator() { return panel->Find("Title")->GetComponent<Animator>(); }

    Engine engine;
    UIController* ui = nullptr;
    TestEnding* ending = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(EndingTest, TheEndingIsRecordedBeforeThePanelShows) {
    UserProfile& profile = UserProfile::Instance();
    // Gives init something to clear; with an empty list the check below would pass without it.
    for (int i = 0; i < 10; ++i) profile.list_quick_status.push_back(profile.user_status);
    // Input is blocked beforehand, so the check below shows that init lifts the block.
    ui->InterceptInput(true);

    ending->init(Config::END_TYPE_C);
    EXPECT_EQ(ending->ending_type, Config::END_TYPE_C);
    EXPECT_TRUE(profile.list_quick_status.empty()) << "no quick load after an ending";
    EXPECT_FALSE(ui->IsMainIntercept());
    // Read from the store and not from the profile, since the record must be written before
    // anything is shown.
    EXPECT_EQ(KeyValueStore::Instance().GetInt("ending_achievement_3", 0), 1) << "stored at once";
    EXPECT_FALSE(panel->activeSelf()) << "nothing shown yet";

    ending->ShowEndType();
    engine.RunFrames(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->GetComponent<GameEndController>()->imgType.get()->sprite->name, "gameend/type_3");
    EXPECT_EQ(panel->Find("Title")->GetComponent<Image>()->sprite->name, "gameend/title_type");
    EXPECT_TRUE(TitleAnimator()->IsInState("Base Layer.type"));
}

TEST_F(EndingTest, GameOverShowsTheOverTitle) {
    ending->init(Config::END_TYPE_E);
    ending->ShowEndType();
    engine.RunFrames(1);
    EXPECT_TRUE(TitleAnimator()->IsInState("Base Layer.over"));
    EXPECT_EQ(panel->Find("Title")->GetComponent<Image>()->sprite->name, "gameend/title_over");
    // Game over has no seal, so the image must be left without a sprite.
    EXPECT_FALSE(panel->GetComponent<GameEndController>()->imgType.get()->sprite);
    EXPECT_TRUE(UserProfile::Instance().GetEndingAchievement(Config::END_TYPE_E));
}

TEST_F(EndingTest, ThePanelIgnoresTapsUntilItsAnimationEndsThenRestoresTheStoredGame) {
    UserProfile& profile = UserProfile::Instance();
    // Stores 8 steps and then plays on to 20, so the count tells whether the stored game was
    // restored.
    profile.user_status.step_count = 8;
    profile.save_status(0);
    profile.user_status.step_count = 20;

    ending->init(Config::END_TYPE_A);
    ending->ShowEndType();
    // Still inside the panel's animation: neither the screen nor the menu button behind it may
    // react.
    engine.RunSeconds(0.5);
    Tap(panel->Find("Screen"));
    Tap(engine.scene().Find("HUD/header/Menu"));
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), Config::MAIN_SCENE_ID);
    EXPECT_EQ(profile.user_status.step_count, 20);
    EXPECT_EQ(FindOpenWindow("menuinfo"), nullptr) << "the panel swallows taps while it appears";

    // About 1.7 seconds in all, after which the screen accepts taps.
    engine.RunSeconds(1.2);
    EXPECT_TRUE(panel->Find("Screen")->GetComponent<Image>()->raycastTarget);
    Tap(panel->Find("Screen"));
    // The status is already restored when the tap returns; the scene is checked one frame later.
    EXPECT_EQ(profile.user_status.step_count, 8) << "the stored current record";
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), Config::TITLE_SCENE_ID);
}

TEST_F(EndingTest, PanelRegistersWithTheHardwareButtonsWhileShown) {
    auto* ctl = panel->GetComponent<GameEndController>();
    EXPECT_FALSE(ctl->is_attached);
    ui->ShowGameOver(0);
    EXPECT_TRUE(ctl->is_attached);
    // Hiding the panel must detach it again, without any call to the controller.
    panel->SetActive(false);
    EXPECT_FALSE(ctl->is_attached);
}

// Game over ends on its title alone; an ending's form ends on THE END with that
// ending's seal under it. Either way the screen takes a tap only at the end.
TEST_F(EndingTest, EachFormOfThePanelEndsOnItsTitleAndOnlyAnEndingBringsItsSeal) {
    auto* ctl = panel->GetComponent<GameEndController>();
    Image* title = panel->Find("Title")->GetComponent<Image>();
    Image* screen = panel->Find("Screen")->GetComponent<Image>();
    // The game over form stands between endings, so it must drop the seal of the one before, and
    // the next ending must bring its own back.
    for (int type : {Config::END_TYPE_A, Config::END_TYPE_E, Config::END_TYPE_D, Config::END_TYPE_B, Config::END_TYPE_C}) {
        SCOPED_TRACE(type);
        // The panel is hidden so that showing it starts the animation anew. The tap flag is reset
        // by hand because the previous round left it on.
        panel->SetActive(false);
        screen->raycastTarget = false;
        ui->ShowGameOver(type);
        // Early in the animation the title is still fading in; two seconds later it must be
        // settled.
        engine.RunSeconds(0.2);
        EXPECT_LT(title->color.a, 1);
        EXPECT_FALSE(screen->raycastTarget);
        engine.RunSeconds(2);
        EXPECT_FLOAT_EQ(title->color.a, 1);
        EXPECT_EQ(title->sprite->name, type ? "gameend/title_type" : "gameend/title_over");
        // Type 0 is the game over form, where the seal stays fully transparent.
        EXPECT_FLOAT_EQ(ctl->imgType->color.a, type ? 1 : 0);
        if (type) {
            EXPECT_EQ(ctl->imgType->sprite->name, "gameend/type_" + std::to_string(type));
        }
        EXPECT_EQ(title->gameObject().localPosition().y, 50) << "settled";
        EXPECT_TRUE(screen->raycastTarget);
    }
}

}  // namespace
}  // namespace vemra
