/*
 * Fills two picture tables at wake and answers lookups by index. Awake registers the instance and
 * builds whichever table is still empty; OnDestroy withdraws the instance. GetItemThumb reads the
 * user status when asked for the scissors, so that answer can change while the tables stay as they
 * are.
 */
#include "inventory/item_manager.h"

#include <cstdio>

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/sprite_library.h"

namespace vemra {

VEMRA_REGISTER(ItemManager) {
    t.field("spItemThumb", &ItemManager::spItemThumb);
    t.field("spMiscThumb", &ItemManager::spMiscThumb);
    t.field("thumb_prefix", &ItemManager::thumb_prefix);
    t.field("misc_prefix", &ItemManager::misc_prefix);
    t.field("misc_count", &ItemManager::misc_count);
}

// Pads to two digits: 7 gives "07", while 123 stays "123".
std::string NumberedSpriteName(const std::string& prefix, int index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", index);
    return prefix + digits;
}

namespace {

void FillTable(std::vector<SpriteRef>& table, const std::string& prefix, int count) {
    // A table with even one entry is kept whole and not topped up to count.
    if (!table.empty()) return;
    table.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string name = NumberedSpriteName(prefix, i);
        // Id 29 is no item and may have no picture; that is not worth a log line.
        if (SpriteLibrary::Has(name)) table[static_cast<size_t>(i)] = SpriteLibrary::Get(name);
    }
}

}  // namespace

void ItemManager::Awake() {
    RegisterInstance(this);
    FillTable(spItemThumb, thumb_prefix, Item::MAX_ITEM);
    FillTable(spMiscThumb, misc_prefix, misc_count);
}

void ItemManager::OnDestroy() {
    ClearInstance(this);
}

SpriteRef ItemManager::GetItemThumb(int item_id) const {
    // Without the misc picture the lookup falls through to the ordinary scissors entry.
    if (item_id == Item::SCISSORS &&
        UserProfile::Instance().GetUserStatus().girl_dead[Girl::AKUTSU])
        if (auto alt = GetMiscThumb(Item::ALT_SCISSORS_WITH_BLOOD)) return alt;
    // An id of -1, say, reads entry 0; an empty table gives nullptr.
    if (item_id < 0 || item_id >= static_cast<int>(spItemThumb.size())) item_id = 0;
    return spItemThumb.empty() ? nullptr : spItemThumb[static_cast<size_t>(item_id)];
}

SpriteRef ItemManager::GetMiscThumb(int misc_id) const {
    if (misc_id < 0 || misc_id >= static_cast<int>(spMiscThumb.size())) return nullptr;
    return spMiscThumb[static_cast<size_t>(misc_id)];
}

}  // namespace vemra
