// Kill mid-write: the game plays on a store on disk and saves to the slots and as
// the current save, and is killed with SIGKILL at random moments around the
// saves; every restart on the same store must open it as it is, find every save
// either as it was before the killed one or as the killed one wrote it, and show
// the same in Continue and the menu's slot lines.
//
//   soak_kill [--kills N] [--seed S] [--out DIR]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "app/game.h"
#include "app/runner.h"
#include "core/user_profile.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/store.h"

namespace vemra {
namespace {

namespace fs = std::filesystem;

// What the store holds: the step counts of the current save and the two slots.
using Held = std::array<int, 3>;

// The writer's side. Tells the parent, one line each, "try K V" before it saves V
// to save K (0 current, 1 and 2 the slots), "ack K V" once the save reported
// success; "bad ..." when what it found at the start is not what the parent read.
[[noreturn]] void Writer(const fs::path& store, const Held& expected, int out_fd, unsigned seed, int first_value) {
    auto say = [out_fd](const std::string& line) {
        std::string l = line + "\n";
        [[maybe_unused]] ssize_t n = write(out_fd, l.data(), l.size());
    };
    Debug::SetEcho(false);
    Random::Seed(seed);
    KeyValueStore::Open(store);
    if (KeyValueStore::Instance().condition() != StoreCondition::Writable) {
        say("bad the store did not open writable");
        _exit(3);
    }
    Engine engine;
    StartGame(engine, GameMode::Headless);
    std::ostringstream out, err;
    Runner runner(engine, out, err);
    auto run = [&](const std::string& line) { return runner.RunLine(line, "soak:0") == kRunOk; };
    run("frames 5");
    Json title = runner.Dump();
    const Json& slots = title["profile"]["slots"];
    const int current = title["status"].value("step_count", -1);
    if (current != expected[0] || slots[0].get<int>() != expected[1] || slots[1].get<int>() != expected[2]) {
        say("bad the title shows current " + std::to_string(current) + ", slots " + slots.dump());
        _exit(3);
    }
    if (current > 0) {
        run("continue");
        int shown = runner.Dump()["status"].value("step_count", -1);
        if (shown != current) {
            say("bad Continue shows " + std::to_string(shown) + ", not " + std::to_string(current));
            _exit(3);
        }
    } else {
        run("new");
    }
    say("verified");
    std::mt19937 rng(seed);
    auto enter = [&] {
        // The first-room tutorial may be up.
        if (run("close")) run("frames 20");
    };
    enter();
    for (int value = first_value;; ++value) {
        UserProfile::Instance().user_status.step_count = value;
        const int target = std::uniform_int_distribution<int>(0, 2)(rng);
        say("try " + std::to_string(target) + " " + std::to_string(value));
        bool saved = false;
        run("tap-handler OnButtonMenu");
        run("frames 20");  // the menu's panels pop in
        if (target == 0) {
            run("tap-handler OnClickReturnTitle");
            run("yes");
            saved = UserProfile::Instance().load_status(0).step_count == value;
            run("frames 3");
            run("continue");
            enter();
        } else {
            run("tap-handler SavePoint " + std::to_string(target - 1));
            run("yes");
            const UserStatus* slot = UserProfile::Instance().GetUserStatus(target - 1);
            saved = slot && slot->step_count == value;
            run("tap-handler OnClickClose");
            run("frames 5");
        }
        say((saved ? "ack " : "refused ") + std::to_string(target) + " " + std::to_string(value));
    }
}

Held ReadStore(const fs::path& path, bool& clean) {
    Debug::Clear();
    KeyValueStore::Open(path);
    clean = KeyValueStore::Instance().condition() == StoreCondition::Writable;
    for (const auto& l : Debug::Lines()) clean &= l.find("KeyValueStore") == std::string::npos;
    Held held{};
    for (int k = 0; k < 3; ++k) held[static_cast<size_t>(k)] = UserProfile::Instance().load_status(k).step_count;
    KeyValueStore::OpenInMemory();  // no connection may cross the fork
    Debug::Clear();
    return held;
}

int Main(int argc, char** argv) {
    int kills = 20;
    unsigned seed = 1;
    fs::path out = fs::current_path();
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--kills") kills = std::stoi(argv[i + 1]);
        else if (a == "--seed") seed = static_cast<unsigned>(std::stoul(argv[i + 1]));
        else if (a == "--out") out = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: soak_kill [--kills N] [--seed S] [--out DIR]\n");
            return 2;
        }
    }
    fs::create_directories(out);
    const fs::path store = out / ("soak_kill_" + std::to_string(seed) + ".db");
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix);
    Debug::SetEcho(false);
    KeyValueStore::OpenInMemory();
    std::mt19937 rng(seed);
    Held held{0, 0, 0};
    int next_value = 1, killed = 0, mid_save = 0, verified = 0, landed = 0;
    long acks = 0;
    auto start = std::chrono::steady_clock::now();
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "soak_kill: after %d kills: %s (store kept at %s)\n", killed, what.c_str(), store.c_str());
        return 1;
    };

    for (int round = 0; round <= kills; ++round) {
        int pipe_fd[2];
        if (pipe(pipe_fd) != 0) return fail("no pipe");
        const unsigned child_seed = seed * 100003u + static_cast<unsigned>(round);
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid < 0) return fail("no fork");
        if (pid == 0) {
            close(pipe_fd[0]);
            Writer(store, held, pipe_fd[1], child_seed, next_value);
        }
        close(pipe_fd[1]);
        FILE* in = fdopen(pipe_fd[0], "r");
        const bool last = round == kills;
        // Killed after a random number of saves have begun, a random moment later.
        const int tries_before_kill = std::uniform_int_distribution<int>(1, 6)(rng);
        const int delay_us = std::uniform_int_distribution<int>(0, 20000)(rng);
        Held acked = held;
        int in_flight_key = -1, in_flight_value = 0, tries = 0;
        char buf[256];
        bool ok = true;
        std::string bad;
        while (std::fgets(buf, sizeof buf, in)) {
            std::string line(buf);
            if (line.rfind("bad", 0) == 0) {
                ok = false;
                bad = line;
                break;
            }
            if (line.rfind("verified", 0) == 0) {
                ++verified;
                if (last) break;
                continue;
            }
            int key = 0, value = 0;
            if (std::sscanf(buf, "try %d %d", &key, &value) == 2) {
                in_flight_key = key;
                in_flight_value = value;
                next_value = value + 1;
                if (++tries >= tries_before_kill) {
                    std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
                    break;
                }
            } else if (std::sscanf(buf, "ack %d %d", &key, &value) == 2) {
                acked[static_cast<size_t>(key)] = value;
                in_flight_key = -1;
                ++acks;
            } else if (std::sscanf(buf, "refused %d %d", &key, &value) == 2) {
                ok = false;
                bad = "a save to a sound store was refused: " + line;
                break;
            }
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Whatever the child had said before it died still counts: the saves it
        // began and finished while the kill was on its way.
        while (std::fgets(buf, sizeof buf, in)) {
            int key = 0, value = 0;
            if (std::sscanf(buf, "try %d %d", &key, &value) == 2) {
                in_flight_key = key;
                in_flight_value = value;
                next_value = value + 1;
            } else if (std::sscanf(buf, "ack %d %d", &key, &value) == 2) {
                acked[static_cast<size_t>(key)] = value;
                in_flight_key = -1;
                ++acks;
            }
        }
        std::fclose(in);
        if (!ok) return fail(bad);
        if (WIFEXITED(status)) return fail("the game ended by itself with status " + std::to_string(WEXITSTATUS(status)));
        if (last) break;
        ++killed;
        if (in_flight_key >= 0) ++mid_save;

        bool clean = false;
        Held now = ReadStore(store, clean);
        if (!clean) return fail("the store did not reopen as it was");
        for (int k = 0; k < 3; ++k) {
            const int v = now[static_cast<size_t>(k)];
            const bool old_value = v == acked[static_cast<size_t>(k)];
            const bool new_value = k == in_flight_key && v == in_flight_value;
            if (!old_value && !new_value)
                return fail("save " + std::to_string(k) + " holds " + std::to_string(v) + ", neither the old " +
                            std::to_string(acked[static_cast<size_t>(k)]) + " nor the new " +
                            (k == in_flight_key ? std::to_string(in_flight_value) : std::string("(none)")));
        }
        if (in_flight_key >= 0 && now[static_cast<size_t>(in_flight_key)] == in_flight_value) ++landed;
        held = now;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("kill mid-write: %d kills (%d while a save was under way, of which %d had landed), "
                "%ld saves acknowledged, %d restarts verified (store, Continue, slots), every value old or new, %.1f s\n",
                killed, mid_save, landed, acks, verified, secs);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix);
    return 0;
}

}  // namespace
}  // namespace vemra

int main(int argc, char** argv) { return vemra::Main(argc, argv); }
