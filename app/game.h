#pragma once
// Wiring the game into the engine: scenes, the store, the language.
#include <optional>
#include <string>
#include <vector>

namespace vemra {

class Engine;

enum class GameMode { Headless, Windowed };

// Registers the game's scenes and loads the first one.
void StartGame(Engine& engine, GameMode mode);

// Stores the current game as the quit dialog's save does, when it may be saved
// (the window closing, the app going to the background). True when written.
bool StoreProgress();

// Subcommands that later parts provide.
int RunSaveCommand(int argc, char** argv);
int RunMapCommand();
int RunPlayCommand(const std::vector<std::string>& args, const std::optional<std::string>& lang);

}  // namespace vemra
