// The way into the windowed game from the `vemra` executable, which opens this
// module only for `play`: a headless run never loads the window, audio and image
// libraries.
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"

extern "C" int vemra_play_module_main(const std::vector<std::string>* args,
                                      const std::optional<std::string>* lang) {
    return vemra::RunPlayCommand(*args, *lang);
}
