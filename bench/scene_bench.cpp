// Growth with the number of objects: building and tearing down a scene, one idle
// frame, and the draw list of a frame, at 10 to 10,000 objects. Objects sit in
// groups of ten under a parent, each with a sprite and an updating component, one
// in ten with a routine, as a room's props do.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/render_list.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace vemra {
namespace {

struct Idler : Component {
    int frames = 0;
    void Update() override { ++frames; }
};

// A blinking light: a routine that runs as long as its object.
struct Blinker : Component {
    bool on = false;
    void Start() override { StartRoutine(*this, Blink()); }
    Routine Blink() {
        for (;;) {
            co_await Wait(0.5);
            on = !on;
        }
    }
};

SpriteRef BoxSprite() {
    auto s = std::make_shared<Sprite>();
    s->name = "box";
    s->size = {8, 8};
    s->color = {200, 100, 50, 255};
    return s;
}

void Populate(int n) {
    SpriteRef sprite = BoxSprite();
    Scene& scene = SceneManager::activeScene();
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* group = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0) group = scene.CreateObject("group" + std::to_string(i / 10));
        GameObject* o = scene.CreateObject("o" + std::to_string(i), group);
        o->SetLocalPosition({static_cast<float>(i % 90) - 45, static_cast<float>(i % 160) - 80});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = i % 7;
        o->AddComponent<Idler>();
        if (i % 10 == 0) o->AddComponent<Blinker>();
    }
}

// Built, started by one frame, and torn down.
void BM_SceneBuildAndTeardown(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    engine.RegisterScene(1, "bench", [n](Scene&) { Populate(n); });
    engine.RegisterScene(2, "empty", [](Scene&) {});
    for (auto _ : state) {
        engine.LoadSceneNow(1);
        engine.RunFrames(1);
        engine.LoadSceneNow(2);
    }
}

// A frame in which nothing changes: the updates and the draw list.
// Every group destroyed in one frame.
void BM_DestroyAll(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Populate(n);
        engine.RunFrames(1);
        state.ResumeTiming();
        for (const auto& r : std::vector(engine.scene().roots())) Destroy(r.get());
        engine.RunFrames(1);
    }
}

void BM_IdleFrame(benchmark::State& state) {
    Engine engine;
    Populate(static_cast<int>(state.range(0)));
    engine.RunFrames(2);
    for (auto _ : state) {
        engine.Frame(Engine::kFixedFrame);
        benchmark::DoNotOptimize(BuildRenderList(engine.scene()));
    }
}

void BM_DrawList(benchmark::State& state) {
    Engine engine;
    Populate(static_cast<int>(state.range(0)));
    engine.RunFrames(2);
    for (auto _ : state) benchmark::DoNotOptimize(BuildRenderList(engine.scene()));
}

BENCHMARK(BM_SceneBuildAndTeardown)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyAll)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawList)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vemra
