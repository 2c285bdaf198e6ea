#pragma once
// Particle systems: sand splashes, snow, smoke. Simulated here, once a frame, so
// headless runs keep the same state; the window draws particles() as they stand.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace vemra {

enum class ParticleShape { Square, Circle };

template <>
struct FieldCodec<ParticleShape> {
    static void Assign(ParticleShape& out, const Json& v, BindContext& ctx);
};

struct Particle {
    Vec2 position;  // world units
    Vec2 velocity;  // units/s
    float age = 0, lifetime = 1;
    float size = 2;  // full width, units
    Color color;     // as drawn now, fading included
    Color startColor;
};

class ParticleSystem : public Component {
    VEMRA_COMPONENT(ParticleSystem)
public:
    // Emission.
    float duration = 5;      // one cycle, seconds
    bool looping = true;
    bool playOnAwake = true;
    float emissionRate = 10;  // particles per second
    int burst = 0;            // emitted at once when a cycle starts
    int maxParticles = 200;
    // Each particle.
    float startLifetime = 1;
    float startSpeed = 20;    // units/s
    float startSize = 2;
    Color startColor = Color::White();
    float direction = 90;     // degrees; 90 is up
    float spread = 30;        // degrees either side of direction
    float shapeRadius = 0;    // born anywhere in a disc of this radius
    float gravityModifier = 0;  // 1 is the physics world's gravity
    bool fadeOut = true;      // alpha falls to 0 over the lifetime
    float endSize = -1;       // below 0: the size stays
    // Drawing.
    ParticleShape shape = ParticleShape::Square;
    int sortingOrder = 0;

    void Play();
    // Stops emitting; live particles play out.
    void Stop();
    // Stops emitting and removes every particle.
    void Clear();
    void Pause();
    // Emits count particles now, playing or not.
    void Emit(int count);

    // Emitting (or paused), or a finished cycle whose particles still live.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // Advances by dt seconds (the frame calls this through Update).
    void Simulate(float dt);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();

    bool playing_ = false, emitting_ = false, paused_ = false;
    bool started_ = false;
    float time_ = 0;
    float emit_debt_ = 0;  // fraction of a particle owed by the rate
    std::vector<Particle> particles_;
    std::mt19937 rng_{0x5eed};
};

}  // namespace vemra
