#pragma once
// Handing things to the desktop: links to the system browser, and a stand-in for
// the phone's share sheet.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vemra {

class Platform {
public:
    // Opens a link in the system browser. Only "https://" and "itms-apps://" links
    // are accepted, schemes in lower case as the game writes them, and only printable
    // ASCII without spaces; anything else is logged and refused (false). The browser
    // is started without a shell, and only when the desktop is enabled.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableURL(std::string_view url);
    // The last link OpenURL accepted; empty when none.
    static const std::string& lastOpenedURL();

    // Off by default, so tests and headless runs never start a browser; windowed
    // play turns it on.
    static void SetDesktopEnabled(bool enabled);
    static bool desktopEnabled();

    static void Reset();  // tests
};

class Share {
public:
    struct Sheet {
        std::string subject;
        std::string text;
        std::string link;
        std::string image;  // a picture's path, or empty
    };

    // Records the sheet and, when a clipboard is installed, copies ClipboardText to it.
    // False when nothing took the sheet (no clipboard), so the game can say so.
    static bool Open(std::string_view subject, std::string_view text, std::string_view link,
                     std::string_view image = {});
    static const std::optional<Sheet>& last();

    // What a desktop share puts on the clipboard: the text, a line feed and the
    // link (just the one that is there when the other is empty).
    static std::string ClipboardText(std::string_view text, std::string_view link);

    // The window backend installs one; headless there is none.
    static void SetClipboardSink(std::function<void(const std::string&)> sink);

    static void Reset();  // tests; also removes the sink
};

}  // namespace vemra
