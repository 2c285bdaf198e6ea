// `vemra play` in the executable: opens the windowed backend (a module beside
// the executable) and hands over to it. Built with hidden symbols, so that the
// module's own RunPlayCommand is the one it calls.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"

namespace vemra {

namespace {

std::string ModulePath() {
    char self[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
    auto slash = dir.rfind('/');
    dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
    return dir + "/" VEMRA_PLAY_MODULE;
}

}  // namespace

int RunPlayCommand(const std::vector<std::string>& args, const std::optional<std::string>& lang) {
    const std::string path = ModulePath();
    void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "vemra play: cannot open the window module: %s\n", ::dlerror());
        return 1;
    }
    using Main = int (*)(const std::vector<std::string>*, const std::optional<std::string>*);
    auto main = reinterpret_cast<Main>(::dlsym(module, "vemra_play_module_main"));
    if (!main) {
        std::fprintf(stderr, "vemra play: %s has no way in: %s\n", path.c_str(), ::dlerror());
        return 1;
    }
    // The module stays loaded to the end: its code may still run in exit handlers.
    return main(&args, &lang);
}

}  // namespace vemra
