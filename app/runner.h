#pragma once
// The headless runner: plays a script of commands against the game, one command a
// line, `#` starting a comment. Exit status: 0 ran to the end, 1 an `expect`
// failed, 2 the script is wrong (unknown command, missing object).
//
// Commands are registered by name, so each part of the game adds its own
// (app/runner_*.cpp); `dump` is assembled from registered sections the same way.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "engine/json.h"

namespace vemra {

class Engine;
class GameObject;

enum RunStatus { kRunOk = 0, kRunExpectFailed = 1, kRunScriptError = 2 };

class Runner {
public:
    using Args = std::vector<std::string>;
    // Returns a RunStatus; messages go through Fail / Print.
    using Command = std::function<int(Runner&, const Args&)>;
    using DumpSection = std::function<Json(Runner&)>;

    static void AddCommand(const std::string& name, Command command, std::string usage = "");
    static void AddDumpSection(const std::string& key, DumpSection section);

    Runner(Engine& engine, std::ostream& out, std::ostream& err);

    // Runs every line of the stream; stops at the first line that fails or at `quit`.
    int Run(std::istream& in, const std::string& name);
    // One line (already without its newline); `where` is "file:line".
    int RunLine(const std::string& line, const std::string& where);

    Engine& engine() { return engine_; }
    std::ostream& out() { return out_; }
    // Writes "file:line: message" to standard error and returns status.
    int Fail(int status, const std::string& message);
    void Print(const std::string& line);
    bool quitRequested() const { return quit_; }

    // Frames of 1/60 s; stops early if the game asked to quit.
    void AdvanceFrames(long n);
    // The object a script names: under the current stage first, then from the roots.
    GameObject* FindObject(const std::string& path) const;
    // The dump document as one JSON value.
    Json Dump();

private:
    struct Entry {
        Command command;
        std::string usage;
    };
    static std::map<std::string, Entry>& commands();
    static std::vector<std::pair<std::string, DumpSection>>& sections();

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    std::string where_;
    bool quit_ = false;
};

// Splits a command line into words; "quoted words" keep their spaces.
std::vector<std::string> SplitCommandLine(const std::string& line);

}  // namespace vemra
