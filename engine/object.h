#pragma once
// Game objects and components: the tree, transforms, activity and the lifecycle.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace vemra {

class GameObject;
class Scene;
class TypeInfo;
struct RoutineEntry;
void Destroy(GameObject* object, float delay);
void Destroy(Component* component, float delay);

// Base of every component. Hooks run in this order: Awake, OnEnable, Start (before
// the first Update), Update ...; OnDisable and OnDestroy when it goes.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    // The registered type, or nullptr for types unknown to the registry.
    virtual const TypeInfo* type() const { return nullptr; }
    std::string_view typeName() const;

    // Called when a tap (press and release on this object) reaches it.
    virtual void OnPointerClick() {}

    std::weak_ptr<Component> weakSelf() { return weak_from_this(); }

    template <class T>
    T* GetComponent() const;

    // What the engine's passes take this component for (engine/component_kinds.h),
    // worked out once; 0 until then.
    std::uint16_t kinds() const { return kinds_; }
    void SetKinds(std::uint16_t kinds) const { kinds_ = kinds; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Overrides are called every frame. This one marks the component as having
    // nothing to update, and the scene stops calling it: never call it from an override.
    virtual void Update() { no_update_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend void Destroy(Component*, float);
    void RefreshState();  // runs Awake/OnEnable/OnDisable as activity changes

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabled_state_ = false;  // OnEnable ran and OnDisable has not
    bool start_queued_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool no_update_ = false;  // its Update is this class's empty one
    mutable std::uint16_t kinds_ = 0;
    double destroy_at_ = -1;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    // A new empty object, as a root of the active scene or under parent.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_self_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool isDestroyed() const { return destroyed_; }
    bool isDestroyPending() const { return destroy_at_ >= 0; }

    // Transform. Rotation is about z in degrees, counter-clockwise.
    Vec2 localPosition() const { return local_position_; }
    void SetLocalPosition(Vec2 p) {
        local_position_ = p;
        ++transform_version_;
    }
    float localRotation() const { return local_rotation_; }
    void SetLocalRotation(float deg) {
        local_rotation_ = deg;
        ++transform_version_;
    }
    Vec2 localScale() const { return local_scale_; }
    void SetLocalScale(Vec2 s) {
        local_scale_ = s;
        ++transform_version_;
    }
    // Goes up with every write to the local transform and every change of parent,
    // so a cache of world placement can tell when to work it out again.
    std::uint32_t transformVersion() const { return transform_version_; }
    Vec2 position() const;
    void SetPosition(Vec2 world);
    float rotation() const;
    void SetRotation(float world_deg);
    Vec2 lossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    GameObject* parent() const { return parent_; }
    // Moves this object under parent (nullptr: a scene root).
    void SetParent(GameObject* parent, bool world_position_stays = true);
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    // Descendant by a path of names separated by '/' ("door/knob").
    GameObject* Find(std::string_view path) const;
    // Path of names from the scene root down to this object.
    std::string path() const;
    bool IsChildOf(const GameObject* ancestor) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(std::shared_ptr<Component> component);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponentByTypeName(std::string_view type_name) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    std::weak_ptr<GameObject> weakSelf() { return weak_from_this(); }
    Scene* scene() const { return scene_; }

    // Visits this object and its descendants, parents first.
    void Visit(const std::function<void(GameObject&)>& fn);

private:
    friend class Scene;
    friend class Component;
    friend void Destroy(GameObject*, float);
    GameObject() = default;
    void RefreshTree();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool include_inactive, bool first_only) const;

    std::string name_;
    std::string tag_ = "Untagged";
    bool active_self_ = true;
    bool destroyed_ = false;
    double destroy_at_ = -1;
    Vec2 local_position_;
    float local_rotation_ = 0;
    Vec2 local_scale_{1, 1};
    std::uint32_t transform_version_ = 0;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

// Destroys the object (with its children and components) at the end of the frame
// in which delay seconds have passed.
void Destroy(GameObject* object, float delay);
void Destroy(Component* component, float delay);
inline void Destroy(GameObject* object) { Destroy(object, 0); }
inline void Destroy(Component* component) { Destroy(component, 0); }

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::shared_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = c.get();
    AddComponent(std::static_pointer_cast<Component>(std::move(c)));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool include_inactive,
                                   bool first_only) const {
    if (!include_inactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (first_only) return;
        }
    }
    for (const auto& child : children_) {
        child->CollectInChildren(out, include_inactive, first_only);
        if (first_only && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
    std::vector<T*> out;
    CollectInChildren(out, include_inactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool include_inactive) const {
    std::vector<T*> out;
    CollectInChildren(out, include_inactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace vemra
