/*
 * Reads text files named by paths relative to the data root. LoadText has Resolve vet the path and
 * join it to the root, then reads the file; a failure at either step is logged and gives nullopt.
 */
#include "engine/resources.h"

#include "engine/log.h"
#include "engine/paths.h"
#include "engine/read_file.h"

namespace vemra {

namespace {

// A refused path may carry anything; keep the log to one readable line.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

}  // namespace

std::filesystem::path Resources::DataRoot() { return vemra::DataRoot(); }
void Resources::SetDataRoot(const std::filesystem::path& root) { vemra::SetDataRoot(root); }

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path) {
    std::filesystem::path relative(path);
    // An empty path, an embedded null or a root of its own is refused, since joining a rooted path
    // could discard DataRoot().
    bool refused = path.empty() || path.find('\0') != std::string_view::npos ||
                   relative.has_root_path();
    // Whole parts are compared, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : relative) refused = refused || part == "..";
    if (refused) {
        Debug::Log("Resources: refused path \"" + Printable(path) + "\"");
        return std::nullopt;
    }
    return DataRoot() / relative;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    std::error_code ec;
    // With ec passed, a failed query returns false instead of throwing.
    if (!std::filesystem::is_regular_file(*file, ec)) {
        Debug::Log("Resources: no text at " + file->string());
        return std::nullopt;
    }
    auto text = ReadFileText(*file);
    if (!text) Debug::Log("Resources: cannot read " + file->string());
    return text;
}

}  // namespace vemra
