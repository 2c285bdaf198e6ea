// Figures that stand next to a baseline in scripts/bench.sh: logic ticks of a
// headless playthrough with random taps (against the 16.67 ms frame), and one save
// commit against a bare SQLite UPSERT of the same bytes with the same settings.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/runner.h"
#include "core/save_codec.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/store.h"

namespace vemra {
namespace {

using Clock = std::chrono::steady_clock;

// From a new game, a tap at a random point every tenth of a second (a press, and
// the release a frame later), ten minutes of game time; every frame timed.
void BM_PlaythroughTick(benchmark::State& state) {
    Debug::SetEcho(false);
    std::vector<double> ticks;
    for (auto _ : state) {
        KeyValueStore::OpenInMemory();
        Engine engine;
        StartGame(engine, GameMode::Headless);
        std::ostringstream out, err;
        Runner runner(engine, out, err);
        std::istringstream script("new\n");
        runner.Run(script, "bench");
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> x(0, static_cast<float>(Screen::width()));
        std::uniform_real_distribution<float> y(0, static_cast<float>(Screen::height()));
        Vec2 at;
        for (int f = 0; f < 60 * 600; ++f) {
            if (f % 6 == 0) engine.input().PointerDown(at = {x(rng), y(rng)});
            if (f % 6 == 1) engine.input().PointerUp(at);
            auto t0 = Clock::now();
            engine.Frame(Engine::kFixedFrame);
            ticks.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    }
    std::sort(ticks.begin(), ticks.end());
    auto at = [&](double q) { return ticks[static_cast<std::size_t>(q * static_cast<double>(ticks.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ticks.back();
}
BENCHMARK(BM_PlaythroughTick)->Unit(benchmark::kMillisecond)->Iterations(3);

std::filesystem::path TempStore(const char* name) {
    auto p = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()) + ".db");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(p.string() + suffix);
    return p;
}

// A new record each commit, so every commit really writes and syncs.
std::vector<std::string> SaveTexts() {
    std::vector<std::string> texts;
    UserStatus s;
    s.current_stage_id = 31;
    s.item_status[9] = 1;
    for (int i = 0; i < 64; ++i) {
        s.step_count = 100 + i;
        texts.push_back(EncodeSaveText(s));
    }
    return texts;
}

void BM_SaveCommit(benchmark::State& state) {
    const auto texts = SaveTexts();
    const auto path = TempStore("vemra_bench_save_");
    KeyValueStore::Open(path);
    std::size_t i = 0;
    for (auto _ : state) {
        KeyValueStore::Group group;
        KeyValueStore::Instance().SetString("user_status_1", texts[i++ % texts.size()]);
        if (!group.End()) state.SkipWithError("the commit failed");
    }
    KeyValueStore::OpenInMemory();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}
BENCHMARK(BM_SaveCommit)->Unit(benchmark::kMicrosecond);

// The store's own settings: WAL, full sync, an exclusive lock, a prepared UPSERT
// in an immediate transaction.
void BM_BareUpsert(benchmark::State& state) {
    const auto texts = SaveTexts();
    const auto path = TempStore("vemra_bench_bare_");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    for (const char* sql : {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"})
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_stmt *upsert = nullptr, *begin = nullptr, *commit = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i++ % texts.size()];
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_text(upsert, 1, "user_status_1", -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
        if (sqlite3_step(commit) != SQLITE_DONE) state.SkipWithError("the commit failed");
        sqlite3_reset(commit);
    }
    for (auto* s : {upsert, begin, commit}) sqlite3_finalize(s);
    sqlite3_close(db);
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}
BENCHMARK(BM_BareUpsert)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vemra
