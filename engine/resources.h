#pragma once
// Loading from the data folder. Paths are relative to the data root and may not
// leave it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vemra {

class Resources {
public:
    // The whole file at <data root>/<path>, e.g. LoadText("text/system.xml");
    // nullopt (and a log line) when it is missing or the path is refused.
    static std::optional<std::string> LoadText(std::string_view path);

    // The file a data path names. Refused, with a log line: empty paths, absolute
    // paths and any ".." part. The check is on the words of the path; links inside
    // the data folder are trusted.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);

    // The data root of engine/paths.h: SetDataRoot's (--data), else $VEMRA_DATA,
    // else the build's data folder.
    static std::filesystem::path DataRoot();
    static void SetDataRoot(const std::filesystem::path& root);  // empty: no override
};

}  // namespace vemra
