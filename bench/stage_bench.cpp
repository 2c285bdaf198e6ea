// The stage changer and the step rules, headless: one faded change from the tap to
// the end of its fade-in, and one step.
#include <benchmark/benchmark.h>

#include "core/game_controller.h"
#include "core/prefab_manager.h"
#include "core/user_profile.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sprite_library.h"
#include "engine/store.h"

namespace vemra {
namespace {

// The controller and the registry on the test stages, the first stage shown.
GameController* SetUpStages() {
    Debug::SetEcho(false);
    KeyValueStore::OpenInMemory();
    UserProfile::ResetInstance();
    PrefabManager::SetStageFolder(std::string(VEMRA_DATA_DIR) + "/../tests/fixtures/stages");
    GameObject::Create("PrefabManager")->AddComponent<PrefabManager>();
    auto* gc = GameObject::Create("GameController")->AddComponent<GameController>();
    gc->spFade = SpriteLibrary::Get("fade");
    return gc;
}

void BM_FadedStageChange(benchmark::State& state) {
    Engine engine;
    GameController* gc = SetUpStages();
    engine.RunFrames(1);
    const int targets[] = {2, 3, 1};
    int i = 0;
    long frames = 0;
    for (auto _ : state) {
        gc->ChangeStage(targets[i++ % 3], 0);
        while (gc->is_scene_transition()) {
            engine.Frame(Engine::kFixedFrame);
            ++frames;
        }
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    PrefabManager::SetStageFolder({});
}
BENCHMARK(BM_FadedStageChange)->Unit(benchmark::kMicrosecond);

// Every danger in motion, with the quick-save ring full (one record encoded,
// decoded and pushed per step).
void BM_ProceedStep(benchmark::State& state) {
    Engine engine;
    GameController* gc = SetUpStages();
    UserStatus& s = UserProfile::Instance().user_status;
    for (auto _ : state) {
        state.PauseTiming();
        s.step_count = 100;
        s.flower_pot_fell = true;
        s.plant_glow_step = 0;
        s.broken_vase = true;
        s.syringe_injected = true;
        s.body_blood_level = 60;
        s.drain_acid_pool = true;
        s.acid_pool_drain_level = 26;
        s.cut_shower_chain = true;
        s.battery_location = 2;
        s.set_copper_board = true;
        s.battery_charge_level = 0;
        s.step_zombie_capsule_opened = 100;
        state.ResumeTiming();
        gc->ProceedStep();
    }
    PrefabManager::SetStageFolder({});
}
BENCHMARK(BM_ProceedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vemra
