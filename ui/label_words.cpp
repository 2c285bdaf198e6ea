/*
 * Resolves a label key by trying the text sections in order: the first hit wins, so a key found in
 * both Menu and Item takes the Menu words. The language is read afresh on each call.
 */
#include "ui/label_words.h"

#include "core/user_profile.h"
#include "text/system_lang.h"

namespace vemra {

std::string LabelWords(std::string_view key) {
    const std::string lang = UserProfile::Instance().GetLanguageCode();
    const SystemLang& text = SystemLang::Instance();
    for (auto section : {SystemLang::Section::Menu, SystemLang::Section::Item,
                         SystemLang::Section::Character, SystemLang::Section::Notice})
        if (auto found = text.FindText(section, key, lang)) return *found;
    return std::string(key);
}

LabelResolver GameLabelResolver() { return [](std::string_view key) { return LabelWords(key); }; }

}  // namespace vemra
