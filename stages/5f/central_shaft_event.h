#pragma once
// Relay on the central shaft's animation: once the shaft has settled, its clip
// lets the power cable be attached or detached again.
#include "engine/registry.h"

namespace vemra {

class Collider2D;

class CentralShaftEvent : public Component {
    VEMRA_COMPONENT(CentralShaftEvent)
public:
    Handle<Collider2D> colCableAttach;
    Handle<Collider2D> colCableDetach;

    void EnableCollider();
    void PlaySound(int nSound);
};

}  // namespace vemra
