// One physics step: boxes dropped in rows of 50 onto shelves of their own (so
// the bare world's cost per body stays flat), through the engine and through a
// bare Box2D world with the same bodies, shapes and step settings. Each run of
// kStepsPerDrop steps starts from a fresh drop, so falling, landing and resting
// are all in the mean.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/physics.h"

namespace vemra {
namespace {

constexpr int kStepsPerDrop = 200;
constexpr int kPerShelf = 50, kShelvesPerRow = 20;
constexpr float kBox = 6, kSpacing = 9;
constexpr float kShelfWidth = kPerShelf * kSpacing + 20;

Vec2 ShelfPosition(int shelf) {
    return {static_cast<float>(shelf % kShelvesPerRow) * (kShelfWidth + 40),
            static_cast<float>(shelf / kShelvesPerRow) * 80};
}

Vec2 BoxPosition(int i) {
    Vec2 shelf = ShelfPosition(i / kPerShelf);
    return {shelf.x + (static_cast<float>(i % kPerShelf) - kPerShelf / 2.0f) * kSpacing, shelf.y + 30};
}

int Shelves(int n) { return (n + kPerShelf - 1) / kPerShelf; }

struct EngineDrop {
    std::unique_ptr<Engine> engine;
    explicit EngineDrop(int n) : engine(std::make_unique<Engine>()) {
        for (int k = 0; k < Shelves(n); ++k) {
            auto* shelf = GameObject::Create("shelf" + std::to_string(k));
            shelf->SetPosition(ShelfPosition(k));
            auto* g = shelf->AddComponent<BoxCollider2D>();
            g->size = {kShelfWidth, 10};
            g->usedByPhysics = true;
        }
        for (int i = 0; i < n; ++i) {
            auto* o = GameObject::Create("box" + std::to_string(i));
            o->SetPosition(BoxPosition(i));
            o->AddComponent<BoxCollider2D>()->size = {kBox, kBox};
            o->AddComponent<Rigidbody2D>();
        }
    }
    void Step() { engine->physics().Update(PhysicsWorld::kFixedStep); }
};

struct BareDrop {
    std::unique_ptr<b2World> world;
    explicit BareDrop(int n) : world(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
        const float m = PhysicsWorld::kUnitsPerMeter;
        b2PolygonShape gs;
        gs.SetAsBox(kShelfWidth / 2 / m, 5 / m);
        for (int k = 0; k < Shelves(n); ++k) {
            b2BodyDef gd;
            Vec2 p = ShelfPosition(k);
            gd.position = {p.x / m, p.y / m};
            b2FixtureDef gf;
            gf.shape = &gs;
            gf.friction = 0.4f;
            world->CreateBody(&gd)->CreateFixture(&gf);
        }
        b2PolygonShape bs;
        bs.SetAsBox(kBox / 2 / m, kBox / 2 / m);
        for (int i = 0; i < n; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            Vec2 p = BoxPosition(i);
            bd.position = {p.x / m, p.y / m};
            bd.angularDamping = 0.05f;
            b2FixtureDef fd;
            fd.shape = &bs;
            fd.density = 1;
            fd.friction = 0.4f;
            world->CreateBody(&bd)->CreateFixture(&fd);
        }
    }
    void Step() { world->Step(PhysicsWorld::kFixedStep, 8, 3); }
};

template <class Drop>
void StepDrops(benchmark::State& state, int n) {
    std::unique_ptr<Drop> drop;
    int steps = kStepsPerDrop;
    for (auto _ : state) {
        if (steps == kStepsPerDrop) {
            state.PauseTiming();
            drop.reset();
            drop = std::make_unique<Drop>(n);
            // The engine makes its fixtures in the first step, the bare world
            // before it: that step is set-up on both sides.
            drop->Step();
            steps = 1;
            state.ResumeTiming();
        }
        drop->Step();
        ++steps;
    }
}

// Whole drops only, the same number on both sides: a run cut short would time
// only the falling, the costliest part, and the two sides would not compare.
const bool kRegistered = [] {
    for (int n : {10, 100, 1000, 3000, 10000}) {
        const auto iterations = static_cast<benchmark::IterationCount>(kStepsPerDrop * std::max(1, 20000 / n));
        benchmark::RegisterBenchmark(("BM_PhysicsStep/" + std::to_string(n)).c_str(),
                                     [n](benchmark::State& s) { StepDrops<EngineDrop>(s, n); })
            ->Iterations(iterations)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_BareBox2dStep/" + std::to_string(n)).c_str(),
                                     [n](benchmark::State& s) { StepDrops<BareDrop>(s, n); })
            ->Iterations(iterations)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
}  // namespace vemra
