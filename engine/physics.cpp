/*
 * Runs a Box2D world beside the object tree and keeps the two in step. Components enter and leave
 * through their OnEnable and OnDisable hooks; each fixed step then copies transforms and fields
 * into Box2D, advances it, and writes the moved bodies back to their objects. Contacts are queued
 * while Box2D works and handed to listeners afterwards, so handlers are free to change the world.
 * Version sums and cached keys let unchanged bodies and colliders be passed over. Game code works
 * in units and degrees, Box2D in metres and radians.
 */
#include "engine/physics.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/engine.h"

namespace vemra {

namespace {

constexpr float kScale = PhysicsWorld::kUnitsPerMeter;
constexpr float kRadToDeg = 1.0f / kDegToRad;
// Smaller than this (in units) a shape is no shape: Box2D cannot weigh it.
constexpr float kMinExtent = 0.05f;
// Transforms within this of what the last step wrote are taken as unmoved.
constexpr float kMoveTolerance = 1e-3f;

b2Vec2 ToMeters(Vec2 v) { return {v.x / kScale, v.y / kScale}; }
Vec2 ToUnits(b2Vec2 v) { return {v.x * kScale, v.y * kScale}; }

// Null once the engine is gone, so component hooks that run during shutdown leave the world alone.
PhysicsWorld* world() { return Engine::Exists() ? &Engine::Get().physics() : nullptr; }

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

// Everything a fixture is made from; a change rebuilds it.
struct ShapeKey {
    bool circle = false;
    Vec2 center;   // body-local, units
    float angle = 0;  // body-local, degrees
    Vec2 size;     // box: full size; circle: (radius, 0)
    bool trigger = false;
    float density = 0, friction = 0, bounciness = 0;
};

// Compared axis by axis, not by distance.
bool Near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= kMoveTolerance && std::fabs(a.y - b.y) <= kMoveTolerance; }

// Body-local placement is worked out from transforms the last step wrote, so it
// wobbles in the last bits; only a real change may rebuild a fixture (a rebuild
// ends and restarts its contacts).
bool Same(const ShapeKey& a, const ShapeKey& b) {
    // Placement and size get a tolerance, while density, friction and bounciness come straight
    // from fields and are compared exactly.
    return a.circle == b.circle && Near(a.center, b.center) && std::fabs(a.angle - b.angle) <= kMoveTolerance &&
           Near(a.size, b.size) && a.trigger == b.trigger && a.density == b.density &&
           a.friction == b.friction && a.bounciness == b.bounciness;
}

// Walks a copy of the list, which also keeps the components alive, because a handler may add or
// remove some. The destroyed flag is read at each turn, so one that an earlier handler got rid of
// is skipped.
void Deliver(GameObject& object, const std::function<void(PhysicsListener&)>& call) {
    auto comps = object.components();
    for (auto& c : comps) {
        if (c->isDestroyed()) continue;
        if (auto* l = dynamic_cast<PhysicsListener*>(c.get())) call(*l);
    }
}

}  // namespace

// Owns the Box2D world and one entry for each body and collider added. Entries sit behind
// unique_ptr, so their addresses hold while the vectors grow or are packed; fixtures, targets and
// attached lists rely on that. The slot in a component is its entry's index in the vector, or -1
// when it is not in the world.
struct PhysicsWorld::Impl : b2ContactListener {
    struct ColliderEntry;
    enum class ShapeKind { Box, Circle, None };
    // A collider's own fields that its fixture is made from.
    struct Fields {
        Vec2 offset, size;
        bool trigger = false;
        float density = 0, friction = 0, bounciness = 0;
        bool operator==(const Fields&) const = default;
    };
    // rb is a plain pointer into the component; self tells whether that component still exists
    // before rb is followed during teardown.
    struct BodyEntry {
        std::weak_ptr<Component> self;
        Rigidbody2D* rb = nullptr;
        b2Body* body = nullptr;
        Vec2 last_pos;
        float last_rot = 0;
        float mass_set = -1;  // fixedMass last applied
        // The object's transform versions up the tree when last_pos was taken.
        std::uint64_t stamp = 0;
        bool stamped = false;
        std::vector<ColliderEntry*> attached;  // colliders whose fixture lives on this body
    };
    struct ColliderEntry {
        std::weak_ptr<Component> self;
        Collider2D* col = nullptr;
        ShapeKind kind = ShapeKind::None;
        b2Fixture* fixture = nullptr;
        b2Body* static_body = nullptr;  // its own, when it has no rigid body
        BodyEntry* attached = nullptr;
        BodyEntry* target = nullptr;  // the body it belongs to, found when the tree changes
        ShapeKey key;
        // What the shape was last worked out from: with all of it unchanged it
        // would come out the same, so it is not worked out again.
        bool synced = false;
        BodyEntry* synced_target = nullptr;
        std::uint64_t stamp = 0;
        Fields fields;
    };
    // One party of a contact. The shared pointers keep collider, objects and body alive from the
    // callback until delivery, even if they are destroyed in between.
    struct Side {
        std::shared_ptr<Component> collider;
        std::shared_ptr<GameObject> object;
        std::shared_ptr<GameObject> body_object;  // rigid body's object when another one
        std::shared_ptr<Component> body;
        Vec2 velocity;
    };
    struct Event {
        bool trigger = false;
        bool enter = false;
        Side a, b;
        Vec2 point;
    };

    b2World world{b2Vec2(0, -9.81f)};
    // Removed entries leave a hole (col or rb null) until the next step packs them,
    // so adding and removing are constant time and the order stays that of adding.
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    // Holds plain pointers, so it must be emptied before entries can be freed; Resolve does that
    // ahead of Prune.
    std::vector<ColliderEntry*> unresolved;  // added since the last step
    int dead_bodies = 0, dead_colliders = 0;
    std::uint64_t bodies_version = 0;  // goes up as bodies come and go
    // The versions for which the targets were last worked out; Resolve compares them with the
    // current ones.
    std::uint64_t resolved_bodies = 0, resolved_tree = 0;
    std::vector<Event> events;

    Impl() { world.SetContactListener(this); }
    ~Impl() override {
        // Unhooks the listener first, then resets the components that outlive this world, so none
        // keeps a pointer to a freed body or a stale slot. An expired self means the plain pointer
        // must not be followed.
        world.SetContactListener(nullptr);
        for (auto& b : bodies)
            if (b->rb && !b->self.expired()) b->rb->body_ = nullptr, b->rb->slot_ = -1;
        for (auto& c : colliders)
            if (c->col && !c->self.expired()) c->col->physics_slot_ = -1;
    }

    static std::uint64_t TreeVersion() { return Engine::Exists() ? Engine::Get().hierarchyVersion() : 0; }

    // Changes whenever the transform of the object or of anything above it is written.
    static std::uint64_t Stamp(const GameObject& o) {
        // A sum serves because each version goes up on a write: an object and its two ancestors at
        // 3, 5 and 2 give 10, and moving the middle one gives 11.
        std::uint64_t s = 0;
        for (const GameObject* p = &o; p; p = p->parent()) s += p->transformVersion();
        return s;
    }

    static Fields FieldsOf(const ColliderEntry& e) {
        const Collider2D& c = *e.col;
        Fields f;
        f.offset = c.offset;
        // The casts rely on kind, which AddCollider set from the collider's real class.
        if (e.kind == ShapeKind::Circle) f.size = {static_cast<const CircleCollider2D&>(c).radius, 0};
        else if (e.kind == ShapeKind::Box) f.size = static_cast<const BoxCollider2D&>(c).size;
        f.trigger = c.isTrigger;
        f.density = c.density;
        f.friction = c.friction;
        f.bounciness = c.bounciness;
        return f;
    }

    // Changes both ends of the link together. The early return also keeps a collider from being
    // listed twice on one body.
    static void SetAttached(ColliderEntry& e, BodyEntry* b) {
        if (e.attached == b) return;
        if (e.attached) std::erase(e.attached->attached, &e);
        e.attached = b;
        if (b) b->attached.push_back(&e);
    }

    Side MakeSide(b2Fixture* f) {
        Side s;
        // SyncCollider stored the entry's address in the fixture. Without one the side stays
        // empty, and Record drops the event.
        auto* e = reinterpret_cast<ColliderEntry*>(f->GetUserData().pointer);
        if (!e) return s;
        // Gives null once the component is being deleted, which makes Record drop the event as
        // well.
        s.collider = e->self.lock();
        if (s.collider) s.object = e->col->gameObject().weakSelf().lock();
        if (e->attached) {
            s.body = e->attached->self.lock();
            // Set only when the body sits on another object; otherwise the same listeners would be
            // called twice.
            if (s.body && &s.body->gameObject() != &e->col->gameObject())
                s.body_object = s.body->gameObject().weakSelf().lock();
        }
        // Read during the callback, since the solver may have changed it by the time the event is
        // delivered.
        s.velocity = ToUnits(f->GetBody()->GetLinearVelocity());
        return s;
    }

    // Only queues the event: Box2D's world is locked during these callbacks, so a handler could
    // not create or destroy bodies here.
    void Record(b2Contact* contact, bool enter) {
        Event ev;
        ev.enter = enter;
        ev.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        ev.a = MakeSide(contact->GetFixtureA());
        ev.b = MakeSide(contact->GetFixtureB());
        if (!ev.a.collider || !ev.b.collider) return;
        // Sensors and exits have no contact point to report, so point keeps its default for them.
        if (enter && !ev.trigger && contact->GetManifold()->pointCount > 0) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            ev.point = ToUnits(wm.points[0]);
        }
        events.push_back(std::move(ev));
    }

    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

    // Destroying a touching fixture makes Box2D call EndContact at once, and MakeSide then reads
    // e.self and e.attached. Both must still be set at that moment, so the link is cut only
    // afterwards, and the static body goes last.
    void DestroyFixture(ColliderEntry& e) {
        if (e.fixture) e.fixture->GetBody()->DestroyFixture(e.fixture);
        e.fixture = nullptr;
        SetAttached(e, nullptr);
        if (e.static_body) world.DestroyBody(e.static_body);
        e.static_body = nullptr;
        // Forces a full pass in SyncCollider if the collider is still in use.
        e.synced = false;
    }

    void DestroyBody(BodyEntry& b) {
        // Fixtures go with the body; their colliders find a new home next step.
        for (auto* c : b.attached) c->fixture = nullptr, c->attached = nullptr, c->synced = false;
        b.attached.clear();
        if (b.body) world.DestroyBody(b.body);
        b.body = nullptr;
        if (!b.self.expired()) b.rb->body_ = nullptr, b.rb->slot_ = -1;
    }

    // The nearest rigid body up the tree that is in the world.
    BodyEntry* BodyFor(const Collider2D& c) {
        // Starts at the collider's own object. A slot below 0 means the rigid body is disabled, so
        // the search passes it and goes on upwards.
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
            for (const auto& comp : o->components()) {
                if (comp->isDestroyed()) continue;
                if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->slot_ >= 0)
                    return bodies[static_cast<size_t>(rb->slot_)].get();
            }
        return nullptr;
    }

    // Bodies are looked for again only when bodies came or went or the tree changed;
    // otherwise only for colliders added since the last step.
    void Resolve() {
        std::uint64_t tree = TreeVersion();
        if (tree != resolved_tree || bodies_version != resolved_bodies) {
            for (auto& c : colliders)
                if (c->col) c->target = BodyFor(*c->col);
            resolved_tree = tree;
            resolved_bodies = bodies_version;
        } else {
            for (auto* c : unresolved)
                if (c->col) c->target = BodyFor(*c->col);
        }
        unresolved.clear();
    }

    // Packs out removed entries once they are many, after Resolve has dropped every
    // pointer to a removed body.
    void Prune() {
        // Both limits must be passed, which keeps the cost of packing rare: with 40 entries, 20
        // holes stay, while 21 are packed out and leave 19.
        if (dead_colliders > 16 && dead_colliders * 2 > static_cast<int>(colliders.size())) {
            std::erase_if(colliders, [](const auto& c) { return !c->col; });
            // Slots are indices, so each survivor gets its new one straight away.
            for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->col->physics_slot_ = static_cast<int>(i);
            dead_colliders = 0;
        }
        if (dead_bodies > 16 && dead_bodies * 2 > static_cast<int>(bodies.size())) {
            // Removing a body raises bodies_version, so Resolve has just given every collider a
            // target among the living.
            std::erase_if(bodies, [](const auto& b) { return !b->rb; });
            for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->rb->slot_ = static_cast<int>(i);
            dead_bodies = 0;
        }
    }

    // Copies the fields on every step, but looks at the transform only when something up the tree
    // was written since the last look.
    void SyncBody(BodyEntry& b) {
        Rigidbody2D& rb = *b.rb;
        b2Body* body = b.body;
        // SetType drops pending forces, so only on a real change.
        if (body->GetType() != ToB2(rb.bodyType)) body->SetType(ToB2(rb.bodyType));
        body->SetGravityScale(rb.gravityScale);
        body->SetLinearDamping(std::max(0.0f, rb.drag));
        body->SetAngularDamping(std::max(0.0f, rb.angularDrag));
        // Changing this makes Box2D zero the spin and recompute the mass, so it is done only on a
        // real change.
        if (body->IsFixedRotation() != rb.freezeRotation) body->SetFixedRotation(rb.freezeRotation);
        GameObject& o = rb.gameObject();
        std::uint64_t stamp = Stamp(o);
        if (b.stamped && stamp == b.stamp) return;
        b.stamp = stamp;
        b.stamped = true;
        Vec2 p = o.position();
        float r = o.rotation();
        // A new stamp does not prove a move, as a change of scale raises it too. last_pos stays
        // put for tiny shifts, so they add up: after three nudges of 0.0004 the total of 0.0012
        // passes the tolerance.
        if (!Near(p, b.last_pos) || std::fabs(r - b.last_rot) > kMoveTolerance) {
            body->SetTransform(ToMeters(p), r * kDegToRad);
            // SetTransform does not wake a body, and a sleeping one would hang where it was put.
            body->SetAwake(true);
            b.last_pos = p;
            b.last_rot = r;
        }
    }

    // Works out the fixture this collider should have and rebuilds it only if that differs from
    // the current one. The fixture goes on the target body or, without one, on a static body of
    // the collider's own.
    void SyncCollider(ColliderEntry& e) {
        Collider2D& c = *e.col;
        BodyEntry* target = e.target;
        GameObject& o = c.gameObject();
        // With no rigid body above it and usedByPhysics off, the collider has no place in the
        // world and loses what it had.
        if (!target && !c.usedByPhysics) {
            if (e.fixture || e.static_body) DestroyFixture(e);
            return;
        }
        Fields fields = FieldsOf(e);
        std::uint64_t stamp = Stamp(o);
        if (e.synced && e.synced_target == target && e.stamp == stamp && e.fields == fields) return;
        if (e.kind == ShapeKind::None) return;
        // Where the body sits: the rigid body's, or the collider's own object.
        Vec2 body_pos = target ? target->rb->gameObject().position() : o.position();
        float body_rot = target ? target->rb->gameObject().rotation() : o.rotation();
        Vec2 scale = o.lossyScale();
        Vec2 abs_scale{std::fabs(scale.x), std::fabs(scale.y)};
        ShapeKey key;
        // Takes the centre to world space, then into the body's frame. With the body at (10, 0)
        // turned by 90 and the centre at (10, 5), the difference (0, 5) becomes (5, 0). Scale is
        // not undone, because Box2D bodies have none.
        key.center = Rotate(o.TransformPoint(c.offset) - body_pos, -body_rot);
        key.angle = o.rotation() - body_rot;
        if (e.kind == ShapeKind::Circle) {
            key.circle = true;
            // A circle cannot stretch, so the larger axis decides: radius 2 under scale (1, 3)
            // gives 6. A negative radius stays negative and is caught below as too small.
            key.size = {fields.size.x * std::max(abs_scale.x, abs_scale.y), 0};
        } else {
            // Mirrored objects have negative scale, but a box needs positive sides.
            key.size = {std::fabs(fields.size.x) * abs_scale.x, std::fabs(fields.size.y) * abs_scale.y};
        }
        key.trigger = c.isTrigger;
        key.density = std::max(0.0f, c.density);
        key.friction = std::max(0.0f, c.friction);
        key.bounciness = std::max(0.0f, c.bounciness);

        if (!target) {
            // Its own static body, moved along with the object.
            if (e.attached) DestroyFixture(e);
            if (!e.static_body) {
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position = ToMeters(o.position());
                def.angle = o.rotation() * kDegToRad;
                e.static_body = world.CreateBody(&def);
            } else {
                // Moves the existing body, so its fixture and contacts survive. The distance is
                // turned back into units and the tolerance into radians to compare like with like.
                b2Vec2 want = ToMeters(o.position());
                float angle = o.rotation() * kDegToRad;
                if ((e.static_body->GetPosition() - want).Length() * kScale > kMoveTolerance ||
                    std::fabs(e.static_body->GetAngle() - angle) > kMoveTolerance * kDegToRad)
                    e.static_body->SetTransform(want, angle);
            }
        } else if (e.static_body || (e.fixture && e.attached != target)) {
            // A Box2D fixture cannot change bodies, so moving to another home means starting over.
            DestroyFixture(e);
        }
        b2Body* body = target ? target->body : e.static_body;
        // Noted before the returns below, so a shape too small to build is not worked out again on
        // every step.
        e.synced = true;
        e.synced_target = target;
        e.stamp = stamp;
        e.fields = fields;
        // The fixture stays, and with it the contacts in progress.
        if (e.fixture && Same(e.key, key)) return;
        if (e.fixture) body->DestroyFixture(e.fixture);
        e.fixture = nullptr;
        // Linked even if no fixture follows, so that DestroyBody can still reset this entry.
        SetAttached(e, target);
        e.key = key;
        bool degenerate = key.circle ? key.size.x < kMinExtent
                                     : (key.size.x < kMinExtent || key.size.y < kMinExtent);
        // The collider stays registered without a fixture and gets one when its size or scale
        // grows enough.
        if (degenerate) return;

        b2CircleShape circle;
        b2PolygonShape box;
        b2FixtureDef def;
        if (key.circle) {
            circle.m_p = ToMeters(key.center);
            circle.m_radius = key.size.x / kScale;
            def.shape = &circle;
        } else {
            // SetAsBox takes half sizes, so a box 3 units wide goes in as 1.5 units, converted to
            // metres.
            box.SetAsBox(key.size.x / 2 / kScale, key.size.y / 2 / kScale, ToMeters(key.center),
                         key.angle * kDegToRad);
            def.shape = &box;
        }
        def.isSensor = key.trigger;
        def.density = key.density;
        def.friction = key.friction;
        def.restitution = key.bounciness;
        // This is how MakeSide finds its way back from a contact to the collider.
        def.userData.pointer = reinterpret_cast<uintptr_t>(&e);
        e.fixture = body->CreateFixture(&def);
        // A new fixture can make Box2D recompute the mass from densities, so SyncMass, later in
        // the same step, is told to apply fixedMass again.
        if (target) target->mass_set = -1;
    }

    // Applies fixedMass to a dynamic body when it changed or a fixture was rebuilt. A value of 0
    // or less leaves the mass that the densities give.
    void SyncMass(BodyEntry& b) {
        if (b.body->GetType() != b2_dynamicBody) return;
        float want = b.rb->fixedMass;
        if (want == b.mass_set) return;
        // Goes back to the shapes' own mass first, so that an earlier override is not scaled a
        // second time.
        b.body->ResetMassData();
        if (want > 0) {
            b2MassData md;
            b.body->GetMassData(&md);
            // A shape mass of 2 with inertia 3 and a wanted mass of 6 gives inertia 9. With no
            // mass to scale from, the inertia of a solid disc of radius 0.25 m is used.
            float old = md.mass;
            // Keep the shape's spread of mass: inertia scales with the mass.
            md.I = old > 0 ? md.I * want / old : want * 0.5f * (0.25f * 0.25f);
            md.mass = want;
            b.body->SetMassData(&md);
        }
        b.mass_set = want;
    }

    // Hands over what AddForce and AddTorque gathered since the last step. When a frame runs
    // several steps, a force added before it acts in the first one only.
    void ApplyPending(BodyEntry& b) {
        Rigidbody2D& rb = *b.rb;
        b2Body* body = b.body;
        if (body->GetType() == b2_dynamicBody) {
            if (rb.impulse_.x != 0 || rb.impulse_.y != 0)
                body->ApplyLinearImpulseToCenter(ToMeters(rb.impulse_), true);
            // Torque is force times length, so the unit scale comes in twice, while a plain force
            // or impulse takes it once.
            if (rb.angular_impulse_ != 0)
                body->ApplyAngularImpulse(rb.angular_impulse_ / (kScale * kScale), true);
            if (rb.force_.x != 0 || rb.force_.y != 0) body->ApplyForceToCenter(ToMeters(rb.force_), true);
            if (rb.torque_ != 0) body->ApplyTorque(rb.torque_ / (kScale * kScale), true);
        }
        // Cleared for static and kinematic bodies too, or the push would go off when they turn
        // dynamic.
        rb.force_ = rb.impulse_ = {};
        rb.torque_ = rb.angular_impulse_ = 0;
    }

    void WriteBack(BodyEntry& b) {
        b2Body* body = b.body;
        // Sleeping and static bodies have not been moved by the step, so their transforms and
        // versions stay untouched.
        if (body->GetType() == b2_staticBody || !body->IsAwake()) return;
        GameObject& o = b.rb->gameObject();
        std::uint32_t before = o.transformVersion();
        o.SetPosition(ToUnits(body->GetPosition()));
        o.SetRotation(body->GetAngle() * kRadToDeg);
        // Read back through the tree, because SyncBody compares against values worked out the same
        // way, rounding included.
        b.last_pos = o.position();
        b.last_rot = o.rotation();
        // Our own write moves the body's colliders with it: their shapes, relative
        // to it, stay as they are.
        std::uint32_t moved = o.transformVersion() - before;
        // Both setters raise the version, and the stamps are raised by as much, so the next step
        // does not take this write for a move by the game. Attached colliders have this object in
        // their chain, so their sums grew equally.
        b.stamp += moved;
        for (auto* c : b.attached) c->stamp += moved;
    }

    // Runs one fixed step. Mass comes after the colliders because it depends on their fixtures,
    // and pending forces come after the mass they act on.
    void Step() {
        Resolve();
        Prune();
        // Shapes sit relative to their objects, not to where the bodies were, so
        // colliders go first and each body is visited once.
        for (auto& c : colliders)
            if (c->col) SyncCollider(*c);
        for (auto& b : bodies)
            if (b->rb) SyncBody(*b), SyncMass(*b), ApplyPending(*b);
        // 8 velocity and 3 position iterations.
        world.Step(PhysicsWorld::kFixedStep, 8, 3);
        for (auto& b : bodies)
            if (b->rb) WriteBack(*b);
    }

    // Tells one side about the other: first the listeners on the collider's object, then those on
    // its rigid body's object if that is another one. It skips a side that was destroyed while the
    // event waited.
    void DeliverSide(const Side& me, const Side& other, const Event& ev) {
        if (!me.collider || me.collider->isDestroyed() || !me.object || me.object->isDestroyed()) return;
        auto& mine = static_cast<Collider2D&>(*me.collider);
        // Not null, as Record drops such events, but it may be destroyed already and kept alive
        // only by the event.
        auto& theirs = static_cast<Collider2D&>(*other.collider);
        Collision2D info;
        if (!ev.trigger) {
            info.collider = &theirs;
            info.otherCollider = &mine;
            info.rigidbody = static_cast<Rigidbody2D*>(other.body.get());
            info.gameObject = other.object.get();
            // The other's motion as seen from this side: moving at (3, 0) towards something at
            // (-1, 0) gives (-4, 0).
            info.relativeVelocity = other.velocity - me.velocity;
            info.point = ev.point;
        }
        auto call = [&](PhysicsListener& l) {
            if (ev.trigger) ev.enter ? l.OnTriggerEnter2D(theirs) : l.OnTriggerExit2D(theirs);
            else ev.enter ? l.OnCollisionEnter2D(info) : l.OnCollisionExit2D(info);
        };
        Deliver(*me.object, call);
        if (me.body_object && !me.body_object->isDestroyed()) Deliver(*me.body_object, call);
    }

    // Handlers may disable colliders, which ends contacts and queues more events. Each batch is
    // therefore moved out before it is walked, and the loop goes on until no new ones appear.
    void Dispatch() {
        while (!events.empty()) {
            auto batch = std::move(events);
            events.clear();
            for (auto& ev : batch) {
                DeliverSide(ev.a, ev.b, ev);
                DeliverSide(ev.b, ev.a, ev);
            }
        }
    }
};

// ---- world ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Turns frame time into whole fixed steps and carries the remainder over to the next frame. Events
// go out after each step, so the next step already sees what the handlers changed.
void PhysicsWorld::Update(float dt) {
    impl_->Dispatch();  // exits from colliders removed since the last step
    accumulator_ += dt;
    int n = 0;
    // A hair of slack: frames of 1/60 s must add up to whole steps when they should.
    while (accumulator_ + 1e-7 >= kFixedStep) {
        // Past the cap the backlog is thrown away, so after a long stall the simulation falls
        // behind real time instead of making the following frames slow as well.
        if (n == kMaxStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        accumulator_ -= kFixedStep;
        ++n;
        ++steps_;
        impl_->Step();
        impl_->Dispatch();
    }
}

Vec2 PhysicsWorld::gravity() const { return ToUnits(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) { impl_->world.SetGravity(ToMeters(g)); }
// Holes left by removed bodies do not count.
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()) - impl_->dead_bodies; }

// Creates the Box2D body at once, at rest and at the object's placement. last_pos starts from the
// same placement, so the first SyncBody does not take it for a move. A body already in the world
// is left alone.
void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.slot_ >= 0) return;
    auto e = std::make_unique<Impl::BodyEntry>();
    e->self = rb.weakSelf();
    e->rb = &rb;
    GameObject& o = rb.gameObject();
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position = ToMeters(o.position());
    def.angle = o.rotation() * kDegToRad;
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = rb.freezeRotation;
    e->body = impl_->world.CreateBody(&def);
    e->last_pos = o.position();
    e->last_rot = o.rotation();
    rb.body_ = e->body;
    rb.slot_ = static_cast<int>(impl_->bodies.size());
    impl_->bodies.push_back(std::move(e));
    // Makes the next Resolve look again for the body of each collider.
    ++impl_->bodies_version;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (rb.slot_ < 0) return;
    auto& e = *impl_->bodies[static_cast<size_t>(rb.slot_)];
    // Must come before e.rb and e.self are cleared, since DestroyBody reads both.
    impl_->DestroyBody(e);
    e.rb = nullptr;
    e.self.reset();
    rb.body_ = nullptr;
    rb.slot_ = -1;
    ++impl_->dead_bodies;
    ++impl_->bodies_version;
}

// Only registers the collider; its fixture is made in the next step, so until then it touches
// nothing.
void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.physics_slot_ >= 0) return;
    auto e = std::make_unique<Impl::ColliderEntry>();
    e->self = c.weakSelf();
    e->col = &c;
    // A collider of any other class keeps kind None and never gets a fixture.
    if (dynamic_cast<CircleCollider2D*>(&c)) e->kind = Impl::ShapeKind::Circle;
    else if (dynamic_cast<BoxCollider2D*>(&c)) e->kind = Impl::ShapeKind::Box;
    c.physics_slot_ = static_cast<int>(impl_->colliders.size());
    impl_->unresolved.push_back(e.get());
    impl_->colliders.push_back(std::move(e));
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    if (c.physics_slot_ < 0) return;
    auto& e = *impl_->colliders[static_cast<size_t>(c.physics_slot_)];
    // Done while e.self is still set, so the exits this causes are recorded; Update or the running
    // Dispatch delivers them.
    impl_->DestroyFixture(e);
    e.col = nullptr;
    e.self.reset();
    e.target = nullptr;
    c.physics_slot_ = -1;
    ++impl_->dead_colliders;
}

// ---- components ----

VEMRA_REGISTER(Rigidbody2D) {
    t.field("bodyType", &Rigidbody2D::bodyType);
    t.field("gravityScale", &Rigidbody2D::gravityScale);
    t.field("drag", &Rigidbody2D::drag);
    t.field("angularDrag", &Rigidbody2D::angularDrag);
    t.field("freezeRotation", &Rigidbody2D::freezeRotation);
    // The registered name "mass" sets fixedMass, whereas mass() reads the value Box2D holds.
    t.field("mass", &Rigidbody2D::fixedMass);
}

// Names must match in case as well; on anything else out keeps its value.
void FieldCodec<RigidbodyType2D>::Assign(RigidbodyType2D& out, const Json& v, BindContext& ctx) {
    if (v.is_string()) {
        auto s = v.get<std::string>();
        if (s == "Dynamic") return void(out = RigidbodyType2D::Dynamic);
        if (s == "Kinematic") return void(out = RigidbodyType2D::Kinematic);
        if (s == "Static") return void(out = RigidbodyType2D::Static);
    }
    ctx.Error("expected \"Dynamic\", \"Kinematic\" or \"Static\", got " + v.dump());
}

void Rigidbody2D::OnEnable() {
    if (auto* w = world()) w->AddBody(*this);
}

// The body is destroyed, so its velocity is lost and a later enable starts from rest. Pending
// forces are dropped too.
void Rigidbody2D::OnDisable() {
    if (auto* w = world()) w->RemoveBody(*this);
    force_ = impulse_ = {};
    torque_ = angular_impulse_ = 0;
}

Vec2 Rigidbody2D::velocity() const { return body_ ? ToUnits(body_->GetLinearVelocity()) : Vec2{}; }

// Ignored while the component is not in the world; the value is not kept for later.
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_) body_->SetLinearVelocity(ToMeters(v));
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0; }

void Rigidbody2D::SetAngularVelocity(float deg_per_s) {
    if (body_) body_->SetAngularVelocity(deg_per_s * kDegToRad);
}

float Rigidbody2D::mass() const { return body_ ? body_->GetMass() : 0; }
// Reads the body while there is one, so a new position set on the object shows here only after the
// next step.
Vec2 Rigidbody2D::position() const { return body_ ? ToUnits(body_->GetPosition()) : gameObject().position(); }
float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : gameObject().rotation(); }
bool Rigidbody2D::isAwake() const { return body_ && body_->IsAwake(); }

// Adds up until the next step takes it; without a body it is dropped.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_) return;
    (mode == ForceMode2D::Force ? force_ : impulse_) += force;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    (mode == ForceMode2D::Force ? torque_ : angular_impulse_) += torque;
}

void Collider2D::OnEnable() {
    if (auto* w = world()) w->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (auto* w = world()) w->RemoveCollider(*this);
}

}  // namespace vemra
