#pragma once
// Process-wide application settings and requests: quit, frame rate, vertical sync,
// the start-up splash, the device language, opening links.
#include <string>
#include <string_view>

namespace vemra {

// Device languages, numbered as the stored language setting numbers them.
enum class SystemLanguage : int {
    Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5,
    Chinese = 6, Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12,
    Finnish = 13, French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18,
    Icelandic = 19, Indonesian = 20, Italian = 21, Japanese = 22, Korean = 23, Latvian = 24,
    Lithuanian = 25, Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29, Russian = 30,
    SerboCroatian = 31, Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36,
    Turkish = 37, Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40,
    ChineseTraditional = 41, Unknown = 42,
};

class Application {
public:
    // The device language, from LC_ALL / LC_MESSAGES / LANG (or the override).
    static SystemLanguage systemLanguage();
    static void OverrideSystemLanguage(SystemLanguage lang);  // tests, --lang
    static void ClearSystemLanguageOverride();
    // Maps a locale name such as "ja_JP.UTF-8" to a language.
    static SystemLanguage LanguageFromLocale(std::string_view locale);

    static void Quit() { quit_requested_ = true; }
    static bool quitRequested() { return quit_requested_; }
    static void ResetQuit() { quit_requested_ = false; }

    static int targetFrameRate() { return target_frame_rate_; }
    static void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }
    static int vSyncCount() { return vsync_count_; }
    static void SetVSyncCount(int n) { vsync_count_ = n; }

    // True once the start-up splash has finished; true at once when there is none.
    static bool isSplashFinished() { return splash_finished_; }
    static void SetSplashFinished(bool finished) { splash_finished_ = finished; }

private:
    static inline bool quit_requested_ = false;
    static inline int target_frame_rate_ = -1;
    static inline int vsync_count_ = 1;
    static inline bool splash_finished_ = true;
};

}  // namespace vemra
