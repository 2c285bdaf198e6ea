#pragma once
// Language numbers (the device's numbering, also the stored language setting),
// the document's language codes and the store's country codes.
#include <string>
#include <string_view>

namespace vemra {

class Util {
public:
    // "ja" for 22 (Japanese), "en" for every other number.
    static std::string GetLanguageCode(int lang_id);
    // 22 on a Japanese device, else 10; logs the device language's name.
    static int GetValidLanguageID();
    // The store country of the device language: "cn", "fr", "de", "jp", "kr", "ru",
    // else "us".
    static std::string GetCountryCode();

    // English name of a language number, as the log shows it ("Unknown" outside the table).
    static std::string_view LanguageName(int lang_id);
};

}  // namespace vemra
