/*
 * Registers the template fields of the basic scene components and holds their behaviour: point
 * tests for colliders, the call a tap makes, and the choice of camera with its conversions between
 * screen and world. The two conversions are inverses and share one scale, taken from
 * orthographicSize and the screen height.
 */
#include "engine/components.h"

#include <cmath>

#include "engine/scene.h"
#include "engine/ui.h"

namespace vemra {

VEMRA_REGISTER(SpriteRenderer) {
    t.field("sprite", &SpriteRenderer::sprite);
    t.field("color", &SpriteRenderer::color);
    t.field("sortingOrder", &SpriteRenderer::sortingOrder);
    t.field("flipX", &SpriteRenderer::flipX);
    t.field("flipY", &SpriteRenderer::flipY);
}

VEMRA_REGISTER(BoxCollider2D) {
    t.field("size", &BoxCollider2D::size);
    t.field("offset", &BoxCollider2D::offset);
    t.field("isTrigger", &BoxCollider2D::isTrigger);
    t.field("usedByPhysics", &BoxCollider2D::usedByPhysics);
    t.field("density", &BoxCollider2D::density);
    t.field("friction", &BoxCollider2D::friction);
    t.field("bounciness", &BoxCollider2D::bounciness);
}

VEMRA_REGISTER(CircleCollider2D) {
    t.field("radius", &CircleCollider2D::radius);
    t.field("offset", &CircleCollider2D::offset);
    t.field("isTrigger", &CircleCollider2D::isTrigger);
    t.field("usedByPhysics", &CircleCollider2D::usedByPhysics);
    t.field("density", &CircleCollider2D::density);
    t.field("friction", &CircleCollider2D::friction);
    t.field("bounciness", &CircleCollider2D::bounciness);
}

VEMRA_REGISTER(TapHandler) {}

VEMRA_REGISTER(Camera) {
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("backgroundColor", &Camera::backgroundColor);
}

// The point is brought into the object's local space, where size and offset are given. Edges count
// as inside: with size.x 2 and no offset, a local x of 1 hits and 1.1 misses.
bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    Vec2 local = gameObject().InverseTransformPoint(world) - offset;
    return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    Vec2 c = worldCenter();
    Vec2 s = gameObject().lossyScale();
    // A circle stays a circle under uneven scale by taking the larger axis; fabs keeps mirrored
    // objects positive. Radius 0.5 at scale (2, -3) gives 1.5.
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return (world - c).Length() <= r;
}

void TapHandler::OnPointerClick() {
    Component* c = target.get();
    if (!c) return;
    // A Selectable on the same object can block the tap; without one the call goes through.
    if (auto* b = gameObject().GetComponent<Selectable>(); b && !b->IsInteractable()) return;
    CallMethod(*c, method, arg);
}

// The type name is put in front only when the target sits on this object and this is its first
// TapHandler: "Door.Open(2)", otherwise "Open(2)".
std::string TapHandler::binding() const {
    std::string s;
    if (auto* c = target.get(); c && c->gameObject().GetComponent<TapHandler>() == this &&
                                &c->gameObject() == &gameObject())
        s = std::string(c->typeName()) + ".";
    s += method;
    if (!arg.empty()) s += "(" + arg + ")";
    return s;
}

// Prefers the first enabled camera tagged MainCamera on an active object, then the first enabled
// one; null if there is none.
Camera* Camera::main() {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    SceneManager::activeScene().Visit([&](GameObject& o) {
        if (tagged || !o.activeInHierarchy()) return;
        if (auto* c = o.GetComponent<Camera>(); c && c->enabled()) {
            if (!first) first = c;
            if (o.CompareTag("MainCamera")) tagged = c;
        }
    });
    return tagged ? tagged : first;
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    // orthographicSize is half the visible height: size 5 on 320 pixels gives 10 / 320 = 0.03125
    // units per pixel. Only the camera's position is applied, not its rotation or scale.
    float units_per_pixel = 2 * orthographicSize / static_cast<float>(Screen::height());
    Vec2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
    return gameObject().position() + (screen - centre) * units_per_pixel;
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    // The reciprocal of the scale above, so orthographicSize must not be zero: 320 / 10 puts a
    // point one unit right of the camera 32 pixels right of the centre.
    float pixels_per_unit = static_cast<float>(Screen::height()) / (2 * orthographicSize);
    Vec2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
    return centre + (world - gameObject().position()) * pixels_per_unit;
}

}  // namespace vemra
