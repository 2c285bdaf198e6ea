/*
 * Picks the data folder: a root set at run time wins, then a non-empty VEMRA_DATA, then the
 * directory fixed at build time.
 */
#include "engine/paths.h"

#include <cstdlib>
#include <optional>

namespace vemra {

namespace {
std::optional<std::filesystem::path>& override_root() {
    static std::optional<std::filesystem::path> root;
    return root;
}
}  // namespace

std::filesystem::path DataRoot() {
    if (override_root()) return *override_root();
    // An empty variable counts as unset.
    if (const char* env = std::getenv("VEMRA_DATA"); env && *env) return env;
    return VEMRA_DATA_DIR;
}

// An empty root removes the override.
void SetDataRoot(const std::filesystem::path& root) {
    if (root.empty())
        override_root().reset();
    else
        override_root() = root;
}

}  // namespace vemra
