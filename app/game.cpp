#include "app/game.h"

#include <cstdio>

#include "app/main_scene.h"
#include "engine/engine.h"

namespace vemra {

void StartGame(Engine&, GameMode) { RegisterMainScene(); }

int RunMapCommand() {
    std::fprintf(stderr, "vemra map: the building map is not built yet\n");
    return 2;
}

}  // namespace vemra

namespace vemra {

// Stand-ins until the save tool and the window land; their real definitions win.
__attribute__((weak)) int RunSaveCommand(int, char**) {
    std::fprintf(stderr, "vemra save: not built yet\n");
    return 2;
}

__attribute__((weak)) int RunPlayCommand(const std::vector<std::string>&,
                                         const std::optional<std::string>&) {
    std::fprintf(stderr, "vemra play: the window is not built yet; run headless with "
                         "`vemra run --script FILE`\n");
    return 1;
}

}  // namespace vemra
