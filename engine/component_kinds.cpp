/*
 * Works out a component's kind bits by dynamic_cast on the first request and stores them on the
 * component, so later requests return the stored mask.
 */
#include "engine/component_kinds.h"

#include "engine/components.h"
#include "engine/particles.h"
#include "engine/ui.h"

namespace vemra {

std::uint16_t KindsOf(const Component& c) {
    if (std::uint16_t k = c.kinds()) return k;
    // Starting from kKindKnown keeps the mask non-zero, so a component that matches no cast below
    // is still recognised as done. The tests are independent, so one component can carry several
    // bits.
    std::uint16_t k = kKindKnown;
    if (dynamic_cast<const SpriteRenderer*>(&c)) k |= kKindSprite;
    if (dynamic_cast<const ParticleSystem*>(&c)) k |= kKindParticles;
    if (dynamic_cast<const Canvas*>(&c)) k |= kKindCanvas;
    if (dynamic_cast<const CanvasGroup*>(&c)) k |= kKindCanvasGroup;
    if (dynamic_cast<const Image*>(&c)) k |= kKindImage;
    if (dynamic_cast<const Text*>(&c)) k |= kKindText;
    if (dynamic_cast<const RectTransform*>(&c)) k |= kKindRect;
    if (dynamic_cast<const Button*>(&c)) k |= kKindButton;
    if (dynamic_cast<const Graphic*>(&c)) k |= kKindGraphic;
    if (dynamic_cast<const Selectable*>(&c) || dynamic_cast<const TapHandler*>(&c)) k |= kKindClickable;
    if (dynamic_cast<const Collider2D*>(&c)) k |= kKindCollider;
    c.SetKinds(k);
    return k;
}

}  // namespace vemra
