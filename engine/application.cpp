/*
 * Works out the device language. An override set by the program wins; otherwise the locale
 * environment variables are tried in order and the first usable one goes through
 * LanguageFromLocale. The override sits in one function-local static shared by its setter, its
 * clearer and systemLanguage. The result is not cached, so a changed override or variable shows at
 * the next call.
 */
#include "engine/application.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

namespace vemra {

namespace {
// Empty means no override. The static is built on first use, so it is ready even for a call made
// during static initialisation elsewhere.
std::optional<SystemLanguage>& override_language() {
    static std::optional<SystemLanguage> lang;
    return lang;
}
}  // namespace

void Application::OverrideSystemLanguage(SystemLanguage lang) { override_language() = lang; }
void Application::ClearSystemLanguageOverride() { override_language().reset(); }

SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
    std::string code;
    // Keeps the part before the first separator, in lower case: "pt_BR.UTF-8" gives "pt". The cast
    // to unsigned char matters because tolower is undefined for negative char values.
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    struct Entry { const char* code; SystemLanguage lang; };
    static constexpr Entry kTable[] = {
        {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic},
        {"eu", SystemLanguage::Basque}, {"be", SystemLanguage::Belarusian},
        {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech}, {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch}, {"en", SystemLanguage::English},
        {"et", SystemLanguage::Estonian}, {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish}, {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German}, {"el", SystemLanguage::Greek},
        {"he", SystemLanguage::Hebrew}, {"hu", SystemLanguage::Hungarian},
        {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian}, {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean}, {"lv", SystemLanguage::Latvian},
        {"lt", SystemLanguage::Lithuanian}, {"nb", SystemLanguage::Norwegian},
        {"no", SystemLanguage::Norwegian}, {"pl", SystemLanguage::Polish},
        {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
        {"ru", SystemLanguage::Russian}, {"sh", SystemLanguage::SerboCroatian},
        {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
        {"sk", SystemLanguage::Slovak}, {"sl", SystemLanguage::Slovenian},
        {"es", SystemLanguage::Spanish}, {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai}, {"tr", SystemLanguage::Turkish},
        {"uk", SystemLanguage::Ukrainian}, {"vi", SystemLanguage::Vietnamese},
    };
    // The language code alone cannot tell the two scripts apart, so the whole locale is searched:
    // "zh_TW.UTF-8" contains "_tw" and gives Traditional, while "zh_CN" or a bare "zh" gives
    // Simplified.
    if (code == "zh") {
        std::string rest(locale);
        for (auto& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool traditional = rest.find("_tw") != std::string::npos ||
                           rest.find("_hk") != std::string::npos ||
                           rest.find("hant") != std::string::npos;
        return traditional ? SystemLanguage::ChineseTraditional
                           : SystemLanguage::ChineseSimplified;
    }
    for (const auto& e : kTable)
        if (code == e.code) return e.lang;
    return SystemLanguage::Unknown;
}

SystemLanguage Application::systemLanguage() {
    if (override_language()) return *override_language();
    // The first variable that is set, not empty and not "C" or "POSIX" decides. If the table lacks
    // its language the answer is Unknown; later variables are not tried.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX")
            return LanguageFromLocale(v);
    }
    return SystemLanguage::English;
}

}  // namespace vemra
