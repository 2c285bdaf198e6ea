#pragma once
// The four-slot inventory: which item sits in which slot, which slot is selected,
// each item's status in the game-state record, the slot pictures on the HUD and
// the little effects of an item leaving a slot.
//
// The HUD's side of the seam: four slot objects tagged "itemslot_1" ...
// "itemslot_4", each with a child "Thumb" carrying an Image and an Animator with
// the triggers "on" and "scatter" (data/animators/item_thumb.json). The slots are
// found by tag when drawn, so the HUD may be built before or after the inventory.
// The slot toggles call SelectItem through the HUD's SelectItemSlot_k handlers.
#include <array>
#include <string>

#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/singleton.h"
#include "engine/sprite.h"

namespace vemra {

class Image;

class InventoryController : public Component, public SceneSingleton<InventoryController> {
    VEMRA_COMPONENT(InventoryController)
public:
    static constexpr int MAX_SLOT_COUNT = 4;
    static constexpr int SLOT_COUNT = MAX_SLOT_COUNT;
    // Effect types of DropItemEffect (the status that was given, except these).
    static constexpr int EFFECT_SCATTER = 2;
    static constexpr int EFFECT_NONE = 9;
    static constexpr float FADE_TIME = 0.25f;
    static constexpr float FRAGMENT_LIFETIME = 1.0f;

    std::array<int, MAX_SLOT_COUNT> slot_item{};
    int selected_slot_id = -1;

    // Lowest empty slot, or -1 when all are full.
    int GetEmptySlot() const;
    // Into the lowest empty slot, unselected; nothing when full, already held, or
    // not an item id.
    void Acquire(int item_id);
    bool IsSlotIn(int item_id) const;
    // The selected slot's item leaves with the given status (2 used up, 0 put
    // down); the selection stays on the now empty slot.
    void Discard(int item_status);
    void Store() { Discard(0); }
    // The slot holding item_id empties with the fade, whatever the status.
    bool DropItem(int item_id, int item_status);
    // Every held item used up, with the scatter.
    void DiscardAll();
    // Empties the slots without touching statuses or playing anything.
    void AllDeleteItems();

    void SelectItem(int slot_id, bool enable);
    int GetSelectItemID() const;
    int GetSelectSlotID() const { return selected_slot_id; }
    const std::array<int, MAX_SLOT_COUNT>& GetSlotItem() const { return slot_item; }

    // The leave effect on a slot's "Thumb": 9 nothing, 2 the four-piece scatter,
    // anything else the fade.
    void DropItemEffect(int effect_type, int item_id, GameObject* tranParent);

    // The "Thumb" of slot 0..3 on the HUD, or nullptr when the HUD has none.
    static GameObject* FindSlotThumb(int slot_id);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowThumb(int slot_id, int item_id);
    void LeaveSlot(int slot_id, int item_status, int effect_type);
    void Scatter(int item_id, GameObject& parent);
    void Fade(int item_id, GameObject& parent);
    Routine FadeOut(Handle<Image> image);
};

// A piece of a picture for the scatter: its pixels when the picture has them,
// else a plain piece of the placeholder's colour. x, y, w, h in pixels, y upwards.
SpriteRef CutSprite(const SpriteRef& source, int x, int y, int w, int h, const std::string& suffix);

}  // namespace vemra
