/*
 * Reads a whole file as raw bytes into one string, allocated at the file's reported size, then
 * trimmed or extended to what the stream delivered.
 */
#include "engine/read_file.h"

#include <fstream>
#include <sstream>

namespace vemra {

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // If the size is unavailable the buffer starts empty, and the tail read below fetches
    // everything.
    std::string text(ec ? 0 : static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    if (in && in.peek() != std::char_traits<char>::eof()) {  // grew since it was sized
        std::ostringstream rest;
        rest << in.rdbuf();
        text += rest.view();
    }
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace vemra
