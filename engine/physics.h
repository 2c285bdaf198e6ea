#pragma once
// 2D rigid bodies, their colliders and contact callbacks, on Box2D.
//
// Scale: world units are design units (the 180 x 320 design space), and Box2D
// works in metres of 32 units, so a room is about 5.6 m x 10 m and things fall
// like objects on a phone screen. Gravity is (0, -9.81) m/s², i.e. -313.92
// units/s². Everything the game passes in is in world units:
//   - velocity in units/s, angular velocity in degrees/s;
//   - force in kg·units/s² (a force F held for one 0.02 s step adds F·0.02 / mass
//     units/s), torque in kg·units²/s²;
//   - mass is the colliders' density (kg/m², default 1) × their area in m², so a
//     circle of radius 4 units weighs π·(4/32)² ≈ 0.049 kg and a force of
//     (350, 700) added once throws it at about (143, 285) units/s.
// The world steps in fixed steps of 0.02 s whatever the frame rate; transforms
// follow the bodies after each step, and an object moved by code takes its body
// with it (a teleport) before the next step.
#include <memory>
#include <vector>

#include "engine/components.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/registry.h"

class b2Body;

namespace vemra {

class Rigidbody2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

template <>
struct FieldCodec<RigidbodyType2D> {
    static void Assign(RigidbodyType2D& out, const Json& v, BindContext& ctx);
};

// What a collision callback is told. The pointers are valid during the call only.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this side's collider
    Rigidbody2D* rigidbody = nullptr;     // the other's body, if it has one
    GameObject* gameObject = nullptr;     // the other collider's object
    Vec2 relativeVelocity;                // the other's velocity minus ours, units/s
    Vec2 point;                           // a contact point (enter only), world units
};

// Components that want contact callbacks implement this. Callbacks go to every
// component on the collider's object and on its rigid body's object, after the
// physics step that found the contact (so handlers may change the world).
class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

class Rigidbody2D : public Component {
    VEMRA_COMPONENT(Rigidbody2D)
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    float drag = 0;            // linear damping
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    // Above 0: the body weighs this many kg instead of its colliders' density x area.
    float fixedMass = 0;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees/s, counter-clockwise
    void SetAngularVelocity(float deg_per_s);
    float mass() const;
    Vec2 position() const;
    float rotation() const;
    bool isAwake() const;

    // Force mode: held during the next fixed step (added forces sum up).
    // Impulse mode: the whole change of momentum at once, before the next step.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    b2Body* body_ = nullptr;  // owned by the world
    int slot_ = -1;           // its place in the world while it is in it
    Vec2 force_, impulse_;
    float torque_ = 0, angular_impulse_ = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static constexpr float kFixedStep = 0.02f;
    static constexpr float kUnitsPerMeter = 32;
    // At most this many steps in one frame; a longer frame drops the rest.
    static constexpr int kMaxStepsPerFrame = 5;

    // Runs as many fixed steps as the time since the last one allows.
    void Update(float dt);

    Vec2 gravity() const;  // units/s²
    void SetGravity(Vec2 g);
    // Fixed steps run since the world was made.
    long fixedStepCount() const { return steps_; }
    int bodyCount() const;

    // Called by the components.
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    double accumulator_ = 0;
    long steps_ = 0;
};

}  // namespace vemra
