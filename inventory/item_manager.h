#pragma once
// The item pictures of the main scene: one per item id for the slots and the
// acquire dialog, and a few others (the blood-stained scissors).
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/singleton.h"
#include "engine/sprite.h"

namespace vemra {

class ItemManager : public Component, public SceneSingleton<ItemManager> {
    VEMRA_COMPONENT(ItemManager)
public:
    // Indexed by item id; entry 0 is the empty slot. Empty tables are filled at
    // wake from the prefixes ("item/thumb_00" ... "item/thumb_29", "item/misc_00"),
    // so a scene file lists pictures only where they differ from that rule.
    std::vector<SpriteRef> spItemThumb;
    std::vector<SpriteRef> spMiscThumb;
    std::string thumb_prefix = "item/thumb_";
    std::string misc_prefix = "item/misc_";
    int misc_count = 1;

    // The scissors turn blood-stained once Akutsu is dead; ids outside the table
    // give the empty-slot picture.
    SpriteRef GetItemThumb(int item_id) const;
    // nullptr outside the table.
    SpriteRef GetMiscThumb(int misc_id) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Sprite names made from a prefix and a two-digit index ("item/thumb_07").
std::string NumberedSpriteName(const std::string& prefix, int index);

}  // namespace vemra
