#pragma once
// The tag of each item's localized name in the text document, by item id.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/config.h"

namespace vemra {

class ItemName {
public:
    static ItemName& Instance();
    static void ResetInstance();

    // Ids 0 and 29 are no items and have no tag. Keys of one kind share a name.
    std::array<std::string_view, Item::MAX_ITEM> item_tag = {
        "",
        "item_card_key",
        "item_detergent",
        "item_gasoline",
        "item_dental_forceps",
        "item_amalgam",
        "item_distorted_key",
        "item_battery",
        "item_ball",
        "item_scissors",
        "item_clean_tub",
        "item_clean_tub_with_blood",
        "item_data_disk",
        "item_copper",
        "item_agatsuma_key",
        "item_agatsuma_key",
        "item_agatsuma_key",
        "item_renaturation",
        "item_chain_cutter",
        "item_golden_key",
        "item_golden_key",
        "item_gold_crown",  // the gold filling
        "item_sunshade",
        "item_hammer",
        "item_golden_key",
        "item_inhalants",
        "item_inhalants",
        "item_bar",
        "item_match",
        "",
    };

    // The item's name in the current language; "" for an id without a tag.
    std::string GetName(int item_id) const;
    // The tag itself; empty for an id without one.
    std::string_view GetTag(int item_id) const;

private:
    static std::unique_ptr<ItemName>& instance();
};

}  // namespace vemra
