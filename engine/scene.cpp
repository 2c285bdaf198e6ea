/*
 * Keeps a tree of shared objects and takes their components through start, update and teardown.
 * Objects are owned by their parent's child list or by the roots, while the start, update and
 * destroy queues hold weak pointers, so an entry whose target is gone is skipped. Hooks may
 * create, destroy or queue more while a phase runs, which is why the phases work on copies,
 * swapped-out batches or a fixed count. On the way out a component's routines are stopped first,
 * then OnDisable runs, then OnDestroy.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/time.h"

namespace vemra {

namespace {
constexpr double kTimeSlack = 1e-5;
}

Scene::Scene(int index, std::string name) : index_(index), name_(std::move(name)) {}

Scene::~Scene() { Unload(); }

// The flag makes a second call do nothing, such as the destructor's after an explicit Unload, and
// tells Teardown to leave the root list alone until it is cleared whole below.
void Scene::Unload() {
    if (tearing_down_) return;
    tearing_down_ = true;
    auto roots = roots_;
    Teardown(roots);
    roots_.clear();
    routines_.StopEverything();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::shared_ptr<GameObject>(new GameObject());
    obj->name_ = std::move(name);
    obj->scene_ = this;
    obj->parent_ = parent;
    GameObject* raw = obj.get();
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    return raw;
}

std::vector<std::shared_ptr<GameObject>>& Scene::SiblingsOf(GameObject& object) {
    return object.parent_ ? object.parent_->children_ : roots_;
}

// The roots are copied so that fn may add or remove roots during the walk.
void Scene::Visit(const std::function<void(GameObject&)>& fn) const {
    auto roots = roots_;
    for (auto& r : roots) r->Visit(fn);
}

namespace {
// Goes depth first, a parent before its children. An inactive or destroyed object hides its whole
// subtree, even children that are active themselves.
GameObject* FindTagged(const std::vector<std::shared_ptr<GameObject>>& objs, std::string_view tag) {
    for (const auto& o : objs) {
        if (o->isDestroyed() || !o->activeSelf()) continue;
        if (o->CompareTag(tag)) return o.get();
        if (auto* hit = FindTagged(o->children(), tag)) return hit;
    }
    return nullptr;
}

void CollectTagged(const std::vector<std::shared_ptr<GameObject>>& objs, std::string_view tag,
                   std::vector<GameObject*>& out) {
    for (const auto& o : objs) {
        if (o->isDestroyed() || !o->activeSelf()) continue;
        if (o->CompareTag(tag)) out.push_back(o.get());
        CollectTagged(o->children(), tag, out);
    }
}
}  // namespace

GameObject* Scene::FindWithTag(std::string_view tag) const { return FindTagged(roots_, tag); }

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    CollectTagged(roots_, tag, out);
    return out;
}

// Roots may share a name, so one that lacks the rest of the path does not end the search. For
// "room/door" the slash is at 4, and the roots named "room" are asked for "door" in turn until one
// has it.
GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->isDestroyed() || r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* hit = r->Find(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

void Scene::QueueStart(Component* c) {
    c->start_queued_ = true;
    start_queue_.push_back(c->weakSelf());
}

void Scene::TrackUpdates(Component* c) { updatable_.push_back(c->weakSelf()); }

void Scene::RunStarts() {
    // Components that start others' objects in Start get theirs in the same frame.
    while (!start_queue_.empty()) {
        std::vector<std::weak_ptr<Component>> batch;
        batch.swap(start_queue_);
        for (auto& w : batch) {
            auto c = w.lock();
            if (!c) continue;
            // Cleared before the checks, so a component that is inactive now leaves the queue and
            // can be queued again later.
            c->start_queued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::RunUpdates() {
    // Components tracked during this pass wait for the next one, and indexing stays valid when the
    // vector grows.
    const size_t n = updatable_.size();
    bool stale = false;
    for (size_t i = 0; i < n; ++i) {
        auto c = updatable_[i].lock();
        if (!c || c->destroyed_) {
            stale = true;
            continue;
        }
        if (c->started_ && c->isActiveAndEnabled()) {
            c->Update();
            stale |= c->no_update_;
        }
    }
    if (stale) std::erase_if(updatable_, [](const auto& w) {
        auto c = w.lock();
        return !c || c->destroyed_ || c->no_update_;
    });
}


void Scene::Teardown(GameObject& object) {
    if (object.destroyed_) return;
    std::vector<std::shared_ptr<GameObject>> one{object.shared_from_this()};
    Teardown(one);
}

void Scene::Teardown(const std::vector<std::shared_ptr<GameObject>>& objects) {
    // OnDisable for every tree, then OnDestroy for every tree, then they are gone:
    // hooks can still find the others while they run.
    std::vector<std::shared_ptr<Component>> all;
    for (const auto& object : objects)
        if (!object->destroyed_)
            object->Visit([&](GameObject& o) {
                for (auto& c : o.components_) all.push_back(c);
            });
    for (auto& c : all) {
        routines_.StopAll(*c);
        if (c->enabled_state_) {
            // Cleared before the hook, so a nested teardown does not run OnDisable a second time.
            c->enabled_state_ = false;
            c->OnDisable();
        }
    }
    for (auto& c : all)
        if (c->awoken_ && !c->destroyed_) c->OnDestroy();
    for (const auto& object : objects) {
        object->Visit([&](GameObject& o) {
            o.destroyed_ = true;
            for (auto& c : o.components_) c->destroyed_ = true;
        });
        // Only the top of each tree is unlinked; its descendants go with it.
        if (!tearing_down_) Detach(*object);
    }
}

void Scene::DestroyImmediate(GameObject* object) {
    if (object && !object->destroyed_) Teardown(*object);
}

void Scene::Detach(GameObject& object) {
    auto self = object.shared_from_this();
    std::erase(SiblingsOf(object), self);
}

// Components come before objects, so an object that a component's hook queues here can still go in
// the same call. Whatever is not due is put back: with destroy_at_ at 2.0, time 1.9 keeps it,
// while 1.999995 plus the slack lets it go.
void Scene::ProcessDestroys() {
    const double now = Time::time() + kTimeSlack;
    if (!pending_components_.empty()) {
        auto list = std::move(pending_components_);
        pending_components_.clear();
        for (auto& w : list) {
            auto c = w.lock();
            if (!c || c->destroyed_) continue;
            if (c->destroy_at_ > now) {
                pending_components_.push_back(w);
                continue;
            }
            routines_.StopAll(*c);
            if (c->enabled_state_) {
                c->enabled_state_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            std::erase(c->owner_->components_, c);
        }
    }
    if (!pending_objects_.empty()) {
        auto list = std::move(pending_objects_);
        pending_objects_.clear();
        for (auto& w : list) {
            auto o = w.lock();
            if (!o || o->destroyed_) continue;
            if (o->destroy_at_ > now) {
                pending_objects_.push_back(w);
                continue;
            }
            Teardown(*o);
        }
    }
}

}  // namespace vemra
