#pragma once

namespace vemra {

// The `vemra` command: play, run, save, map. Returns the process exit status.
int RunCli(int argc, char** argv);

}  // namespace vemra
