#pragma once
// Routines: C++20 coroutines owned by a component and stopped with it.
//
//   Routine Blink() { co_await Wait(0.5); light->SetActive(false); co_await NextFrame(); }
//   StartRoutine(*this, Blink());
//
// A routine runs at once until its first wait; later it resumes in the frame's
// routine phase. co_await of another Routine runs it to completion first.
#include <coroutine>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vemra {

class Component;
struct RoutineEntry;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        // What the innermost routine waits for; an empty wait is ready.
        double wake_time = -1;
        long wake_frame = -1;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> parent;
        RoutineEntry* entry = nullptr;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        void ClearWait() {
            wake_time = -1;
            wake_frame = -1;
            until = nullptr;
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    bool done() const { return !handle_ || handle_.done(); }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a child routine runs it inside the parent.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() const& noexcept { return {handle_}; }
    ChildAwaiter operator co_await() const&& noexcept { return {handle_}; }

private:
    Handle handle_;
};

// Waits that a routine can co_await.
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct Until {
    std::function<bool()> pred;
    explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// A running routine; stop it with StopRoutine. Reads as finished when gone.
class RoutineRef {
public:
    RoutineRef() = default;
    bool running() const;

private:
    friend class RoutineScheduler;
    std::weak_ptr<RoutineEntry> entry_;
};

struct RoutineEntry {
    std::weak_ptr<Component> owner;
    const Component* owner_key = nullptr;  // the owner's address, for finding its routines
    Routine::Handle root;
    Routine::Handle current;
    long started_frame = 0;
    bool stopped = false;
    bool running = false;
    ~RoutineEntry();
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineRef Start(Component& owner, Routine routine);
    void Stop(const RoutineRef& ref);
    void StopAll(const Component& owner);
    void StopEverything();
    // The frame's routine phase.
    void Run();
    size_t count() const { return entries_.size(); }

private:
    void Resume(RoutineEntry& e);
    std::vector<std::shared_ptr<RoutineEntry>> entries_;
    // The entries by owner, so stopping one component's routines does not look at
    // everyone's (a scene's teardown stops every component's).
    std::unordered_map<const Component*, std::vector<RoutineEntry*>> by_owner_;
};

// Starts a routine owned by a component of the active scene.
RoutineRef StartRoutine(Component& owner, Routine routine);
void StopRoutine(const RoutineRef& ref);
void StopAllRoutines(const Component& owner);

}  // namespace vemra
