/*
 * Sets up a fresh game in memory for each test and moves it on frame by frame. SetUp resets the
 * profile and the other singletons, builds the scene's objects and keeps pointers to the
 * components the helpers work on. Paths are looked up under the current stage at each call, so the
 * helpers follow a stage change. Enter, Wait and Press run frames themselves; Hold runs none.
 */
#pragma once
// A main scene for room tests, on the game's own templates: the HUD, the
// inventory, the sound manager, the stage table and the game controller, with
// helpers to enter a room, tap its objects, hold items and answer windows. Each
// floor's tests derive their fixture from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config.h"
#include "core/game_controller.h"
#include "core/prefab_manager.h"
#include "core/shaft_stage_id.h"
#include "core/user_profile.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sprite_library.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "inventory/inventory_controller.h"
#include "inventory/item_manager.h"
#include "sound/audio_manager.h"
#include "sound/audio_single.h"
#include "stages/framework/arrow_controller.h"
#include "text/system_lang.h"
#include "tests/support/tap.h"
#include "ui/ui_controller.h"

namespace vemra {

class RoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        ShaftStageID::ResetInstance();
        SystemLang::ResetInstance();
        SystemLang::Instance().LoadText();
        Debug::SetEcho(false);
        PrefabManager::SetStageFolder({});
        GameController::SetDeathVoiceHook([this](int girl) { voices.push_back(girl); });
        audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        GameObject* inv = GameObject::Create("Inventory");
        inventory = inv->AddComponent<InventoryController>();
        inv->AddComponent<ItemManager>();
        ui = Instantiate("ui/hud")->GetComponent<UIController>();
        GameObject::Create("PrefabManager")->AddComponent<PrefabManager>();
        gc = GameObject::Create("GameController")->AddComponent<GameController>();
        // The controller is added by hand here, not read from a template, so its fade sprite has
        // to be set in code.
        gc->spFade = SpriteLibrary::Get("fade");
        // Past the first step, so a new game's first-entry windows stay away unless a
        // test wants them.
        status().step_count = 1;
        engine.RunFrames(1);
    }
    void TearDown() override {
        // The hook captured this fixture; left in place, a death in a later test would call into a
        // destroyed object.
        GameController::SetDeathVoiceHook(nullptr);
        UserProfile::ResetInstance();
    }

    // Fetched anew at each call because tests reset the profile midway; don't keep the reference
    // across a reset.
    UserStatus& status() { return UserProfile::Instance().user_status; }
    GameObject* stage() const { return GameController::FindStageObject(); }
    GameObject* Obj(std::string_view path) const {
        GameObject* s = stage();
        return s ? s->Find(path) : nullptr;
    }
    // A path that finds nothing also counts as not shown.
    bool Shown(std::string_view path) const {
        GameObject* o = Obj(path);
        return o && o->activeInHierarchy();
    }
    template <class T>
    T* Comp(std::string_view path) const {
        GameObject* o = Obj(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    void Enter(int id) {
        gc->ChangeStageImmediately(id);
        // This frame already counts as play, so a script timed after Enter measures 1/60 s short
        // of its full length.
        engine.RunFrames(1);
        ASSERT_TRUE(stage());
    }
    // Through the input system, so whatever covers the object takes it.
    void Tap(std::string_view path) {
        SCOPED_TRACE(path);
        test::Tap(engine, Obj(path));
    }
    // The added half rounds to the nearest frame: 3.05 s is 183 frames even if the float product
    // falls just below 183.
    void Wait(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }
    void Hold(int item_id) {
        inventory->Acquire(item_id);
        // The slot is searched for because Acquire is not asked where it put the item; if no slot
        // has it, nothing is selected.
        for (int slot = 0; slot < InventoryController::SLOT_COUNT; ++slot)
            if (inventory->GetSlotItem()[static_cast<std::size_t>(slot)] == item_id) inventory->SelectItem(slot, true);
    }
    bool Holds(int item_id) const { return inventory->IsSlotIn(item_id); }
    // The open window tagged tag (the dialogs are all "iteminfo").
    GameObject* Window(std::string_view name) const {
        // The tag is shared, so the name tells the dialogs apart; another dialog being open gives
        // null.
        GameObject* w = FindOpenWindow("iteminfo");
        return w && w->name() == name ? w : nullptr;
    }
    void Press(GameObject* window, std::string_view method) {
        ASSERT_TRUE(window);
        GameObject* button = nullptr;
        window->Visit([&](GameObject& o) {
            // The visit runs on after a match, so the check on button keeps the first.
            if (auto* t = o.GetComponent<TapHandler>(); t && t->method == method && !button) button = &o;
        });
        ASSERT_TRUE(button) << method;
        // Called straight on the target, so unlike Tap it is not stopped by whatever covers the
        // button.
        CallMethod(*button->GetComponent<TapHandler>()->target.get(), method);
        engine.RunFrames(2);
    }
    int EffectsStarted(const std::string& clip) {
        int n = 0;
        // Without a null output the count is 0, the same as for silence.
        if (NullAudioOutput* out = engine.audio().nullOutput())
            for (const auto& v : out->voices()) n += v.clip == clip ? 1 : 0;
        return n;
    }
    long Started() {
        NullAudioOutput* out = engine.audio().nullOutput();
        return out ? out->startedCount() : 0;
    }
    // The name carries its layer, as in "Base Layer.walk"; it is empty when the object or its
    // animator is missing.
    std::string TriggerState(std::string_view path) const {
        auto* anim = Comp<Animator>(path);
        return anim ? std::string(anim->GetCurrentStateName()) : "";
    }

    // Declared first, so it is destroyed after the other members.
    Engine engine;
    AudioManager* audio = nullptr;
    InventoryController* inventory = nullptr;
    UIController* ui = nullptr;
    GameController* gc = nullptr;
    // Filled by the death voice hook, one girl number per call, in call order.
    std::vector<int> voices;
};

}  // namespace vemra
