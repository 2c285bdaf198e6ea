#pragma once
// The HUD template of the main scene with the inventory, the item pictures and
// the sound manager beside it, on a headless engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/user_profile.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite_library.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "inventory/inventory_controller.h"
#include "inventory/item_manager.h"
#include "sound/audio_manager.h"
#include "tests/support/tap.h"
#include "text/system_lang.h"
#include "ui/dialogs.h"
#include "ui/girl_heart.h"
#include "ui/ui_controller.h"

namespace vemra::test {

class HudFixture : public ::testing::Test {
protected:
    HudFixture() {
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        SystemLang::ResetInstance();
        SystemLang::Instance().LoadText();
        Debug::SetEcho(false);
        audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        GameObject* inv = GameObject::Create("Inventory");
        inventory = inv->AddComponent<InventoryController>();
        inv->AddComponent<ItemManager>();
        hud = Instantiate("ui/hud");
        ui = hud->GetComponent<UIController>();
        engine.RunFrames(1);
    }

    UserStatus& Record() { return UserProfile::Instance().user_status; }

    // A press and release on the object through the input system.
    void Tap(GameObject* o) { test::Tap(engine, o); }
    void Tap(const std::string& path_in_hud) { Tap(hud->Find(path_in_hud)); }

    // Effect clips started since the last call (their names, "se_007").
    std::vector<std::string> TakeSounds() {
        engine.RunFrames(1);
        std::vector<std::string> out;
        NullAudioOutput* o = engine.audio().nullOutput();
        if (!o) return out;
        for (const auto& v : o->voices())
            if (v.id > last_voice_ && v.clip.rfind("se_", 0) == 0) out.push_back(v.clip);
        for (const auto& v : o->voices()) last_voice_ = std::max<uint64_t>(last_voice_, v.id);
        return out;
    }

    // Fills the quick-save ring with n copies of the record.
    void FillQuickSaves(int n) {
        auto& p = UserProfile::Instance();
        p.list_quick_status.clear();
        for (int i = 0; i < n; ++i) p.list_quick_status.push_back(p.user_status);
    }

    std::vector<std::string> OpenTags() {
        std::vector<std::string> tags;
        SceneManager::activeScene().Visit([&](GameObject& o) {
            for (std::string_view t : UIController::kWindowTags)
                if (o.tag() == t && o.activeInHierarchy() && !o.isDestroyPending()) tags.push_back(o.tag());
        });
        return tags;
    }

    Engine engine;
    AudioManager* audio = nullptr;
    InventoryController* inventory = nullptr;
    GameObject* hud = nullptr;
    UIController* ui = nullptr;
    uint64_t last_voice_ = 0;
};

}  // namespace vemra::test
