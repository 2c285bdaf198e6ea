#pragma once
// A hold on the HUD's input interceptor. Taps on the stage and the header are
// blocked while any lock is held (or the plain InterceptInput(true) is on), and
// free again once every holder has released its lock or gone: a lock kept in a
// routine or a component goes with it, so a room left mid-animation never leaves
// the next room deaf. Locks are counted: one holder never frees another's.
#include <memory>

#include "engine/handle.h"

namespace vemra {

class UIController;

class InputLock {
public:
    InputLock() = default;
    InputLock(InputLock&& o) noexcept : ui_(std::move(o.ui_)), count_(std::move(o.count_)) { o.count_.reset(); }
    InputLock& operator=(InputLock&& o) noexcept;
    InputLock(const InputLock&) = delete;
    InputLock& operator=(const InputLock&) = delete;
    ~InputLock() { Release(); }

    // Idempotent; a lock whose HUD has gone releases nothing.
    void Release();
    bool held() const { return !count_.expired(); }

private:
    friend class UIController;
    InputLock(Handle<UIController> ui, std::weak_ptr<int> count) : ui_(std::move(ui)), count_(std::move(count)) {}
    Handle<UIController> ui_;
    std::weak_ptr<int> count_;
};

}  // namespace vemra
