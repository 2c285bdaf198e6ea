#pragma once
// Tweens: values driven over time on weak targets, and sequences of them.
//
//   Tweens::Move(door, {0, 20}, 0.5f).SetEase(Ease::OutBounce).OnComplete([] { ... });
//   auto seq = Tweens::Sequence();
//   seq.Append(Tweens::Scale(window, 1.1f, 0.05f)).Append(Tweens::Scale(window, 1, 0.1f));
//   co_await Done(seq);
//
// Time: every TweenManager::Update after a tween is made advances it by that frame's
// dt, so one made in a component's update or a routine has moved by the end of the
// same frame, and a routine that waits as long as the tween runs finds it finished.
// One made during the tween phase (in a tween's callback) starts with the next frame.
// Start values are read when a tween starts (after its delay; a sequence's legs when
// each leg starts) and kept across loops.
//
// Targets are weak: a tween whose target is destroyed stops silently, without
// callbacks. A rect transform and its object count as one target.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/ease.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace vemra {

class SpriteRenderer;
class Graphic;
class CanvasGroup;
class RectTransform;
class AudioSource;

enum class LoopType {
    Restart,  // each loop starts again from the start values
    Yoyo,     // every second loop runs backwards
};

// What a tween works on, held weakly: an object, a component, or nothing.
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(GameObject* object);
    TweenTarget(Component* component);
    template <class T>
    TweenTarget(const Handle<T>& h) : TweenTarget(h.get()) {}

    bool given() const { return id_ != nullptr; }
    // Given and not destroyed.
    bool alive() const;
    // Same object or component (a rect transform matches its object).
    bool Matches(const TweenTarget& other) const;

private:
    std::weak_ptr<GameObject> object_;
    std::weak_ptr<Component> component_;
    const void* id_ = nullptr;
    const void* alias_ = nullptr;
};

namespace tween_detail {

struct Core;

// The value a tween drives: reads its start when the tween starts, then applies
// eased progress k (0 at the start value, 1 at the end value). Capture and Apply
// return false, doing nothing, once the target is gone.
struct Track {
    virtual ~Track() = default;
    virtual bool Alive() const = 0;
    virtual bool Capture(bool relative) = 0;
    virtual bool Apply(float k) = 0;
};

inline float Lerp(float a, float b, float k) { return a + (b - a) * k; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float k) { return Vec2::Lerp(a, b, k); }
inline Color Lerp(Color a, Color b, float k) { return Color::Lerp(a, b, k); }
inline float Add(float a, float b) { return a + b; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// A value behind a getter and a setter, alive while its owner (if any) is.
template <class V>
struct FunctionTrack final : Track {
    TweenTarget owner;
    std::function<V()> get;
    std::function<void(V)> set;
    V end{}, from{}, to{};
    bool Alive() const override { return !owner.given() || owner.alive(); }
    bool Capture(bool relative) override {
        if (!Alive()) return false;
        from = get();
        to = relative ? Add(from, end) : end;
        return true;
    }
    bool Apply(float k) override {
        if (!Alive()) return false;
        set(Lerp(from, to, k));
        return true;
    }
};

}  // namespace tween_detail

class TweenRef;

// Settings and control shared by TweenRef and SequenceRef. Setters return the ref
// (by value) for chaining. On a tween that is gone every call does nothing.
template <class Self>
class TweenOps {
public:
    // Flashes are read by Ease::Flash only.
    Self SetEase(Ease ease, int flashes = 1) const;
    // Seconds before the tween starts (inside a sequence: before it starts there).
    Self SetDelay(float seconds) const;
    // count < 0 loops for ever (counted as once inside a sequence); 0 counts as 1.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const;
    // The end value is an offset from the start value.
    Self SetRelative(bool relative = true) const;
    // Kill per target and destroyed-target stops also look at this (sequences and
    // generic tweens mostly; the value tweens already have their target).
    Self SetTarget(TweenTarget target) const;
    // Runs once, when the last loop ends or Complete() is called.
    Self OnComplete(std::function<void()> fn) const;
    // Runs after every frame's new value is applied.
    Self OnUpdate(std::function<void()> fn) const;
    // Runs when the tween is killed before it completes (through a ref or its
    // target); not on KillAll or when its target is destroyed.
    Self OnKill(std::function<void()> fn) const;

    // Jumps to the end (a sequence runs its remaining legs and callbacks in order),
    // fires the completion callback and ends. With endless loops: the end of the
    // current loop. Does nothing to a leg inside a sequence.
    void Complete() const;
    // Ends the tween where it is; with complete, Complete() instead.
    void Kill(bool complete = false) const;

    // Still to run or running: reads false once done or killed.
    [[nodiscard]] bool IsActive() const;
    // Seconds since it was made, delay included.
    [[nodiscard]] float Elapsed() const;
    // One loop, delay not included.
    [[nodiscard]] float Duration() const;

protected:
    TweenOps() = default;
    explicit TweenOps(std::weak_ptr<tween_detail::Core> core) : core_(std::move(core)) {}
    Self self() const { return Self(core_); }
    std::weak_ptr<tween_detail::Core> core_;
    friend class TweenRef;
    friend class SequenceRef;
};

// A running tween, held weakly: it reads inactive once done or killed.
class TweenRef : public TweenOps<TweenRef> {
public:
    TweenRef() = default;
    explicit TweenRef(std::weak_ptr<tween_detail::Core> core) : TweenOps(std::move(core)) {}
    template <class S>
    TweenRef(const TweenOps<S>& other) : TweenOps(other.core_) {}
};

// A sequence: a timeline of tweens and callbacks, itself a tween. Legs appended
// become part of it (they no longer run on their own); leftover frame time flows
// into the next leg, so its timing is exact. Its default ease is linear.
class SequenceRef : public TweenOps<SequenceRef> {
public:
    SequenceRef() = default;
    explicit SequenceRef(std::weak_ptr<tween_detail::Core> core) : TweenOps(std::move(core)) {}

    // At the end of what is there.
    SequenceRef Append(TweenRef tween) const;
    // At the start time of the last tween, callback or interval added.
    SequenceRef Join(TweenRef tween) const;
    // At the given time from the sequence's start.
    SequenceRef Insert(float at, TweenRef tween) const;
    // At the start, moving everything else later by its length.
    SequenceRef Prepend(TweenRef tween) const;
    SequenceRef AppendCallback(std::function<void()> fn) const;
    SequenceRef InsertCallback(float at, std::function<void()> fn) const;
    SequenceRef AppendInterval(float seconds) const;
    SequenceRef PrependInterval(float seconds) const;
};

extern template class TweenOps<TweenRef>;
extern template class TweenOps<SequenceRef>;

// co_await Done(tween): resumes once the tween is no longer active (done, killed or
// stopped with its target); at once if it already is.
[[nodiscard]] inline Until Done(TweenRef tween) {
    return Until([tween] { return !tween.IsActive(); });
}

// The tweens of one engine; the frame loop calls Update once per frame.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Update(float dt);
    // Ends every tween without callbacks; with complete, completes them instead.
    void KillAll(bool complete = false);
    // Tweens on the target, and sequences with a leg on it still to run; returns
    // how many were ended.
    int Kill(const TweenTarget& target, bool complete = false);
    int Complete(const TweenTarget& target);
    [[nodiscard]] bool IsTweening(const TweenTarget& target) const;
    // Top-level tweens and sequences running.
    [[nodiscard]] int activeCount() const;

    // Takes a new tween (or sequence) into the running set.
    void Add(std::shared_ptr<tween_detail::Core> core);

private:
    template <class Fn>
    void ForEachMatching(const TweenTarget& target, Fn fn);

    std::vector<std::shared_ptr<tween_detail::Core>> tweens_;
    std::vector<std::shared_ptr<tween_detail::Core>> added_;  // made during Update
    bool updating_ = false;
};

namespace tween_detail {
// A value tween on the engine's manager, ease out-quad.
TweenRef Make(TweenTarget target, std::unique_ptr<Track> track, float duration);
}  // namespace tween_detail

// Makers of tweens on the engine's manager. A missing or destroyed target gives an
// inactive ref. None is [[nodiscard]]: fire and forget is the common case.
namespace Tweens {

// World position, and one axis of it.
TweenRef Move(Handle<GameObject> object, Vec2 to, float duration);
TweenRef MoveX(Handle<GameObject> object, float to, float duration);
TweenRef MoveY(Handle<GameObject> object, float to, float duration);
// Local position.
TweenRef LocalMove(Handle<GameObject> object, Vec2 to, float duration);
TweenRef LocalMoveX(Handle<GameObject> object, float to, float duration);
TweenRef LocalMoveY(Handle<GameObject> object, float to, float duration);
// Rotation about z in degrees, turning all the way: to 720 from 0 is two full
// turns. The start is the current angle taken into 0..360, so "to 15" after a full
// relative turn is a turn of 15 degrees. Relative: by the given degrees.
TweenRef Rotate(Handle<GameObject> object, float to_degrees, float duration);
TweenRef LocalRotate(Handle<GameObject> object, float to_degrees, float duration);
// Local scale.
TweenRef Scale(Handle<GameObject> object, Vec2 to, float duration);
TweenRef Scale(Handle<GameObject> object, float to, float duration);
TweenRef ScaleX(Handle<GameObject> object, float to, float duration);
TweenRef ScaleY(Handle<GameObject> object, float to, float duration);
// Shakes the local position about where it is when the shake starts and puts it
// back there at the end: vibrato points per second, each turned 180 degrees plus
// up to ±randomness from the last, strength shrinking to 0 with fade_out. Linear
// ease unless set.
TweenRef Shake(Handle<GameObject> object, float duration, Vec2 strength, int vibrato = 10,
               float randomness = 90, bool fade_out = true);
TweenRef Shake(Handle<GameObject> object, float duration, float strength = 1, int vibrato = 10,
               float randomness = 90, bool fade_out = true);
// UI rectangle position.
TweenRef AnchorPos(Handle<RectTransform> rect, Vec2 to, float duration);
TweenRef AnchorPosX(Handle<RectTransform> rect, float to, float duration);
TweenRef AnchorPosY(Handle<RectTransform> rect, float to, float duration);
// Alpha (0..1) and whole colour.
TweenRef Fade(Handle<SpriteRenderer> sprite, float to_alpha, float duration);
TweenRef Fade(Handle<Graphic> graphic, float to_alpha, float duration);
TweenRef Fade(Handle<CanvasGroup> group, float to_alpha, float duration);
// Volume (0..1) of an audio source.
TweenRef Fade(Handle<AudioSource> source, float to_volume, float duration);
TweenRef Tint(Handle<SpriteRenderer> sprite, Color to, float duration);
TweenRef Tint(Handle<Graphic> graphic, Color to, float duration);

// Any float, Vec2 or Color behind a getter and setter. They run only while owner
// lives (when one is given), so they may hold a plain pointer to it.
template <class V>
TweenRef To(TweenTarget owner, std::type_identity_t<std::function<V()>> getter,
            std::type_identity_t<std::function<void(V)>> setter, V to, float duration) {
    auto track = std::make_unique<tween_detail::FunctionTrack<V>>();
    track->owner = owner;
    track->get = std::move(getter);
    track->set = std::move(setter);
    track->end = to;
    return tween_detail::Make(owner, std::move(track), duration);
}

// Calls fn after seconds; never if owner was given and is destroyed by then.
TweenRef DelayedCall(float seconds, std::function<void()> fn, TweenTarget owner = {});

// An empty sequence, running from now: fill it at once.
[[nodiscard]] SequenceRef Sequence();

// Per target and all, on the engine's manager.
int Kill(const TweenTarget& target, bool complete = false);
int Complete(const TweenTarget& target);
[[nodiscard]] bool IsTweening(const TweenTarget& target);
void KillAll(bool complete = false);

}  // namespace Tweens

}  // namespace vemra
