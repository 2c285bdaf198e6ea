/*
 * Turns the command line into one command and its exit status. RunCli collects the options, then
 * applies the language and data folder before it dispatches, so both are set when a command
 * starts. A scripted run opens its script, then the store, then starts the engine and lets a
 * Runner work through the lines. Play opens the store and passes on the arguments it did not
 * recognise, while save leaves before options are parsed.
 */
#include "app/cli.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/runner.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/store.h"
#include "engine/time.h"

namespace vemra {

namespace {

const char kUsage[] =
    "usage:\n"
    "  vemra [play] [--store PATH] [--lang en|ja] [--screenshot FILE --after SECONDS]\n"
    "  vemra run --script FILE|- [--store PATH] [--fresh-store] [--seed N] [--lang en|ja] [--stats]\n"
    "  vemra save decode TEXT|-\n"
    "  vemra save encode            (JSON on standard input)\n"
    "  vemra map                    (the stage graph as Graphviz DOT)\n"
    "common: --data DIR  the data folder (default: the source tree's data/)\n";

struct Options {
    std::string command = "play";
    std::optional<std::string> script, store, lang, data;
    std::optional<unsigned> seed;
    bool fresh_store = false;
    bool stats = false;             // run: the game time covered, on standard error
    std::vector<std::string> rest;  // arguments for play
};

// Returns 2 so that callers can print the reason and leave in one statement; an empty reason
// prints the usage alone.
int Usage(const std::string& why) {
    if (!why.empty()) std::fprintf(stderr, "vemra: %s\n", why.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

// Without --lang the system language stays as it is and the result is true. False means a value
// other than en or ja, with nothing overridden.
bool ApplyLanguage(const std::optional<std::string>& lang) {
    if (!lang) return true;
    if (*lang == "en") Application::OverrideSystemLanguage(SystemLanguage::English);
    else if (*lang == "ja") Application::OverrideSystemLanguage(SystemLanguage::Japanese);
    else return false;
    return true;
}

// default_to_file matters only without --store: play passes true and gets the default file, while
// a scripted run passes false and gets a store in memory.
void OpenStore(const Options& o, bool default_to_file) {
    if (o.store) {
        if (o.fresh_store) {
            std::error_code ec;
            // The empty suffix is the store itself: for g.db this removes g.db, g.db-wal and
            // g.db-shm, so no old side file meets the new store. Passing ec keeps a failed removal
            // from throwing.
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::remove(*o.store + suffix, ec);
        }
        KeyValueStore::Open(*o.store);
    } else if (default_to_file) {
        KeyValueStore::Open(KeyValueStore::DefaultPath());
    } else {
        KeyValueStore::OpenInMemory();
    }
}

int RunScript(const Options& o) {
    if (!o.script) return Usage("run needs --script FILE or --script -");
    if (o.seed) Random::Seed(*o.seed);
    std::ifstream file;
    std::istream* in = &std::cin;
    std::string name = "-";
    // The script is opened before the store, so a path that cannot be read returns 2 before
    // --fresh-store has deleted anything.
    if (*o.script != "-") {
        file.open(*o.script);
        if (!file) {
            std::fprintf(stderr, "vemra: cannot read %s\n", o.script->c_str());
            return 2;
        }
        in = &file;
        name = *o.script;
    }
    OpenStore(o, false);
    // Log lines are for `log`, not for the terminal, in scripted runs.
    Debug::SetEcho(false);
    Engine engine;
    StartGame(engine, GameMode::Headless);
    Runner runner(engine, std::cout, std::cerr);
    int status = runner.Run(*in, name);
    std::cout.flush();
    if (o.stats)
        std::fprintf(stderr, "game time: %.3f s in %ld frames\n", Time::time(), Time::frameCount());
    return status;
}

}  // namespace

int RunCli(int argc, char** argv) {
    Options o;
    int i = 1;
    // A leading option leaves the command at play, so "vemra --lang ja" opens the game.
    if (i < argc && argv[i][0] != '-') o.command = argv[i++];
    if (o.command == "save") return RunSaveCommand(argc - i, argv + i);
    for (; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument even when it starts with a dash, which "--script -" needs, and
        // moves i onto it so the loop's own step goes past it.
        auto value = [&](std::optional<std::string>& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--script") {
            if (!value(o.script)) return Usage("--script needs a file");
        } else if (a == "--store") {
            if (!value(o.store)) return Usage("--store needs a path");
        } else if (a == "--lang") {
            if (!value(o.lang)) return Usage("--lang needs en or ja");
        } else if (a == "--data") {
            if (!value(o.data)) return Usage("--data needs a folder");
        } else if (a == "--seed") {
            std::optional<std::string> s;
            if (!value(s)) return Usage("--seed needs a number");
            try {
                o.seed = static_cast<unsigned>(std::stoul(*s));
            } catch (const std::exception&) {
                return Usage("--seed needs a number");
            }
        } else if (a == "--fresh-store") {
            o.fresh_store = true;
        } else if (a == "--stats" && o.command == "run") {
            o.stats = true;
        } else if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            // Kept rather than refused, because play has options of its own; run rejects leftovers
            // below.
            o.rest.push_back(a);
        }
    }
    if (!ApplyLanguage(o.lang)) return Usage("--lang must be en or ja");
    if (o.data) SetDataRoot(*o.data);
    if (o.command == "run") {
        if (!o.rest.empty()) return Usage("unknown argument " + o.rest.front());
        return RunScript(o);
    }
    if (o.command == "map") return RunMapCommand();
    if (o.command == "play") {
        OpenStore(o, true);
        // The window plays a script first when given one.
        std::vector<std::string> args = o.rest;
        // The loop above has consumed --script, so it is put back for play's own parser: "--stats"
        // with script a.txt becomes "--script a.txt --stats".
        if (o.script) args.insert(args.begin(), {"--script", *o.script});
        return RunPlayCommand(args, o.lang);
    }
    return Usage("unknown command " + o.command);
}

}  // namespace vemra
