#pragma once
// What a component is to the engine's own passes (the draw list, hit testing),
// found by casting once per component and kept on it: these passes look at every
// component of the scene, and a failed cast compares type names.
#include <cstdint>

#include "engine/object.h"

namespace vemra {

enum ComponentKind : std::uint16_t {
    kKindKnown = 1,  // worked out; set on every component once looked at
    kKindSprite = 1 << 1,
    kKindParticles = 1 << 2,
    kKindCanvas = 1 << 3,
    kKindCanvasGroup = 1 << 4,
    kKindImage = 1 << 5,
    kKindText = 1 << 6,
    kKindRect = 1 << 7,
    kKindButton = 1 << 8,
    kKindGraphic = 1 << 9,    // an image or a text
    kKindClickable = 1 << 10,  // a selectable or a tap handler
    kKindCollider = 1 << 11,
};

std::uint16_t KindsOf(const Component& c);

// The first live component of the kind, as GetComponent<T> would find it.
template <class T>
T* FirstOfKind(const GameObject& o, std::uint16_t kind) {
    for (const auto& c : o.components())
        if (!c->isDestroyed() && (KindsOf(*c) & kind)) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace vemra
