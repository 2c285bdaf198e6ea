// Every stage template of the game given by a fresh stage table (as a new game or
// a continue makes one), against a bare read and parse of the same files (the
// rooms and the building map, which names the rooms that share a file).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "core/prefab_manager.h"
#include "core/stage_id.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"

namespace vemra {
namespace {

void BM_LoadEveryStageTemplate(benchmark::State& state) {
    Debug::SetEcho(false);
    Engine engine;
    for (auto _ : state) {
        GameObject* holder = GameObject::Create("PrefabManager");
        auto* pm = holder->AddComponent<PrefabManager>();
        int loaded = 0;
        for (int id = 0; id <= StageID::MAX_STAGE_ID; ++id)
            if (pm->HasPrefab(id) && pm->GetPrefab(id)) ++loaded;
        benchmark::DoNotOptimize(loaded);
        engine.scene().DestroyImmediate(holder);
        engine.scene().ProcessDestroys();
    }
}
BENCHMARK(BM_LoadEveryStageTemplate)->Unit(benchmark::kMicrosecond);

// The first stage table of the process: nothing read before.
void BM_LoadEveryStageTemplateCold(benchmark::State& state) {
    Debug::SetEcho(false);
    Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        Templates::ClearCache();
        state.ResumeTiming();
        GameObject* holder = GameObject::Create("PrefabManager");
        auto* pm = holder->AddComponent<PrefabManager>();
        int loaded = 0;
        for (int id = 0; id <= StageID::MAX_STAGE_ID; ++id)
            if (pm->HasPrefab(id) && pm->GetPrefab(id)) ++loaded;
        benchmark::DoNotOptimize(loaded);
        engine.scene().DestroyImmediate(holder);
        engine.scene().ProcessDestroys();
    }
}
BENCHMARK(BM_LoadEveryStageTemplateCold)->Unit(benchmark::kMicrosecond);

void BM_BareParseOfStageFiles(benchmark::State& state) {
    std::set<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(VEMRA_DATA_DIR) / "stages"))
        if (PrefabManager::StageIdOfFile(e.path().filename().string()) >= 0) files.insert(e.path());
    files.insert(std::filesystem::path(VEMRA_DATA_DIR) / "map.json");  // the table reads it for shared rooms
    // Kept until all are read, as a loaded table keeps them; let go untimed, as
    // the table's are.
    std::vector<Json> docs;
    for (auto _ : state) {
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            docs.push_back(Json::parse(ss.str()));
        }
        state.PauseTiming();
        docs.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareParseOfStageFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vemra
