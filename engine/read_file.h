#pragma once
// A whole file read at once, sized first: a stream handed to the JSON parser goes
// a character at a time and costs a room's first load twice over.
#include <filesystem>
#include <optional>
#include <string>

namespace vemra {

// nullopt when the file cannot be opened or read.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

}  // namespace vemra
