/*
 * Keeps the object tree, works out world transforms from local ones, and turns changes of activity
 * into lifecycle hooks. Enabling, activating, reparenting and adding a component all lead to
 * RefreshState, which compares the wanted state with the last one reported and calls only the
 * hooks that differ. Children and components are held by shared pointers, while parent, owner and
 * scene are plain back pointers. Destroy only notes a deadline and queues a weak reference with
 * the scene.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace vemra {

// ---- Component ----

Component::~Component() = default;

std::string_view Component::typeName() const {
    const TypeInfo* t = type();
    return t ? std::string_view(t->name()) : std::string_view();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshState();
}

// Brings the hooks in line with the current state and does nothing when they already agree. Flags
// are set before each hook, so a hook that leads back here does not run twice. Awake waits for an
// active object but not for enabled_.
void Component::RefreshState() {
    if (destroyed_ || !owner_) return;
    Scene* scene = owner_->scene_;
    const bool object_active = owner_->activeInHierarchy();
    if (object_active && !awoken_) {
        awoken_ = true;
        Awake();
        if (destroyed_) return;
    }
    // Worked out afresh, since Awake may have disabled this component or switched its object off.
    const bool want = enabled_ && owner_->activeInHierarchy();
    if (want && !enabled_state_) {
        enabled_state_ = true;
        OnEnable();
        if (!started_ && !start_queued_ && scene) scene->QueueStart(this);
    } else if (!want && enabled_state_) {
        enabled_state_ = false;
        if (scene) scene->routines().StopAll(*this);
        OnDisable();
    }
}

// ---- GameObject ----

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return SceneManager::activeScene().CreateObject(std::move(name), parent);
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_self_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    // Under an inactive ancestor nothing changes in effect. The new value counts once that
    // ancestor is switched on and RefreshTree comes down here.
    if (parent_ && !parent_->activeInHierarchy()) return;
    RefreshTree();
}

void GameObject::RefreshTree() {
    if (destroyed_) return;
    // Copies: hooks may add components or children while we walk.
    auto comps = components_;
    for (auto& c : comps) c->RefreshState();
    auto kids = children_;
    for (auto& k : kids) k->RefreshTree();
}

// Scales, rotates, moves, then hands the result to the parent. Local (1, 0) with scale (2, 2),
// rotation 90 and position (5, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vec2 GameObject::TransformPoint(Vec2 local) const {
    Vec2 p{local.x * local_scale_.x, local.y * local_scale_.y};
    p = Rotate(p, local_rotation_) + local_position_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down, with the steps reversed. A scale of 0 has no inverse,
// so that axis gives 0 instead of a division by zero.
Vec2 GameObject::InverseTransformPoint(Vec2 world) const {
    Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - local_position_, -local_rotation_);
    return {local_scale_.x != 0 ? p.x / local_scale_.x : 0,
            local_scale_.y != 0 ? p.y / local_scale_.y : 0};
}

Vec2 GameObject::position() const {
    return parent_ ? parent_->TransformPoint(local_position_) : local_position_;
}

void GameObject::SetPosition(Vec2 world) {
    local_position_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    ++transform_version_;
}

float GameObject::rotation() const {
    return local_rotation_ + (parent_ ? parent_->rotation() : 0.0f);
}

void GameObject::SetRotation(float world_deg) {
    local_rotation_ = world_deg - (parent_ ? parent_->rotation() : 0.0f);
    ++transform_version_;
}

Vec2 GameObject::lossyScale() const {
    Vec2 s = local_scale_;
    if (parent_) {
        Vec2 ps = parent_->lossyScale();
        s = {s.x * ps.x, s.y * ps.y};
    }
    return s;
}

// Refuses itself and its own descendants, which would close a loop in the tree. World position and
// rotation are read before parent_ changes and written back after; the local scale is kept, so the
// world size may change.
void GameObject::SetParent(GameObject* parent, bool world_position_stays) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    Vec2 world = position();
    float world_rot = rotation();
    bool was_active = activeInHierarchy();
    // Holds a reference, because erasing from the sibling list could drop the last one.
    auto self = shared_from_this();
    auto& from = scene_->SiblingsOf(*this);
    std::erase(from, self);
    parent_ = parent;
    ++transform_version_;
    if (Engine::Exists()) Engine::Get().NoteHierarchyChange();
    (parent ? parent->children_ : scene_->roots_).push_back(self);
    if (world_position_stays) {
        SetPosition(world);
        SetRotation(world_rot);
    }
    if (was_active != activeInHierarchy()) RefreshTree();
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int GameObject::siblingIndex() const {
    auto& sibs = scene_->SiblingsOf(const_cast<GameObject&>(*this));
    for (size_t i = 0; i < sibs.size(); ++i)
        if (sibs[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& sibs = scene_->SiblingsOf(*this);
    auto self = shared_from_this();
    std::erase(sibs, self);
    // Clamped after the removal, so the last place equals the shortened size: among 4 siblings in
    // all, index 9 becomes 3.
    index = std::clamp(index, 0, static_cast<int>(sibs.size()));
    sibs.insert(sibs.begin() + index, self);
}

// Takes one name at a time: "door/../lamp" goes to door, back up, then to lamp. Empty parts and
// "." are passed over, an empty path gives this object, and ".." above a root gives null. The
// first live child of a name is taken, without trying later ones if the rest of the path fails.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            continue;
        }
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// owner_ must be set before RefreshState, which returns early without it. On an active object
// Awake and OnEnable therefore run inside this call.
Component* GameObject::AddComponent(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    if (scene_) scene_->TrackUpdates(raw);
    raw->RefreshState();
    return raw;
}

Component* GameObject::GetComponentByTypeName(std::string_view type_name) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && c->typeName() == type_name) return c.get();
    return nullptr;
}

// fn runs before the children are copied, so children it adds to this object are visited too.
void GameObject::Visit(const std::function<void(GameObject&)>& fn) {
    fn(*this);
    auto kids = children_;
    for (auto& k : kids) k->Visit(fn);
}

// ---- destruction ----

void Destroy(GameObject* object, float delay) {
    if (!object || object->destroyed_) return;
    // A negative delay counts as 0.
    double at = Time::time() + std::max(0.0f, delay);
    // An earlier or equal deadline wins. With one pending at 5, a call for 8 is ignored, while a
    // call for 3 lowers it and queues the object again.
    if (object->destroy_at_ >= 0 && object->destroy_at_ <= at) return;
    object->destroy_at_ = at;
    object->scene_->pending_objects_.push_back(object->weakSelf());
}

void Destroy(Component* component, float delay) {
    if (!component || component->destroyed_) return;
    double at = Time::time() + std::max(0.0f, delay);
    if (component->destroy_at_ >= 0 && component->destroy_at_ <= at) return;
    component->destroy_at_ = at;
    component->owner_->scene()->pending_components_.push_back(component->weakSelf());
}

}  // namespace vemra
