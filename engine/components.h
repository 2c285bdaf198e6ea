#pragma once
// Built-in world components: sprite renderers, 2D colliders, tap bindings, the camera.
#include <string>

#include "engine/object.h"
#include "engine/registry.h"
#include "engine/sprite.h"

namespace vemra {

class SpriteRenderer : public Component {
    VEMRA_COMPONENT(SpriteRenderer)
public:
    SpriteRef sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;
    // Physics (engine/physics.h): a collider under a Rigidbody2D is always part of
    // the world; one without a body only when usedByPhysics is set (a static
    // body), so colliders that only catch taps never stop a falling thing.
    bool usedByPhysics = false;
    float density = 1;  // kg/m²
    float friction = 0.4f;
    float bounciness = 0;
    // True when the world point lies inside.
    virtual bool OverlapPoint(Vec2 world) const = 0;
    // Centre in world space.
    Vec2 worldCenter() const { return gameObject().TransformPoint(offset); }

protected:
    void OnEnable() override;   // in physics.cpp
    void OnDisable() override;  // in physics.cpp

private:
    friend class PhysicsWorld;
    int physics_slot_ = -1;  // its place in the physics world while it is in it
};

class BoxCollider2D : public Collider2D {
    VEMRA_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};
    bool OverlapPoint(Vec2 world) const override;
};

class CircleCollider2D : public Collider2D {
    VEMRA_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;
    bool OverlapPoint(Vec2 world) const override;
};

// Calls a named method when the object is tapped: a method of a component on the
// object ("Type.Method"), or of the nearest component up the tree that has it.
class TapHandler : public Component {
    VEMRA_COMPONENT(TapHandler)
public:
    Handle<Component> target;
    std::string method;
    std::string arg;  // as written in the template
    void OnPointerClick() override;
    // Binding text as written: "Method", "Method(arg)" or "Type.Method(arg)".
    std::string binding() const;
};

class Camera : public Component {
    VEMRA_COMPONENT(Camera)
public:
    float orthographicSize = 160;  // half the visible height in world units
    Color backgroundColor = Color::Black();
    static Camera* main();
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
};

// The screen in pixels, origin bottom-left, y up. Headless: the design size.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h) { width_ = w; height_ = h; }
    static constexpr float kDesignWidth = 180, kDesignHeight = 320;

private:
    static inline int width_ = 180;
    static inline int height_ = 320;
};

}  // namespace vemra
