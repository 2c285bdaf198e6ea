// One frame of the tween phase with many tweens running at once.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace vemra {
namespace {

constexpr float kLong = 1e6f;  // never finishes while measured

// Moves of 1,000 objects (state.range(0)): the common case.
void BM_TweenFrameMoves(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) Tweens::Move(GameObject::Create("o"), {100, 100}, kLong);
    for (auto _ : state) engine.tweens().Update(Engine::kFixedFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrameMoves)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A mix like a busy room: moves, local axis moves, rotations, fades, colour tweens,
// shakes and two-leg sequences, 1,000 in all.
void BM_TweenFrameMixed(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* o = GameObject::Create("o", i % 2 ? nullptr : GameObject::Create("parent"));
        auto* sr = o->AddComponent<SpriteRenderer>();
        switch (i % 7) {
            case 0: Tweens::Move(o, {10, 10}, kLong); break;
            case 1: Tweens::LocalMoveY(o, 10, kLong).SetEase(Ease::Flash, 60); break;
            case 2: Tweens::LocalRotate(o, 720, kLong); break;
            case 3: Tweens::Fade(sr, 0, kLong); break;
            case 4: Tweens::Tint(sr, Color::Black(), kLong).SetEase(Ease::InOutSine); break;
            case 5: Tweens::Shake(o, kLong / 1000, 2, 20); break;
            case 6: {
                auto seq = Tweens::Sequence();
                seq.Append(Tweens::LocalMoveX(o, 10, kLong)).Join(Tweens::Fade(sr, 0, kLong));
                break;
            }
        }
    }
    for (auto _ : state) engine.tweens().Update(Engine::kFixedFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrameMixed)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Making and finishing: 1,000 short tweens started and run to their end each round.
void BM_TweenCreateAndFinish(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects;
    for (int i = 0; i < n; ++i) objects.push_back(GameObject::Create("o"));
    for (auto _ : state) {
        for (auto* o : objects) Tweens::LocalMoveX(o, 1, 0.0f);
        engine.tweens().Update(Engine::kFixedFrame);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenCreateAndFinish)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vemra
