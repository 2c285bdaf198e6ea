#pragma once
// Weak handles: references between objects that read as empty once the target
// has been destroyed (at the end of the frame that destroyed it).
#include <memory>
#include <type_traits>

namespace vemra {

class GameObject;
class Component;

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    // The target, or nullptr when it is gone (or being torn down).
    T* get() const {
        auto p = ptr_.lock();
        if (!p || p->isDestroyed()) return nullptr;
        return static_cast<T*>(p.get());
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

    void Reset(T* target = nullptr) {
        if (!target) {
            ptr_.reset();
            return;
        }
        ptr_ = target->weakSelf();
    }

private:
    // Everything but a GameObject is a component; is_same works on incomplete types.
    using Base = std::conditional_t<std::is_same_v<std::remove_cv_t<T>, GameObject>, GameObject, Component>;
    std::weak_ptr<Base> ptr_;
};

}  // namespace vemra
