// `vemra map`: the stage graph of data/map.json as Graphviz DOT on stdout.
#include <cstdio>
#include <exception>

#include "app/game.h"
#include "stages/framework/building_map.h"

namespace vemra {

int RunMapCommand() {
    try {
        const std::string dot = BuildingMap::Load(BuildingMap::DefaultFile()).ToDot();
        std::fwrite(dot.data(), 1, dot.size(), stdout);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vemra map: %s\n", e.what());
        return 2;
    }
}

}  // namespace vemra
