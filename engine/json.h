#pragma once
// JSON as templates and data files use it: object keys keep their file order.
#include <string_view>

#include <nlohmann/json.hpp>

namespace vemra {
using Json = nlohmann::ordered_json;

// The same document and the same errors as Json::parse, made
// without copying objects as they grow: what data files are read with.
[[nodiscard]] Json ParseJson(std::string_view text);
}
