#pragma once
// A trigger area at Agatsuma's waist in the surf: while a wave is in it her upper
// body sways with the water ("in").

#include "engine/animator.h"
#include "engine/physics.h"

namespace vemra {

class WaveHitController : public Component, public PhysicsListener {
    VEMRA_COMPONENT(WaveHitController)
public:
    Handle<Animator> animAgatsuma_UpeerBody;

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace vemra
