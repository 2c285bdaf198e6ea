/*
 * Maps the device language, read afresh from Application on each call, to the narrower sets of
 * values used elsewhere. GetValidLanguageID reduces it to the Japanese or English number, and
 * GetLanguageCode turns such a number into a two-letter code. GetCountryCode works from the device
 * language directly and tells more languages apart.
 */
#include "text/util.h"

#include <string>

#include "engine/application.h"
#include "engine/log.h"

namespace vemra {

namespace {

constexpr int Id(SystemLanguage lang) { return static_cast<int>(lang); }

// Indexed by SystemLanguage.
constexpr std::string_view kLanguageNames[] = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech",
    "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek",
    "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian",
    "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian",
    "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese",
    "ChineseSimplified", "ChineseTraditional", "Unknown",
};
// Unknown must stay the last enumerator: the table then holds 42 + 1 = 43 names. This catches a
// missing or extra name, but not two names in swapped places.
static_assert(std::size(kLanguageNames) == Id(SystemLanguage::Unknown) + 1);

}  // namespace

std::string Util::GetLanguageCode(int lang_id) {
    return lang_id == Id(SystemLanguage::Japanese) ? "ja" : "en";
}

int Util::GetValidLanguageID() {
    SystemLanguage lang = Application::systemLanguage();
    Debug::Log(LanguageName(Id(lang)));
    return lang == SystemLanguage::Japanese ? Id(SystemLanguage::Japanese)
                                            : Id(SystemLanguage::English);
}

std::string Util::GetCountryCode() {
    switch (Application::systemLanguage()) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional: return "cn";
        case SystemLanguage::French: return "fr";
        case SystemLanguage::German: return "de";
        case SystemLanguage::Japanese: return "jp";
        case SystemLanguage::Korean: return "kr";
        case SystemLanguage::Russian: return "ru";
        default: return "us";
    }
}

std::string_view Util::LanguageName(int lang_id) {
    // Both ends are checked before indexing, so -1 and 43 give "Unknown" without touching the
    // table; 42 reaches its last entry.
    if (lang_id < 0 || lang_id >= static_cast<int>(std::size(kLanguageNames))) return "Unknown";
    return kLanguageNames[lang_id];
}

}  // namespace vemra
