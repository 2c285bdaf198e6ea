/*
 * Simulates particles on the CPU: each Simulate call moves, ages, recolours and removes the live
 * ones, then emits new ones. Emission can end while particles live on, and playing_ drops once the
 * last of them is gone. The lifecycle hooks start the system on Start or a later enable and clear
 * it on disable.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/time.h"

namespace vemra {

VEMRA_REGISTER(ParticleSystem) {
    t.field("duration", &ParticleSystem::duration);
    t.field("looping", &ParticleSystem::looping);
    t.field("playOnAwake", &ParticleSystem::playOnAwake);
    t.field("emissionRate", &ParticleSystem::emissionRate);
    t.field("burst", &ParticleSystem::burst);
    t.field("maxParticles", &ParticleSystem::maxParticles);
    t.field("startLifetime", &ParticleSystem::startLifetime);
    t.field("startSpeed", &ParticleSystem::startSpeed);
    t.field("startSize", &ParticleSystem::startSize);
    t.field("startColor", &ParticleSystem::startColor);
    t.field("direction", &ParticleSystem::direction);
    t.field("spread", &ParticleSystem::spread);
    t.field("shapeRadius", &ParticleSystem::shapeRadius);
    t.field("gravityModifier", &ParticleSystem::gravityModifier);
    t.field("fadeOut", &ParticleSystem::fadeOut);
    t.field("endSize", &ParticleSystem::endSize);
    t.field("shape", &ParticleSystem::shape);
    t.field("sortingOrder", &ParticleSystem::sortingOrder);
    t.method("Play", &ParticleSystem::Play);
    t.method("Stop", &ParticleSystem::Stop);
    t.method("Clear", &ParticleSystem::Clear);
    t.method("Pause", &ParticleSystem::Pause);
    t.method("Emit", &ParticleSystem::Emit);
}

// The match is exact; anything else reports an error and leaves out as it was.
void FieldCodec<ParticleShape>::Assign(ParticleShape& out, const Json& v, BindContext& ctx) {
    if (v.is_string()) {
        auto s = v.get<std::string>();
        if (s == "square") return void(out = ParticleShape::Square);
        if (s == "circle") return void(out = ParticleShape::Circle);
    }
    ctx.Error("expected \"square\" or \"circle\", got " + v.dump());
}

// Resumes a paused system where it stood, leaves an emitting one alone, and otherwise starts a new
// cycle with its burst.
void ParticleSystem::Play() {
    if (paused_ && playing_) {
        paused_ = false;
        return;
    }
    paused_ = false;
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    emit_debt_ = 0;
    Emit(burst);
}

void ParticleSystem::Stop() {
    playing_ = emitting_ = paused_ = false;
}

void ParticleSystem::Clear() {
    Stop();
    particles_.clear();
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // The cap holds for bursts and direct Emit calls too; what does not fit is dropped, not owed.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Particle p;
    GameObject& o = gameObject();
    Vec2 origin = o.position();
    if (shapeRadius > 0) {
        float a = unit(rng_) * 360.0f;
        // The square root spreads births evenly over the area: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the disc.
        float r = shapeRadius * std::sqrt(unit(rng_));
        origin += Rotate({r, 0}, a);
    }
    p.position = origin;
    // The draw is stretched to -1..1, so direction 90 and spread 30 give 60 to 120 degrees on an
    // unrotated object.
    float angle = direction + o.rotation() + (unit(rng_) * 2 - 1) * spread;
    p.velocity = Rotate({startSpeed, 0}, angle);
    // Kept above zero because Simulate divides by it.
    p.lifetime = std::max(0.01f, startLifetime);
    p.size = startSize;
    p.startColor = p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    Vec2 g;
    if (gravityModifier != 0 && Engine::Exists()) g = Engine::Get().physics().gravity() * gravityModifier;
    // Does not look at playing_, so particles left after Stop still age out.
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.color = p.startColor;
        if (fadeOut) p.color.a = p.startColor.a * (1 - t);
        if (endSize >= 0) p.size = startSize + (endSize - startSize) * t;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        float before = time_;
        time_ += dt;
        float span = dt;
        if (!looping && time_ >= duration) {
            // Only the part of the step inside the cycle emits: with duration 5, a step of 0.2
            // from 4.9 counts as 0.1.
            span = std::max(0.0f, duration - before);
            emitting_ = false;
        }
        // Fractions carry over: at 10 a second and steps of 0.04 the debt goes 0.4, 0.8, 1.2, so
        // the third step emits one and keeps 0.2.
        emit_debt_ += std::max(0.0f, emissionRate) * span;
        int n = static_cast<int>(emit_debt_);
        emit_debt_ -= static_cast<float>(n);
        Emit(n);
        if (looping && duration > 0 && time_ >= duration) {
            time_ = std::fmod(time_, duration);
            Emit(burst);
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Start() {
    started_ = true;
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    // The first OnEnable comes before Start, which does the first play itself.
    if (started_ && playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Clear(); }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace vemra
