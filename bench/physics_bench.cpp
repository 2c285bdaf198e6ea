// One physics step: boxes dropped in rows of 50 onto shelves of their own (so
// the bare world's cost per body stays flat), through the engine and through a
// bare Box2D world with the same bodies, shapes and step settings. Each run of
// kStepsPerDrop steps starts from a fresh drop, so falling, landing and resting
// are all in the mean.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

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
void StepDrops(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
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

void BM_PhysicsStep(benchmark::State& state) { StepDrops<EngineDrop>(state); }
void BM_BareBox2dStep(benchmark::State& state) { StepDrops<BareDrop>(state); }
BENCHMARK(BM_PhysicsStep)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2dStep)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vemra
