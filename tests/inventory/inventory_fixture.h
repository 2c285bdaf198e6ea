#pragma once
// A main scene cut down to what the inventory touches: the four HUD slots (toggles
// in a group, each with its "Thumb"), the inventory and the item pictures, and a
// HUD stand-in that records what the items ask of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/user_profile.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "inventory/inventory_controller.h"
#include "inventory/item_hud.h"
#include "inventory/item_manager.h"

namespace vemra::test {

struct HudCall {
    std::string what;  // "info" or "full"
    GameObject* target = nullptr;
    int item_id = 0;
    std::string message;
};

class RecordingHud : public Component, public ItemHud {
public:
    std::vector<HudCall> calls;
    void ShowItemInfoDialog(GameObject* target, int item_id) override {
        calls.push_back({"info", target, item_id, ""});
    }
    void ShowItemFullDialog(const std::string& message) override {
        calls.push_back({"full", nullptr, 0, message});
    }
};

inline Json SlotNode(int k) {
    return Json::parse(R"({"name": "slot_)" + std::to_string(k) + R"(", "tag": "itemslot_)" +
                       std::to_string(k) + R"(", "pos": [)" + std::to_string(-60 + 40 * (k - 1)) +
                       R"(, 0], "rect": [36, 36], "image": null,
        "components": {"Toggle": {"group": "."}},
        "children": [{"name": "Thumb", "rect": [32, 32], "image": "item/thumb_00", "animator": "item_thumb"}]})");
}

class InventoryFixture : public ::testing::Test {
protected:
    InventoryFixture() {
        UserProfile::ResetInstance();
        Json hud_root = Json::parse(R"({"name": "HUD", "tag": "ui", "rect": [180, 320],
            "components": {"Canvas": {}, "ToggleGroup": {"allowSwitchOff": true}}})");
        hud_root["children"] = Json::array();
        for (int k = 1; k <= 4; ++k) hud_root["children"].push_back(SlotNode(k));
        hud = Instantiate(*Templates::FromJson(hud_root, "inventory_fixture_hud"));
        recorder = hud->AddComponent<RecordingHud>();
        for (int k = 1; k <= 4; ++k) {
            Toggle* t = SlotToggle(k);
            // What the HUD's SelectItemSlot_k handlers do.
            t->onValueChanged.push_back([this, k](bool on) {
                order.push_back((on ? "on " : "off ") + std::to_string(k));
                InventoryController::Instance()->SelectItem(k - 1, on);
            });
        }
        GameObject* o = GameObject::Create("Inventory");
        inventory = o->AddComponent<InventoryController>();
        items = o->AddComponent<ItemManager>();
        engine.RunFrames(1);
    }
    ~InventoryFixture() override { UserProfile::ResetInstance(); }

    UserStatus& status() { return UserProfile::Instance().GetUserStatus(); }
    GameObject* Slot(int k) const { return hud->Find("slot_" + std::to_string(k)); }
    Toggle* SlotToggle(int k) const { return Slot(k)->GetComponent<Toggle>(); }
    GameObject* Thumb(int k) const { return Slot(k)->Find("Thumb"); }
    SpriteRef ThumbSprite(int k) const { return Thumb(k)->GetComponent<Image>()->sprite; }
    std::string ThumbName(int k) const {
        SpriteRef s = ThumbSprite(k);
        return s ? s->name : "";
    }
    void SetSlots(std::array<int, 4> ids) {
        inventory->AllDeleteItems();
        for (int id : ids)
            if (id) inventory->Acquire(id);
        // Acquire closes gaps; put them back where the case wants them.
        inventory->slot_item = ids;
    }

    Engine engine;
    GameObject* hud = nullptr;
    RecordingHud* recorder = nullptr;
    InventoryController* inventory = nullptr;
    ItemManager* items = nullptr;
    std::vector<std::string> order;  // slot toggle changes as they arrived
};

}  // namespace vemra::test
