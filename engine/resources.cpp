#include "engine/resources.h"

#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/paths.h"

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
    bool refused = path.empty() || path.find('\0') != std::string_view::npos ||
                   relative.has_root_path();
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
    std::ifstream in;
    if (std::filesystem::is_regular_file(*file, ec)) in.open(*file, std::ios::binary);
    if (!in.is_open()) {
        Debug::Log("Resources: no text at " + file->string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Debug::Log("Resources: cannot read " + file->string());
        return std::nullopt;
    }
    return std::move(text).str();
}

}  // namespace vemra
