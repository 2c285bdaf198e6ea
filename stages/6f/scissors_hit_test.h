#pragma once
// The sensor on the hanging scissors: the first thing that touches it (the
// thrown ball) knocks them down, once.
#include "engine/physics.h"
#include "engine/registry.h"

namespace vemra {

class ScissorsHitTest : public Component, public PhysicsListener {
    VEMRA_COMPONENT(ScissorsHitTest)
public:
    static constexpr int SOUND_HIT = 45;

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    void Hit();
};

}  // namespace vemra
