// Random play: a seeded player taps random active objects, HUD and window buttons,
// selects slots, presses back, saves, loads, returns to the title and continues,
// and checks after every action what must always hold. Each seed's accepted
// commands are written as a runner script as they are played; a passing seed's
// script is removed, a failing one's is kept to replay with `vemra run`.
//
//   soak_play [--seeds N] [--first S] [--actions M] [--out DIR] [--keep]
// (--keep keeps the scripts of passing seeds too)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/runner.h"
#include "core/user_profile.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "ui/ui_controller.h"

namespace vemra {
namespace {

namespace fs = std::filesystem;

struct Counts {
    long actions = 0, refused = 0, loads = 0, saves = 0, titles = 0;
};

// The HUD's and the menu's buttons. A tap-handler reaches its object even where a
// window covers it, so each is offered only where a finger could reach it.
enum Reach { kNoWindow, kOverWindows, kMenuOnTop, kMenuSlots };
struct Handler {
    const char* name;
    const char* arg;
    Reach reach;
};
const Handler kHandlers[] = {
    {"OnButtonMenu", nullptr, kOverWindows}, {"OnClickGuide", nullptr, kOverWindows},
    {"OnClickStep", nullptr, kNoWindow},     {"SavePoint", "0", kMenuSlots},
    {"SavePoint", "1", kMenuSlots},          {"LoadPoint", "0", kMenuSlots},
    {"LoadPoint", "1", kMenuSlots},          {"OnClickVolume", "-1", kMenuOnTop},
    {"OnClickVolume", "1", kMenuOnTop},      {"OnClickLanguage", "-1", kMenuOnTop},
    {"OnClickLanguage", "1", kMenuOnTop},    {"OnClickReturnTitle", nullptr, kMenuOnTop},
    {"OnClickClose", nullptr, kMenuOnTop},   {"OnClickEndList", nullptr, kMenuOnTop},
};

class Player {
public:
    Player(unsigned seed, long actions, const fs::path& out_dir, Counts& counts, bool keep)
        : seed_(seed), actions_(actions), counts_(counts), rng_(seed), keep_(keep) {
        script_path_ = out_dir / ("soak_play_" + std::to_string(seed) + ".vr");
        store_path_ = out_dir / ("soak_play_" + std::to_string(seed) + ".db");
    }

    // True when every action kept every rule.
    bool Play() {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store_path_.string() + suffix);
        script_.open(script_path_);
        script_ << "# random play, seed " << seed_ << "; replay with\n#   vemra run --script "
                << script_path_.filename().string() << " --store " << store_path_.filename().string()
                << " --fresh-store --seed " << seed_ << "\n";
        Random::Seed(seed_);
        KeyValueStore::Open(store_path_);
        UserProfile::ResetInstance();
        Application::ResetQuit();
        Engine engine;
        StartGame(engine, GameMode::Headless);
        std::ostringstream out, err;
        Runner runner(engine, out, err);
        runner_ = &runner;
        bool ok = Do("new") || Do("frames 60");
        Json state = runner.Dump();
        // Attempts that do not apply now are not actions; a bound keeps a player who
        // is stuck with nothing to do from looping.
        for (long done = 0, tries = 0; ok && done < actions_ && tries < actions_ * 20; ++tries) {
            std::string action = Choose(state);
            const int before = Step(state);
            if (!Do(action)) continue;
            if (runner.quitRequested()) {
                ok = Fail(action, "the game quit, though the quit dialog's Yes is never pressed");
                break;
            }
            ++done;
            ++counts_.actions;
            Json now = runner.Dump();
            // A scene that is being loaded shows its room a few frames later.
            for (int wait = 0; wait < 6 && now.value("scene", "") == "main" && !HasRoom(now) &&
                               !now.value("transition", false);
                 ++wait) {
                Do("frames 5");
                now = runner.Dump();
            }
            ok = Check(action, state, now, before);
            state = std::move(now);
            Debug::Clear();
            out.str("");
            err.str("");
        }
        script_.close();
        runner_ = nullptr;
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store_path_.string() + suffix);
        if (ok && !keep_) fs::remove(script_path_);
        return ok;
    }

private:
    static int Step(const Json& s) {
        return s.contains("status") ? s["status"].value("step_count", 0) : 0;
    }

    static bool HasRoom(const Json& s) {
        return s.contains("controller") && s["controller"].is_string() &&
               !s["controller"].get<std::string>().empty();
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string Choose(const Json& s) {
        const std::string scene = s.value("scene", "");
        if (scene != "main") return Pick(3) ? "continue" : "new";
        // A transition under way gets time to end.
        if (s.value("transition", false)) return "frames 10";
        std::vector<std::string> windows;
        if (s.contains("windows"))
            for (const auto& w : s["windows"]) windows.push_back(w.get<std::string>());
        // The quit dialog's Yes ends the game, and a tap on the room may land on it.
        if (std::find(windows.begin(), windows.end(), "exitinfo") != windows.end())
            return Pick(2) ? "no" : "back";
        const int roll = Pick(100);
        if (roll < 40) {
            std::vector<std::string> taps;
            if (s.contains("objects"))
                for (const auto& o : s["objects"])
                    if (o.value("active", false) && o.contains("tap") && !o["tap"].is_null())
                        taps.push_back(o.value("path", ""));
            if (!taps.empty()) return "tap \"" + taps[static_cast<size_t>(Pick(static_cast<int>(taps.size())))] + "\"";
        }
        if (roll < 62) {
            const bool menu = std::find(windows.begin(), windows.end(), "menuinfo") != windows.end();
            const bool other = windows.size() > (menu ? 1u : 0u);
            std::vector<const Handler*> reachable;
            for (const auto& h : kHandlers) {
                const bool ok = h.reach == kOverWindows || (h.reach == kNoWindow && windows.empty()) ||
                                (h.reach == kMenuOnTop && menu && !other) || (h.reach == kMenuSlots && menu);
                if (ok) reachable.push_back(&h);
            }
            const Handler& h = *reachable[static_cast<size_t>(Pick(static_cast<int>(reachable.size())))];
            return std::string("tap-handler ") + h.name + (h.arg ? std::string(" ") + h.arg : "");
        }
        if (roll < 80) {
            const char* buttons[] = {"yes", "no", "ok", "close"};
            return buttons[Pick(4)];
        }
        if (roll < 88) return "select " + std::to_string(Pick(5));
        if (roll < 93) return "back";
        if (roll < 98) return "frames " + std::to_string(1 + Pick(40));
        return Pick(2) ? "title" : "wait 0.5";
    }

    // Runs one command; false when it does not apply now (nothing to tap there,
    // no such button open), which a player could not have done either.
    bool Do(const std::string& line) {
        int status = runner_->RunLine(line, script_path_.filename().string() + ":0");
        if (status != kRunOk) {
            ++counts_.refused;
            return false;
        }
        script_ << line << "\n";
        script_.flush();
        if (line == "continue" || line == "new" || line == "title") ++counts_.titles;
        if (line.rfind("tap-handler SavePoint", 0) == 0) ++counts_.saves;
        if (Application::quitRequested()) {
            // Should not happen (the quit's Yes is never chosen); play on regardless.
            Application::ResetQuit();
        }
        return true;
    }

    bool Fail(const std::string& action, const std::string& what) {
        script_ << "# FAILED after the line above: " << what << "\n";
        script_.flush();
        std::fprintf(stderr, "soak_play: seed %u, action %ld (%s): %s\n  script: %s\n", seed_,
                     counts_.actions, action.c_str(), what.c_str(), script_path_.c_str());
        return false;
    }

    bool Check(const std::string& action, const Json& before, const Json& now, int step_before) {
        const std::string scene = now.value("scene", "");
        if (scene != "main") return true;
        const int step = Step(now);
        // Only a load (a slot, the quick load, Continue, a new game, the title's
        // reload) may take the count back.
        // A tap may land on a confirmation's Yes, and a load takes a few frames: a
        // fall counts as a load for a few actions after any window was open.
        const bool window_before = before.contains("windows") && !before["windows"].empty();
        if (action == "yes" || action == "ok" || action == "continue" || action == "new" ||
            action == "title" || before.value("scene", "") != "main" || window_before)
            load_window_ = 4;
        const bool may_load = load_window_-- > 0;
        if (step < step_before) {
            if (!may_load) return Fail(action, "step count fell from " + std::to_string(step_before) + " to " + std::to_string(step));
            ++counts_.loads;
        }
        std::set<int> held;
        if (now.contains("inventory"))
            for (const auto& v : now["inventory"]["slots"]) {
                int item = v.get<int>();
                if (item == 0) continue;
                if (!held.insert(item).second) return Fail(action, "item " + std::to_string(item) + " sits in two slots");
            }
        if (now.contains("status") && now["status"].contains("item_status")) {
            const auto& items = now["status"]["item_status"];
            for (int item : held)
                if (item >= static_cast<int>(items.size()) || items[static_cast<size_t>(item)].get<int>() != 1)
                    return Fail(action, "item " + std::to_string(item) + " is held but the record says otherwise");
        }
        // One window of a kind in one place: the menu may open over a room's notice,
        // and its own confirmation shares that notice's tag, but the same kind twice
        // under one parent is a window opened twice.
        std::set<std::pair<std::string, const GameObject*>> windows;
        std::string twice;
        SceneManager::activeScene().Visit([&](GameObject& o) {
            if (!o.activeInHierarchy() || o.isDestroyPending()) return;
            const auto& tags = UIController::kWindowTags;
            if (std::find(std::begin(tags), std::end(tags), o.tag()) == std::end(tags)) return;
            if (!windows.insert({o.tag(), o.parent()}).second) twice = o.tag();
        });
        if (!twice.empty()) return Fail(action, "window " + twice + " is open twice");
        if (!now.value("transition", false)) {
            transition_actions_ = 0;
            if (!HasRoom(now))
                return Fail(action, "stage " + now.value("stage", Json()).dump() + " on screen has no room");
        } else if (++transition_actions_ > 30) {
            return Fail(action, "a transition does not end");
        }
        return true;
    }

    unsigned seed_;
    long actions_;
    Counts& counts_;
    std::mt19937 rng_;
    bool keep_;
    fs::path script_path_, store_path_;
    std::ofstream script_;
    Runner* runner_ = nullptr;
    int transition_actions_ = 0;
    int load_window_ = 0;  // actions left in which a load may still show
};

int Main(int argc, char** argv) {
    unsigned seeds = 2, first = 1;
    long actions = 1000;
    fs::path out = fs::current_path();
    bool keep = false;
    for (int i = 1; i < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--keep") {
            keep = true;
            --i;
            continue;
        }
        if (i + 1 >= argc) a = "";
        if (a == "--seeds") seeds = static_cast<unsigned>(std::stoul(argv[i + 1]));
        else if (a == "--first") first = static_cast<unsigned>(std::stoul(argv[i + 1]));
        else if (a == "--actions") actions = std::stol(argv[i + 1]);
        else if (a == "--out") out = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: soak_play [--seeds N] [--first S] [--actions M] [--out DIR] [--keep]\n");
            return 2;
        }
    }
    fs::create_directories(out);
    Debug::SetEcho(false);
    Counts counts;
    auto start = std::chrono::steady_clock::now();
    int failed = 0;
    for (unsigned s = first; s < first + seeds; ++s) {
        Player player(s, actions, out, counts, keep);
        if (!player.Play()) ++failed;
        Debug::Clear();
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("random play: %u seeds, %ld actions (%ld not applicable), %ld slot saves, %ld loads, "
                "%ld title/continue/new, %.1f s, %d failed\n",
                seeds, counts.actions, counts.refused, counts.saves, counts.loads, counts.titles, secs, failed);
    return failed ? 1 : 0;
}

}  // namespace
}  // namespace vemra

int main(int argc, char** argv) { return vemra::Main(argc, argv); }
