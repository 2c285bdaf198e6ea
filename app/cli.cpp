#include "app/cli.h"

#include <cstdio>

namespace vemra {

int RunCli(int, char**) {
    std::fprintf(stderr, "vemra: not built yet\n");
    return 2;
}

}  // namespace vemra
