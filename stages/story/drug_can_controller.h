#pragma once
// A drug can on the sand: the ball knocks it over, and a moment later the smoke
// rises.
#include "engine/physics.h"

namespace vemra {

class DrugCanController : public Component, public PhysicsListener {
    VEMRA_COMPONENT(DrugCanController)
public:
    Handle<GameObject> goSmoke;

    static constexpr float SMOKE_DELAY = 1.0f;

    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace vemra
