#pragma once
// A main scene for the step engine and the stage changer without the layers
// above core: the game controller, the stage registry on the test stages, and a
// HUD stand-in that records what it is told.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/game_hud.h"
#include "core/prefab_manager.h"
#include "core/shaft_stage_id.h"
#include "core/user_profile.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite_library.h"
#include "engine/store.h"
#include "tests/support/tap.h"

namespace vemra {

class RecordingHud : public Component, public GameHud {
public:
    std::vector<int> steps_shown;
    std::vector<int> hearts_refreshed;
    std::vector<bool> quick_load_ready;  // the ring's readiness at each EnableQuickLoadButton(true)
    std::vector<bool> stage_gone_at_step;  // no stage object while the step ran
    std::function<void()> quit_ok;
    int quit_dialogs = 0;
    bool intercepting = false;

    void UpdateStep(int n) override {
        steps_shown.push_back(n);
        stage_gone_at_step.push_back(GameController::FindStageObject() == nullptr);
    }
    void EnableQuickLoadButton(bool enable) override {
        if (enable) quick_load_ready.push_back(UserProfile::Instance().IsReadyQuickLoad());
    }
    void UpdateGirlLife(int girl) override { hearts_refreshed.push_back(girl); }
    void ShowQuitInfoDialog(std::function<void()> ok, std::function<void()>) override {
        ++quit_dialogs;
        quit_ok = std::move(ok);
        GameObject::Create("exitinfo", &gameObject())->SetTag("exitinfo");
    }
    void InterceptInput(bool on) override { intercepting = on; }
};

class StageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        ShaftStageID::ResetInstance();
        Application::ResetQuit();
        Debug::SetEcho(false);
        Debug::Clear();
        PrefabManager::SetStageFolder(std::string(VEMRA_TEST_FIXTURES) + "/stages");
        GameController::SetDeathVoiceHook([this](int girl) { voices.push_back(girl); });
    }
    void TearDown() override {
        GameController::SetDeathVoiceHook(nullptr);
        PrefabManager::SetStageFolder({});
        UserProfile::ResetInstance();
        Application::ResetQuit();
    }

    // The scene's singletons; the controller starts (and shows the first stage)
    // with the next frame.
    void BuildMainScene() {
        GameObject* ui = GameObject::Create("HUD");
        ui->SetTag("ui");
        hud = ui->AddComponent<RecordingHud>();
        GameObject::Create("PrefabManager")->AddComponent<PrefabManager>();
        GameObject* gco = GameObject::Create("GameController");
        gc = gco->AddComponent<GameController>();
        gc->spFade = SpriteLibrary::Get("fade");
    }
    void StartMainScene() {
        BuildMainScene();
        engine.RunFrames(1);
    }

    UserStatus& status() { return UserProfile::Instance().user_status; }
    GameObject* stage() const { return GameController::FindStageObject(); }

    // Frames until the faded change is over (at most limit), or -1.
    int FramesUntilTransitionEnds(int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            engine.RunFrames(1);
            if (!gc->is_scene_transition()) return i;
        }
        return -1;
    }

    void Tap(GameObject& o) { test::Tap(engine, &o); }

    Engine engine;
    RecordingHud* hud = nullptr;
    GameController* gc = nullptr;
    std::vector<int> voices;
};

}  // namespace vemra
