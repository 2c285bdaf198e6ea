// One frame of a scene of 1,000 objects, each with an updating component.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/object.h"

namespace vemra {
namespace {

struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += 1.5f;
        gameObject().SetLocalRotation(angle);
    }
};

void BM_FrameOf1000Objects(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        GameObject* parent = GameObject::Create("group" + std::to_string(i / 10));
        GameObject::Create("o" + std::to_string(i), parent)->AddComponent<Spinner>();
    }
    engine.RunFrames(1);
    for (auto _ : state) engine.Frame(Engine::kFixedFrame);
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vemra
