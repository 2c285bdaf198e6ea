#pragma once
// JSON as templates and data files use it: object keys keep their file order.
#include <nlohmann/json.hpp>

namespace vemra {
using Json = nlohmann::ordered_json;
}
