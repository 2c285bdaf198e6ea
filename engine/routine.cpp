/*
 * Runs coroutines in step with the frame. A started routine gets a shared entry: root owns the
 * coroutine frame, and current names the innermost routine, the one to resume. An awaiter writes
 * its wait into the promise, and Run tests that wait before it resumes anything. Stopping only
 * sets a flag on the entry; Run or StopEverything lets the frame go later, so a routine can stop
 * itself while it executes. The owner is held weakly, and one found dead or inactive by Run ends
 * its routine.
 */
#include "engine/routine.h"

#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace vemra {

namespace {
// Half a frame: wait deadlines are sums of frame times and must not miss by rounding.
constexpr double kTimeSlack = 1e-5;
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// A finished child hands control straight to its parent through the returned handle, without
// waiting for the next Run. The parent becomes current first, so that its next wait is the one Run
// reads. A root has no parent, and the no-op handle gives control back to Resume.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.entry) p.entry->current = p.parent;
        p.parent.promise().ClearWait();
        return p.parent;
    }
    return std::noop_coroutine();
}

// The exception ends only the routine that threw: it is logged, the coroutine goes on to its final
// suspend, and an awaiting parent resumes as if the child had returned.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::Log(std::string("routine error: ") + e.what());
    } catch (...) {
        Debug::Log("routine error: unknown exception");
    }
}

// The child takes over the parent's entry, so a wait at any depth is found through current.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    cp.parent = parent;
    cp.entry = parent.promise().entry;
    if (cp.entry) cp.entry->current = child;
    return child;
}

// The frame condition makes even Wait(0) last until the next frame. For Wait(0.5) at time 10.0 in
// frame 600, both time 10.5 and frame 601 must be reached.
void Wait::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.ClearWait();
    p.wake_time = Time::time() + seconds;
    p.wake_frame = Time::frameCount() + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.ClearWait();
    p.wake_frame = Time::frameCount() + 1;
}

void Until::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.ClearWait();
    p.wake_frame = Time::frameCount() + 1;
    p.until = std::move(pred);
}

bool RoutineRef::running() const {
    auto e = entry_.lock();
    return e && !e->stopped && e->root && !e->root.done();
}

RoutineEntry::~RoutineEntry() {
    if (root) root.destroy();
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineRef RoutineScheduler::Start(Component& owner, Routine routine) {
    RoutineRef ref;
    if (!owner.isActiveAndEnabled()) {
        Debug::Log("routine not started: its owner is inactive");
        return ref;
    }
    auto e = std::make_shared<RoutineEntry>();
    e->owner = owner.weakSelf();
    e->owner_key = &owner;
    e->root = routine.release();
    e->current = e->root;
    e->root.promise().entry = e.get();
    e->started_frame = Time::frameCount();
    entries_.push_back(e);
    by_owner_[&owner].push_back(e.get());
    ref.entry_ = e;
    // The local e keeps the entry alive here even if the routine calls StopEverything before its
    // first wait.
    Resume(*e);
    return ref;
}

void RoutineScheduler::Resume(RoutineEntry& e) {
    e.running = true;
    e.current.promise().ClearWait();
    e.current.resume();
    e.running = false;
}

void RoutineScheduler::Stop(const RoutineRef& ref) {
    if (auto e = ref.entry_.lock()) e->stopped = true;
}

void RoutineScheduler::StopAll(const Component& owner) {
    auto it = by_owner_.find(&owner);
    if (it == by_owner_.end()) return;
    for (auto* e : it->second) e->stopped = true;
}

void RoutineScheduler::StopEverything() {
    for (auto& e : entries_) e->stopped = true;
    by_owner_.clear();
    // Entries being resumed stay alive through the resumer's own reference.
    std::vector<std::shared_ptr<RoutineEntry>> stopped;
    stopped.swap(entries_);
}

void RoutineScheduler::Run() {
    const double now = Time::time();
    const long frame = Time::frameCount();
    // Routines started during this phase wait for the next frame.
    const size_t n = entries_.size();
    // Indexed and checked against both sizes, since a resumed routine may start others, which can
    // reallocate the vector, or call StopEverything, which empties it.
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        std::shared_ptr<RoutineEntry> e = entries_[i];
        if (e->stopped || e->root.done()) continue;
        auto owner = e->owner.lock();
        if (!owner || !owner->isActiveAndEnabled()) {
            e->stopped = true;
            continue;
        }
        auto& p = e->current.promise();
        if (p.wake_frame >= 0 && frame < p.wake_frame) continue;
        if (p.wake_time >= 0 && now + kTimeSlack < p.wake_time) continue;
        if (p.until && !p.until()) continue;
        Resume(*e);
    }
    // Finished frames are destroyed only once the list is whole again: their locals'
    // destructors may start or stop routines.
    std::vector<std::shared_ptr<RoutineEntry>> running, finished;
    for (auto& e : entries_) (e->stopped || e->root.done() ? finished : running).push_back(std::move(e));
    entries_.swap(running);
    for (auto& e : finished) {
        // The owner may be gone by now, so owner_key serves only as a map key and is not
        // dereferenced.
        auto it = by_owner_.find(e->owner_key);
        if (it == by_owner_.end()) continue;
        std::erase(it->second, e.get());
        if (it->second.empty()) by_owner_.erase(it);
    }
}

RoutineRef StartRoutine(Component& owner, Routine routine) {
    return SceneManager::activeScene().routines().Start(owner, std::move(routine));
}

void StopRoutine(const RoutineRef& ref) { SceneManager::activeScene().routines().Stop(ref); }

void StopAllRoutines(const Component& owner) {
    SceneManager::activeScene().routines().StopAll(owner);
}

}  // namespace vemra
