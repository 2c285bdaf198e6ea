#pragma once
// Where the game's data folder is: --data, $VEMRA_DATA, or the source tree's data/.
#include <filesystem>

namespace vemra {

std::filesystem::path DataRoot();
void SetDataRoot(const std::filesystem::path& root);

}  // namespace vemra
