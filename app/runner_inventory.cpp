// Runner commands and the dump section of the inventory.
#include <string>
#include <vector>

#include "app/runner.h"
#include "core/config.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "inventory/inventory_controller.h"
#include "text/item_name.h"

namespace vemra {

namespace {

bool ParseWholeNumber(const std::string& s, int& out) {
    if (s.empty() || s.size() > 4) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoi(s);
    return true;
}

// An item id from its number or its tag ("item_bar"). Keys of one kind share a
// tag; the first of them not already held is meant.
int ParseItem(const std::string& word, const InventoryController& inventory) {
    int id = 0;
    if (ParseWholeNumber(word, id)) return id > 0 && id < Item::MAX_ITEM ? id : 0;
    int first = 0;
    for (int i = 1; i < Item::MAX_ITEM; ++i)
        if (ItemName::Instance().GetTag(i) == word) {
            if (!first) first = i;
            if (!inventory.IsSlotIn(i)) return i;
        }
    return first;
}

int CmdGive(Runner& r, const Runner::Args& a) {
    if (a.size() != 1) return r.Fail(kRunScriptError, "give needs an item id or tag");
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return r.Fail(kRunScriptError, "give needs the main scene (new or continue)");
    int id = ParseItem(a[0], *inventory);
    if (id == 0) return r.Fail(kRunScriptError, "no item '" + a[0] + "'");
    if (!inventory->IsSlotIn(id) && inventory->GetEmptySlot() < 0)
        return r.Fail(kRunScriptError, "give: all four slots are full");
    inventory->Acquire(id);
    r.AdvanceFrames(1);
    return kRunOk;
}

Toggle* SlotToggle(int k) {
    GameObject* slot = SceneManager::activeScene().FindWithTag("itemslot_" + std::to_string(k));
    return slot ? slot->GetComponent<Toggle>() : nullptr;
}

// Through the slot toggles, as a player's tap would go: the switch from one slot to
// another turns the old one off first.
int CmdSelect(Runner& r, const Runner::Args& a) {
    int k = -1;
    if (a.size() != 1 || !ParseWholeNumber(a[0], k) || k > InventoryController::MAX_SLOT_COUNT)
        return r.Fail(kRunScriptError, "select needs a slot 1 to 4, or 0 for none");
    if (!InventoryController::Instance())
        return r.Fail(kRunScriptError, "select needs the main scene (new or continue)");
    if (k == 0) {
        for (int i = 1; i <= InventoryController::MAX_SLOT_COUNT; ++i)
            if (Toggle* t = SlotToggle(i); t && t->isOn()) t->SetIsOn(false);
    } else {
        Toggle* t = SlotToggle(k);
        if (!t) return r.Fail(kRunScriptError, "no slot toggle tagged itemslot_" + a[0]);
        // A locked header ignores the tap, as it would a finger.
        if (t->IsInteractable()) t->SetIsOn(true);
    }
    r.AdvanceFrames(1);
    return kRunOk;
}

Json DumpInventory(Runner&) {
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return nullptr;
    Json j;
    j["slots"] = inventory->GetSlotItem();
    j["selected"] = inventory->GetSelectItemID();
    j["selected_slot"] = inventory->GetSelectSlotID() + 1;  // 1 to 4, 0 for none
    return j;
}

[[maybe_unused]] const bool kRegistered = [] {
    Runner::AddCommand(
        "give", CmdGive,
        "give ITEM   (debug: item id 1-28 or tag such as item_bar into the inventory)");
    Runner::AddCommand("select", CmdSelect, "select K   (slot 1-4 through its toggle; 0 lets go)");
    Runner::AddDumpSection("inventory", DumpInventory);
    return true;
}();

}  // namespace

}  // namespace vemra
