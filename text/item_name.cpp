/*
 * Turns an item id into its tag, and the tag into text in the user's current language, through one
 * instance made at first use.
 */
#include "text/item_name.h"

#include "core/user_profile.h"
#include "text/system_lang.h"

namespace vemra {

std::unique_ptr<ItemName>& ItemName::instance() {
    static std::unique_ptr<ItemName> names;
    return names;
}

ItemName& ItemName::Instance() {
    auto& names = instance();
    if (!names) names = std::make_unique<ItemName>();
    return *names;
}

void ItemName::ResetInstance() { instance().reset(); }

std::string_view ItemName::GetTag(int item_id) const {
    if (item_id < 0 || item_id >= Item::MAX_ITEM) return {};
    return item_tag[item_id];
}

std::string ItemName::GetName(int item_id) const {
    std::string_view tag = GetTag(item_id);
    // Ids 0, 29 and those out of range end here, without a search of the document.
    if (tag.empty()) return {};
    return SystemLang::Instance().GetItemText(tag, UserProfile::Instance().GetLanguageCode());
}

}  // namespace vemra
