// One animation phase of 200 animators: looping clips of five tracks over the
// object and a child, with a clip event, and a variant that switches state every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/animator.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/registry.h"

namespace vemra {

class AnimatorBenchReceiver : public Component {
    VEMRA_COMPONENT(AnimatorBenchReceiver)
public:
    int calls = 0;
    void Beat(int n) { calls += n; }
};

VEMRA_REGISTER(AnimatorBenchReceiver) {
    // This name matches the "method" of the clip event in BenchController; the event's arg of 1
    // suits the int parameter.
    t.method("Beat", &AnimatorBenchReceiver::Beat);
}

namespace {

ControllerRef BenchController() {
    // Parsed on the first call and shared by every animator afterwards. Both states play the same
    // clip and both transitions wait for "go", so each trigger sends an animator to the other
    // state while the tracks to evaluate stay the same.
    static ControllerRef c = AnimatorController::FromJson(Json::parse(R"({
      "states": {"a": {"clip": "wave"}, "b": {"clip": "wave"}},
      "clips": {"wave": {"length": 1, "loop": true,
        "tracks": {
          "": {"position": [[0, [0, 0]], [0.5, [0, 10]], [1, [0, 0]]],
               "rotation": [[0, 0], [1, 360]], "scale": [[0, [1, 1]], [0.5, [1.2, 1.2]], [1, [1, 1]]],
               "alpha": [[0, 1], [0.5, 0.5], [1, 1]]},
          "part": {"active": [[0, true], [0.5, false]], "x": [[0, 0], [1, 5]]}},
        "events": [{"time": 0.5, "method": "Beat", "arg": 1}]}},
      "transitions": [{"from": "a", "to": "b", "trigger": "go"}, {"from": "b", "to": "a", "trigger": "go"}]
    })"),
                                                          "bench", "<bench>");
    return c;
}

std::vector<Animator*> Make200() {
    std::vector<Animator*> out;
    for (int i = 0; i < 200; ++i) {
        GameObject* o = GameObject::Create("anim" + std::to_string(i));
        o->AddComponent<SpriteRenderer>();
        o->AddComponent<AnimatorBenchReceiver>();
        // The child's name matches the "part" key in the clip's tracks.
        GameObject::Create("part", o);
        auto* a = o->AddComponent<Animator>();
        a->SetController(BenchController());
        // Start points run from 0 to 0.995 of the cycle (i = 50 gives 0.25), so the animators do
        // not all reach the event at 0.5 in the same frame.
        a->Play("a", static_cast<float>(i) / 200.0f);  // spread over the cycle
        out.push_back(a);
    }
    return out;
}

void BM_200AnimatorsOneFrame(benchmark::State& state) {
    Engine engine;
    Make200();
    // Run before timing starts, so work done only in the first frames stays out of the mean.
    engine.RunFrames(2);
    for (auto _ : state) engine.animators().Update(Engine::kFixedFrame);
}
BENCHMARK(BM_200AnimatorsOneFrame)->Unit(benchmark::kMicrosecond);

void BM_200AnimatorsSwitchingStateEveryFrame(benchmark::State& state) {
    Engine engine;
    auto animators = Make200();
    engine.RunFrames(2);
    for (auto _ : state) {
        // Setting the 200 triggers happens inside the timed loop, so its cost is part of the
        // figure.
        for (auto* a : animators) a->SetTrigger("go");
        engine.animators().Update(Engine::kFixedFrame);
    }
}
BENCHMARK(BM_200AnimatorsSwitchingStateEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWith200Animators(benchmark::State& state) {
    Engine engine;
    Make200();
    engine.RunFrames(2);
    // Times the whole engine frame, where the two benchmarks above call only the animators'
    // update.
    for (auto _ : state) engine.Frame(Engine::kFixedFrame);
}
BENCHMARK(BM_FrameWith200Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vemra
