/*
 * Moves properties, sequences and delayed calls through time, each held as a Core record.
 * TweenManager owns the running cores, while TweenRef and SequenceRef only watch them, so calls on
 * a tween that is gone do nothing. Each frame Update calls Advance, which uses Goto to put a core
 * at an absolute time and apply its track. For a sequence, Goto hands the content time to SeqGoto,
 * which calls Goto for the legs. Callbacks can run in the middle of this, so ending a tween only
 * marks it done, and Update removes it after its loop.
 */
#include "engine/tween.h"

#include "engine/audio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/ui.h"

namespace vemra {

// ---- TweenTarget ----

TweenTarget::TweenTarget(GameObject* object) {
    if (!object) return;
    object_ = object->weakSelf();
    // Serves only as an identity to compare in Matches and is never dereferenced. Whether the
    // object still lives is asked through the weak reference.
    id_ = object;
}

TweenTarget::TweenTarget(Component* component) {
    if (!component) return;
    component_ = component->weakSelf();
    id_ = component;
    // A rect transform is its object's transform.
    if (dynamic_cast<RectTransform*>(component)) alias_ = &component->gameObject();
}

bool TweenTarget::alive() const {
    if (!id_) return false;
    // An object can still be held somewhere after it was marked destroyed, so a successful lock
    // alone is not enough.
    if (auto o = object_.lock()) return !o->isDestroyed();
    if (auto c = component_.lock()) return !c->isDestroyed();
    return false;
}

bool TweenTarget::Matches(const TweenTarget& other) const {
    if (!id_ || !other.id_) return false;
    // A rect transform matches its game object in either direction, and another target with the
    // same alias. Other components match only themselves: a target made from an object does not
    // match a fade on its SpriteRenderer.
    return id_ == other.id_ || (alias_ && alias_ == other.id_) ||
           (other.alias_ && (other.alias_ == id_ || other.alias_ == alias_));
}

namespace tween_detail {

// Frame times are sums of float steps; this much short of an end still reaches it.
constexpr double kTimeSlack = 1e-5;

struct Item {
    float at = 0;
    std::shared_ptr<Core> tween;  // or a callback
    std::function<void()> call;
    // For callbacks only: keeps one from running twice in a pass. It is cleared when a new pass
    // begins or when time moves back past the item.
    bool fired = false;
};

// A core is one of three things: a property tween with a track, a sequence with items, or a
// delayed call with neither, for which only time passes.
struct Core {
    TweenTarget target;
    bool check_target = false;     // the track does not already watch it
    std::unique_ptr<Track> track;  // none for sequences and delayed calls
    bool is_sequence = false;
    std::vector<Item> items;  // by start time, stable
    float last_at = 0;        // where Join goes
    float interval_end = 0;   // content length set by intervals

    float duration = 0;
    float delay = 0;
    int loops = 1;  // < 0: endless
    LoopType loop_type = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    int flashes = 1;
    bool relative = false;
    std::function<void()> on_complete, on_update, on_kill;

    double position = 0;  // seconds since start, delay included
    int loop_index = 0;
    float seq_local = 0;    // sequence: the content time last applied
    bool captured = false;  // start values read
    bool completed = false;  // reached its end (a leg: in the current pass)
    bool done = false;       // ended, whichever way
    bool nested = false;     // a leg of a sequence
    bool busy = false;       // inside its own advance
    // Set by CompleteNow when it is called from inside the tween's own step. Advance acts on it
    // once Goto has returned.
    bool complete_requested = false;
};

namespace {

// Declared ahead because the lengths are recursive: a pass of a sequence is as long as its
// content, which depends on the length of each leg, itself perhaps a sequence.
float LoopLength(const Core& c);

// A delay of 0.5 and three loops of 1 second give 3.5. An endless count is taken as one loop, so
// that the result stays finite.
float ItemLength(const Core& c) {
    int loops = c.loops < 0 ? 1 : c.loops;
    return c.delay + LoopLength(c) * static_cast<float>(loops);
}

// Legs at 0 with length 2 and at 1 with length 3 give 4. Callbacks have no length, and
// interval_end keeps a trailing pause that no item covers.
float ContentLength(const Core& c) {
    float end = c.interval_end;
    for (const auto& item : c.items)
        end = std::max(end, item.at + (item.tween ? ItemLength(*item.tween) : 0.0f));
    return end;
}

float LoopLength(const Core& c) { return c.is_sequence ? ContentLength(c) : c.duration; }

bool Endless(const Core& c) { return c.loops < 0 && !c.nested; }

double TotalLength(const Core& c) {
    if (Endless(c)) return std::numeric_limits<double>::infinity();
    return c.nested ? ItemLength(c) : c.delay + double(LoopLength(c)) * std::max(c.loops, 1);
}


// Goes down into the legs, so references to them report inactive as well. Calls no callbacks.
void MarkDone(Core& c) {
    c.done = true;
    for (auto& item : c.items)
        if (item.tween) MarkDone(*item.tween);
}

bool Goto(Core& c, double t, bool fire);

// Moves a sequence's content to `to` (seconds in one pass). Forward, legs and
// callbacks run in start order; backward (yoyo, eases that turn back) legs unwind in
// reverse order and callbacks stay quiet.
void SeqGoto(Core& c, float to, bool fire) {
    float from = c.seq_local;
    c.seq_local = to;
    if (to >= from) {
        for (size_t i = 0; i < c.items.size(); ++i) {
            if (c.done) return;  // killed by a callback: later legs are dropped
            Item& item = c.items[i];
            // The items are sorted by start time, so none after this one can be due either.
            if (item.at > to + kTimeSlack) break;
            if (!item.tween) {
                if (item.fired) continue;
                item.fired = true;
                if (fire && item.call) {
                    auto call = item.call;  // the callback may add to the sequence
                    call();
                }
                continue;
            }
            auto leg = item.tween;
            // A completed leg no longer writes its property, so it cannot overwrite a later leg
            // that works on the same one.
            if (leg->done || leg->completed) continue;
            if (!Goto(*leg, double(to) - item.at, fire)) continue;
            if (double(to) - item.at + kTimeSlack >= ItemLength(*leg)) {
                // Marked completed and not done, because a further pass of the sequence may run
                // the leg again. For the same reason its callback is copied below and not moved
                // out.
                leg->completed = true;
                if (fire && leg->on_complete) {
                    auto fn = leg->on_complete;
                    fn();
                }
            }
        }
        return;
    }
    // If one leg moved x from 0 to 5 and the next from 5 to 10, undoing the later one first leaves
    // x at 0. In the other order it would end at 5.
    for (size_t i = c.items.size(); i-- > 0;) {
        Item& item = c.items[i];
        if (item.at > from + kTimeSlack) continue;
        if (!item.tween) {
            // A callback at 2 is armed again when time goes from 3 back to 1, and can run on the
            // next way forward.
            if (item.at > to + kTimeSlack) item.fired = false;
            continue;
        }
        auto leg = item.tween;
        // A leg that never read its start value has changed nothing and has no value to return to.
        if (leg->done || !leg->captured) continue;
        double t = std::max(0.0, double(to) - item.at);
        Goto(*leg, t, false);
        leg->completed = t + kTimeSlack >= ItemLength(*leg);
    }
}

// Back to the start of a pass, for a restarting loop.
void Rewind(Core& c) {
    // Puts the legs back to their start values without running callbacks, and only then clears the
    // flags. captured stays set, so each pass repeats the values read the first time.
    SeqGoto(c, 0, false);
    for (auto& item : c.items) {
        item.fired = false;
        if (item.tween) {
            item.tween->completed = false;
            item.tween->loop_index = 0;
        }
    }
    c.seq_local = 0;
}

// The uneased progress of one pass. An odd yoyo loop runs backward, so a quarter of the way in
// gives 0.75. A pass without length counts as finished.
float Shape(const Core& c, float local, float length, int loop) {
    float f = length > 0 ? local / length : 1.0f;
    if (c.loop_type == LoopType::Yoyo && loop % 2 == 1) f = 1 - f;
    return f;
}

// Puts the tween at time t (delay included) and applies it. False when its target
// is gone, which ends it silently.
bool Goto(Core& c, double t, bool fire) {
    auto gone = [&] {
        MarkDone(c);
        return false;
    };
    if (c.check_target && !c.target.alive()) return gone();
    c.position = t;
    if (t + kTimeSlack < c.delay) {
        if (c.track && !c.track->Alive()) return gone();
        // No start value is read during the delay, so the tween begins from whatever the property
        // holds when the delay ends. on_update is not called until then.
        if (!c.captured) return true;
        t = c.delay;  // unwinding into the delay: the start values
    }
    double p = std::max(0.0, t - c.delay);
    float length = LoopLength(c);
    int loops = c.loops < 0 ? (c.nested ? 1 : -1) : std::max(c.loops, 1);
    int loop;
    float local;
    // Without a length there is nothing to divide by. A finite count goes straight to its last
    // loop, and an endless one stays in loop 0.
    if (length <= 0) {
        loop = loops < 0 ? 0 : loops - 1;
        local = 0;
    } else {
        // With length 2 and p = 5 this is loop 2 at local time 1. If only two loops are allowed,
        // it becomes loop 1 at local time 2, its very end. The slack can round up into the next
        // loop, where local is then held at 0.
        loop = static_cast<int>(std::floor((p + kTimeSlack) / length));
        if (loops > 0 && loop >= loops) {
            loop = loops - 1;
            local = length;
        } else {
            local = static_cast<float>(std::max(0.0, p - double(loop) * length));
        }
    }
    // Read on the first step past the delay. A leg thus starts from what earlier legs left behind,
    // and SetRelative has no effect after this point.
    if (!c.captured) {
        if (c.track && !c.track->Capture(c.relative)) return gone();
        c.captured = true;
    }

    if (c.track) {
        float k = EaseValue(c.ease, Shape(c, local, length, loop), c.flashes);
        if (!c.track->Apply(k)) return gone();
        c.loop_index = loop;
    } else if (c.is_sequence) {
        // Turns the progress of a pass into content time, so an ease bends the pace of the whole
        // sequence. With length 4 and a linear ease, local time 1 in an odd yoyo loop gives
        // content time 3.
        auto content = [&](int l, float x) {
            float f = Shape(c, x, length, l);
            return length > 0 ? EaseValue(c.ease, f, c.flashes) * length : 0.0f;
        };
        // Finish the passes this step leaves, then go to the place in the new one.
        while (c.loop_index < loop && !c.done) {
            // A step longer than a pass still plays each pass to its end, so its callbacks are not
            // lost.
            SeqGoto(c, content(c.loop_index, length), fire);
            if (c.done) return false;
            ++c.loop_index;
            // A restarting loop must put its legs back first. Other types only arm the callbacks
            // again, since a yoyo pass begins where the previous one ended.
            if (c.loop_type == LoopType::Restart) Rewind(c);
            else
                for (auto& item : c.items) item.fired = false;
        }
        if (c.loop_index > loop) c.loop_index = loop;
        if (c.done) return false;
        SeqGoto(c, content(loop, local), fire);
        if (c.done) return false;
    } else {
        c.loop_index = loop;
    }
    if (fire && c.on_update) {
        // Copied because the callback may replace on_update while it is running.
        auto fn = c.on_update;
        fn();
    }
    // The update callback may have killed the tween, and callers must then not go on to complete
    // it.
    return !c.done;
}

void FireComplete(Core& c) {
    // Marked done before the callback, so a Kill or Complete called from inside it returns at
    // once. on_kill does not run for a tween that completes.
    MarkDone(c);
    c.completed = true;
    if (c.on_complete) {
        auto fn = std::move(c.on_complete);
        fn();
    }
}

void CompleteNow(Core& c) {
    // A leg cannot be completed by itself, as its time is set by the sequence that holds it.
    if (c.done || c.nested) return;
    // Called from one of the tween's own callbacks while Goto is still on the stack, so the jump
    // to the end is put off until that step is over.
    if (c.busy) {
        c.complete_requested = true;
        return;
    }
    // In loop_index 3, loops becomes 4 and the tween gets a finite end to jump to.
    if (Endless(c)) c.loops = c.loop_index + 1;  // the current loop becomes the last
    double end = TotalLength(c);
    c.busy = true;
    // Callbacks are enabled, so those a sequence has not reached yet run on the way to its end.
    bool alive = Goto(c, end, true);
    c.busy = false;
    if (!alive || c.done) return;
    FireComplete(c);
}

void KillNow(Core& c, bool complete) {
    if (c.done) return;
    // A leg asked to complete falls through to the plain kill: it is dropped where it stands,
    // on_kill runs, and the sequence goes on without it.
    if (complete && !c.nested) {
        CompleteNow(c);
        if (c.busy) return;  // completes when its step returns
        return;
    }
    MarkDone(c);
    if (c.on_kill) {
        auto fn = std::move(c.on_kill);
        fn();
    }
}

void Advance(Core& c, float dt) {
    if (c.done) return;
    c.busy = true;
    bool alive = Goto(c, c.position + dt, true);
    c.busy = false;
    // A kill made during the step wins over a completion requested in the same step.
    if (!alive || c.done) return;
    if (c.complete_requested) {
        c.complete_requested = false;
        CompleteNow(c);
        return;
    }
    // For an endless tween the total is infinite, so this never holds.
    if (c.position + kTimeSlack >= TotalLength(c)) FireComplete(c);
}

// Whether the tween, or a leg of it still to run, works on the target.
bool OnTarget(const Core& c, const TweenTarget& target) {
    if (c.done) return false;
    // A tween whose target is already gone does not count as working on it, even before the next
    // step notices and ends it.
    if (c.target.Matches(target)) return c.target.alive();
    for (const auto& item : c.items)
        if (item.tween && !item.tween->completed && OnTarget(*item.tween, target)) return true;
    return false;
}

// Lets Place refuse a leg that holds the sequence itself. Such a circle would make the recursive
// length functions run without end.
bool Contains(const Core& outer, const Core* inner) {
    if (&outer == inner) return true;
    for (const auto& item : outer.items)
        if (item.tween && Contains(*item.tween, inner)) return true;
    return false;
}

TweenManager& Manager() { return Engine::Get().tweens(); }

// Drives one property through a getter and a setter. Both are plain function pointers, so the
// lambdas passed in must capture nothing. A lost target makes Capture or Apply return false, on
// which Goto ends the tween.
template <class Obj, class V>
struct PropTrack final : Track {
    using Get = V (*)(const Obj&);
    using Set = void (*)(Obj&, V);
    Handle<Obj> target;
    Get get;
    Set set;
    V end, from{}, to{};
    PropTrack(Obj* t, Get g, Set s, V e) : target(t), get(g), set(s), end(e) {}
    bool Alive() const override { return static_cast<bool>(target); }
    bool Capture(bool relative) override {
        Obj* t = target.get();
        if (!t) return false;
        from = get(*t);
        // Starting from 3 with an end value of 2, a relative tween goes to 5 and an absolute one
        // to 2.
        to = relative ? Add(from, end) : end;
        return true;
    }
    bool Apply(float k) override {
        Obj* t = target.get();
        if (!t) return false;
        set(*t, Lerp(from, to, k));
        return true;
    }
};

// Turns all the way to the end angle, from the current angle taken into 0..360.
struct RotateTrack final : Track {
    Handle<GameObject> target;
    bool local;
    float end, from = 0, to = 0;
    RotateTrack(GameObject* t, bool l, float e) : target(t), local(l), end(e) {}
    bool Alive() const override { return static_cast<bool>(target); }
    bool Capture(bool relative) override {
        GameObject* t = target.get();
        if (!t) return false;
        float now = local ? t->localRotation() : t->rotation();
        if (relative) {
            from = now;
            to = now + end;
        } else {
            // fmod keeps the sign, so -30 becomes 330 and 370 becomes 10. From 330 to an end angle
            // of 0 the object therefore turns back through 330 degrees, not forward through 30.
            from = std::fmod(now, 360.0f);
            if (from < 0) from += 360;
            to = end;
        }
        return true;
    }
    bool Apply(float k) override {
        GameObject* t = target.get();
        if (!t) return false;
        float v = Lerp(from, to, k);
        if (local) t->SetLocalRotation(v);
        else t->SetRotation(v);
        return true;
    }
};

// Capture draws the whole path of random offsets once, and Apply only interpolates along it. The
// offsets are added to the position read at the start, so the object returns there, and other
// changes to its local position during the shake are overwritten.
struct ShakeTrack final : Track {
    Handle<GameObject> target;
    float duration;
    Vec2 strength;
    int vibrato;
    float randomness;
    bool fade_out;
    Vec2 origin;
    std::vector<Vec2> points;  // offsets at equal steps; zero first and last

    bool Alive() const override { return static_cast<bool>(target); }
    bool Capture(bool) override {
        GameObject* t = target.get();
        if (!t) return false;
        origin = t->localPosition();
        // A vibrato of 10 over 0.5 seconds gives 5 steps and 6 points. At least 2 steps are needed
        // for one point between the two zero ends.
        int n = std::max(2, static_cast<int>(std::lround(float(vibrato) * duration)));
        float spread = std::clamp(randomness, 0.0f, 180.0f);
        points.assign(size_t(n) + 1, Vec2{});
        float angle = Random::Range(0.0f, 360.0f);
        for (int i = 1; i < n; ++i) {
            // Each point lies roughly opposite the previous one, give or take spread. With a
            // spread of 0 the offsets swing along a single line.
            if (i > 1) angle += 180 + Random::Range(-spread, spread);
            // With 5 steps the weights of the inner points fall from 0.8 to 0.2.
            float weight = fade_out ? float(n - i) / float(n) : 1.0f;
            float r = angle * kDegToRad;
            points[size_t(i)] = {std::cos(r) * strength.x * weight, std::sin(r) * strength.y * weight};
        }
        return true;
    }
    bool Apply(float k) override {
        GameObject* t = target.get();
        if (!t) return false;
        float s = std::clamp(k, 0.0f, 1.0f) * float(points.size() - 1);
        // With 6 points, k = 0.5 gives s = 2.5, halfway between points 2 and 3. At k = 1, s is 5
        // and the limit keeps i at 4, so that points[i + 1] still exists.
        size_t i = std::min(static_cast<size_t>(s), points.size() - 2);
        Vec2 offset = Vec2::Lerp(points[i], points[i + 1], s - float(i));
        t->SetLocalPosition(origin + offset);
        return true;
    }
};

template <class Obj, class V>
TweenRef Prop(Obj* target, typename PropTrack<Obj, V>::Get get, typename PropTrack<Obj, V>::Set set,
              V to, float duration) {
    // A null or destroyed target gives an empty reference, on which the chained setters do
    // nothing.
    if (!target || target->isDestroyed()) return {};
    return Make(target, std::make_unique<PropTrack<Obj, V>>(target, get, set, to), duration);
}

std::shared_ptr<Core> Lock(const std::weak_ptr<Core>& w) { return w.lock(); }

}  // namespace

// The tween is handed to the manager at once and needs no separate start, so its options should be
// set before the manager's next Update.
TweenRef Make(TweenTarget target, std::unique_ptr<Track> track, float duration) {
    auto core = std::make_shared<Core>();
    core->target = std::move(target);
    core->track = std::move(track);
    // A track notices by itself when its object is gone. Without one, as in a delayed call, Goto
    // has to check the target.
    core->check_target = !core->track && core->target.given();
    core->duration = std::max(duration, 0.0f);
    TweenRef ref{core};
    Manager().Add(std::move(core));
    return ref;
}

}  // namespace tween_detail

using tween_detail::Core;
using tween_detail::Lock;

// ---- TweenOps ----

template <class Self>
Self TweenOps<Self>::SetEase(Ease ease, int flashes) const {
    if (auto c = Lock(core_)) {
        c->ease = ease;
        c->flashes = flashes;
    }
    return self();
}

template <class Self>
Self TweenOps<Self>::SetDelay(float seconds) const {
    if (auto c = Lock(core_)) c->delay = std::max(seconds, 0.0f);
    return self();
}

template <class Self>
Self TweenOps<Self>::SetLoops(int count, LoopType type) const {
    if (auto c = Lock(core_)) {
        // A negative count means endless and is stored as -1, while 0 is raised to 1.
        c->loops = count < 0 ? -1 : std::max(count, 1);
        c->loop_type = type;
    }
    return self();
}

template <class Self>
Self TweenOps<Self>::SetRelative(bool relative) const {
    if (auto c = Lock(core_)) c->relative = relative;
    return self();
}

template <class Self>
Self TweenOps<Self>::SetTarget(TweenTarget target) const {
    if (auto c = Lock(core_)) {
        // Changes what Kill and the other searches match, and ends the tween when the new target
        // goes away. The track still writes to its own object, which may be a different one, so
        // the target must now be checked too.
        c->target = std::move(target);
        c->check_target = c->target.given();
    }
    return self();
}

template <class Self>
Self TweenOps<Self>::OnComplete(std::function<void()> fn) const {
    if (auto c = Lock(core_)) c->on_complete = std::move(fn);
    return self();
}

template <class Self>
Self TweenOps<Self>::OnUpdate(std::function<void()> fn) const {
    if (auto c = Lock(core_)) c->on_update = std::move(fn);
    return self();
}

template <class Self>
Self TweenOps<Self>::OnKill(std::function<void()> fn) const {
    if (auto c = Lock(core_)) c->on_kill = std::move(fn);
    return self();
}

template <class Self>
void TweenOps<Self>::Complete() const {
    if (auto c = Lock(core_)) tween_detail::CompleteNow(*c);
}

template <class Self>
void TweenOps<Self>::Kill(bool complete) const {
    if (auto c = Lock(core_)) tween_detail::KillNow(*c, complete);
}

template <class Self>
bool TweenOps<Self>::IsActive() const {
    auto c = Lock(core_);
    // A finished leg counts as inactive, but becomes active again when its sequence starts another
    // pass.
    return c && !c->done && !c->completed;
}

template <class Self>
float TweenOps<Self>::Elapsed() const {
    auto c = Lock(core_);
    return c ? static_cast<float>(c->position) : 0.0f;
}

template <class Self>
float TweenOps<Self>::Duration() const {
    auto c = Lock(core_);
    // The length of a single pass, without the delay and without counting loops.
    return c ? tween_detail::LoopLength(*c) : 0.0f;
}

// The member bodies are in this .cpp, so each type that uses TweenOps needs an explicit
// instantiation here.
template class TweenOps<TweenRef>;
template class TweenOps<SequenceRef>;

// ---- SequenceRef ----

namespace {

// Takes a tween out of the running set into the sequence at the given time.
void Place(const std::shared_ptr<Core>& seq, const std::shared_ptr<Core>& leg, float at) {
    if (!seq || !leg) return;
    if (leg->nested || leg->done || tween_detail::Contains(*leg, seq.get())) {
        Debug::Log("tween: a leg that is done, already in a sequence or holds this one is ignored");
        return;
    }
    // From now on the manager skips the leg and later drops it from its list. The item in the
    // sequence keeps it alive.
    leg->nested = true;
    // An endless leg would leave the sequence without an end, so it plays once.
    if (leg->loops < 0) leg->loops = 1;
    at = std::max(at, 0.0f);
    // Inserts after items with the same time, keeping the list sorted and equal times in the order
    // they were added. SeqGoto relies on this order.
    auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), at,
                                [](float t, const tween_detail::Item& i) { return t < i.at; });
    seq->items.insert(pos, tween_detail::Item{at, leg, {}, false});
    seq->last_at = at;
}

void PlaceCall(const std::shared_ptr<Core>& seq, float at, std::function<void()> fn) {
    if (!seq) return;
    at = std::max(at, 0.0f);
    auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), at,
                                [](float t, const tween_detail::Item& i) { return t < i.at; });
    seq->items.insert(pos, tween_detail::Item{at, nullptr, std::move(fn), false});
    seq->last_at = at;
}

void Shift(Core& seq, float by) {
    for (auto& item : seq.items) item.at += by;
    // Zero means that no interval was set, and shifting it would invent one.
    if (seq.interval_end > 0) seq.interval_end += by;
}

}  // namespace

SequenceRef SequenceRef::Append(TweenRef tween) const {
    auto seq = Lock(core_);
    if (seq) Place(seq, Lock(tween.core_), tween_detail::ContentLength(*seq));
    return self();
}

SequenceRef SequenceRef::Join(TweenRef tween) const {
    auto seq = Lock(core_);
    if (seq) Place(seq, Lock(tween.core_), seq->last_at);
    return self();
}

SequenceRef SequenceRef::Insert(float at, TweenRef tween) const {
    Place(Lock(core_), Lock(tween.core_), at);
    return self();
}

SequenceRef SequenceRef::Prepend(TweenRef tween) const {
    auto seq = Lock(core_);
    auto leg = Lock(tween.core_);
    // Tested before the shift, so a leg that is done or already nested does not leave an empty gap
    // at the front.
    if (!seq || !leg || leg->nested || leg->done) {
        Place(seq, leg, 0);  // logs
        return self();
    }
    // A leg of length 2 moves an item from 1 to 3, then takes the place at 0.
    Shift(*seq, tween_detail::ItemLength(*leg));
    Place(seq, leg, 0);
    return self();
}

SequenceRef SequenceRef::AppendCallback(std::function<void()> fn) const {
    auto seq = Lock(core_);
    if (seq) PlaceCall(seq, tween_detail::ContentLength(*seq), std::move(fn));
    return self();
}

SequenceRef SequenceRef::InsertCallback(float at, std::function<void()> fn) const {
    PlaceCall(Lock(core_), at, std::move(fn));
    return self();
}

SequenceRef SequenceRef::AppendInterval(float seconds) const {
    if (auto seq = Lock(core_)) {
        float end = tween_detail::ContentLength(*seq);
        // A Join after this starts together with the pause, while the next Append starts after it:
        // content of 3 and a pause of 1 put it at 4.
        seq->last_at = end;
        seq->interval_end = end + std::max(seconds, 0.0f);
    }
    return self();
}

SequenceRef SequenceRef::PrependInterval(float seconds) const {
    if (auto seq = Lock(core_)) {
        float by = std::max(seconds, 0.0f);
        float end = tween_detail::ContentLength(*seq);
        Shift(*seq, by);
        // Needed for a sequence that has no interval yet, where Shift changes nothing: an empty
        // one with a pause of 2 gets a length of 2 here.
        seq->interval_end = std::max(seq->interval_end, end + by);
        seq->last_at = 0;
    }
    return self();
}

// ---- TweenManager ----

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// During Update new tweens go to added_, so tweens_ does not grow under the loop, and they take
// their first step in the next frame.
void TweenManager::Add(std::shared_ptr<Core> core) {
    (updating_ ? added_ : tweens_).push_back(std::move(core));
}

void TweenManager::Update(float dt) {
    updating_ = true;
    // Index loop: callbacks may kill anything, and new tweens go to added_.
    // Nothing leaves tweens_ until the loop is over, so plain pointers are safe.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Core* core = tweens_[i].get();
        // Legs are moved by their sequence, and advancing them here as well would count the time
        // twice.
        if (!core->nested) tween_detail::Advance(*core, dt);
    }
    updating_ = false;
    // Legs leave the list too, but live on through the items of their sequence.
    std::erase_if(tweens_, [](const auto& c) { return c->done || c->nested; });
    for (auto& c : added_)
        if (!c->done && !c->nested) tweens_.push_back(std::move(c));
    added_.clear();
}

void TweenManager::KillAll(bool complete) {
    // Completion callbacks may start new tweens; those live on.
    auto all = tweens_;
    all.insert(all.end(), added_.begin(), added_.end());
    for (auto& c : all) {
        // Legs end together with the sequence that holds them.
        if (c->nested) continue;
        // Completing runs the completion callbacks, while the plain branch only marks the tweens
        // done and does not call on_kill.
        if (complete) tween_detail::CompleteNow(*c);
        else tween_detail::MarkDone(*c);
    }
    // During Update its loop still holds plain pointers into this list, and it does the removal
    // itself afterwards.
    if (!updating_) {
        std::erase_if(tweens_, [](const auto& c) { return c->done || c->nested; });
    }
}

template <class Fn>
void TweenManager::ForEachMatching(const TweenTarget& target, Fn fn) {
    if (!target.given()) return;
    // Matches are collected first, because fn may run callbacks that add tweens and so change the
    // lists. The shared pointers keep each match alive until its turn.
    std::vector<std::shared_ptr<Core>> hits;
    for (auto* list : {&tweens_, &added_})
        for (auto& c : *list)
            if (!c->nested && tween_detail::OnTarget(*c, target)) hits.push_back(c);
    for (auto& c : hits) fn(*c);
}

int TweenManager::Kill(const TweenTarget& target, bool complete) {
    int n = 0;
    ForEachMatching(target, [&](Core& c) {
        // A callback of an earlier match may have ended this one already, in which case it is not
        // counted. A sequence with one matching leg is ended as a whole and counts once.
        if (c.done) return;
        tween_detail::KillNow(c, complete);
        ++n;
    });
    return n;
}

int TweenManager::Complete(const TweenTarget& target) {
    int n = 0;
    // Counts the tweens asked to complete. One that is in the middle of its own step finishes only
    // when that step returns.
    ForEachMatching(target, [&](Core& c) {
        if (c.done) return;
        tween_detail::CompleteNow(c);
        ++n;
    });
    return n;
}

bool TweenManager::IsTweening(const TweenTarget& target) const {
    if (!target.given()) return false;
    for (auto* list : {&tweens_, &added_})
        for (auto& c : *list)
            if (!c->nested && tween_detail::OnTarget(*c, target)) return true;
    return false;
}

int TweenManager::activeCount() const {
    int n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& c : *list)
            if (!c->done && !c->nested) ++n;
    return n;
}

// ---- Tweens ----

namespace Tweens {

using tween_detail::Prop;

TweenRef Move(Handle<GameObject> object, Vec2 to, float duration) {
    return Prop<GameObject, Vec2>(
        object.get(), [](const GameObject& o) { return o.position(); },
        [](GameObject& o, Vec2 v) { o.SetPosition(v); }, to, duration);
}

TweenRef MoveX(Handle<GameObject> object, float to, float duration) {
    // The setter reads y again at each step, so MoveX and MoveY can run on one object at the same
    // time without undoing each other.
    return Prop<GameObject, float>(
        object.get(), [](const GameObject& o) { return o.position().x; },
        [](GameObject& o, float v) { o.SetPosition({v, o.position().y}); }, to, duration);
}

TweenRef MoveY(Handle<GameObject> object, float to, float duration) {
    return Prop<GameObject, float>(
        object.get(), [](const GameObject& o) { return o.position().y; },
        [](GameObject& o, float v) { o.SetPosition({o.position().x, v}); }, to, duration);
}

TweenRef LocalMove(Handle<GameObject> object, Vec2 to, float duration) {
    return Prop<GameObject, Vec2>(
        object.get(), [](const GameObject& o) { return o.localPosition(); },
        [](GameObject& o, Vec2 v) { o.SetLocalPosition(v); }, to, duration);
}

TweenRef LocalMoveX(Handle<GameObject> object, float to, float duration) {
    return Prop<GameObject, float>(
        object.get(), [](const GameObject& o) { return o.localPosition().x; },
        [](GameObject& o, float v) { o.SetLocalPosition({v, o.localPosition().y}); }, to, duration);
}

TweenRef LocalMoveY(Handle<GameObject> object, float to, float duration) {
    return Prop<GameObject, float>(
        object.get(), [](const GameObject& o) { return o.localPosition().y; },
        [](GameObject& o, float v) { o.SetLocalPosition({o.localPosition().x, v}); }, to, duration);
}

TweenRef Rotate(Handle<GameObject> object, float to_degrees, float duration) {
    GameObject* o = object.get();
    if (!o) return {};
    return tween_detail::Make(o, std::make_unique<tween_detail::RotateTrack>(o, false, to_degrees),
                              duration);
}

TweenRef LocalRotate(Handle<GameObject> object, float to_degrees, float duration) {
    GameObject* o = object.get();
    if (!o) return {};
    return tween_detail::Make(o, std::make_unique<tween_detail::RotateTrack>(o, true, to_degrees),
                              duration);
}

TweenRef Scale(Handle<GameObject> object, Vec2 to, float duration) {
    return Prop<GameObject, Vec2>(
        object.get(), [](const GameObject& o) { return o.localScale(); },
        [](GameObject& o, Vec2 v) { o.SetLocalScale(v); }, to, duration);
}

TweenRef Scale(Handle<GameObject> object, float to, float duration) {
    return Scale(std::move(object), Vec2{to, to}, duration);
}

TweenRef ScaleX(Handle<GameObject> object, float to, float duration) {
    return Prop<GameObject, float>(
        object.get(), [](const GameObject& o) { return o.localScale().x; },
        [](GameObject& o, float v) { o.SetLocalScale({v, o.localScale().y}); }, to, duration);
}

TweenRef ScaleY(Handle<GameObject> object, float to, float duration) {
    return Prop<GameObject, float>(
        object.get(), [](const GameObject& o) { return o.localScale().y; },
        [](GameObject& o, float v) { o.SetLocalScale({o.localScale().x, v}); }, to, duration);
}

TweenRef Shake(Handle<GameObject> object, float duration, Vec2 strength, int vibrato,
               float randomness, bool fade_out) {
    GameObject* o = object.get();
    if (!o) return {};
    auto track = std::make_unique<tween_detail::ShakeTrack>();
    track->target = o;
    track->duration = duration;
    track->strength = strength;
    track->vibrato = vibrato;
    track->randomness = randomness;
    track->fade_out = fade_out;
    // The linear ease gives each step of the shake the same amount of time. A caller may still set
    // another.
    return tween_detail::Make(o, std::move(track), duration).SetEase(Ease::Linear);
}

TweenRef Shake(Handle<GameObject> object, float duration, float strength, int vibrato,
               float randomness, bool fade_out) {
    return Shake(std::move(object), duration, Vec2{strength, strength}, vibrato, randomness, fade_out);
}

TweenRef AnchorPos(Handle<RectTransform> rect, Vec2 to, float duration) {
    return Prop<RectTransform, Vec2>(
        rect.get(), [](const RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); }, to, duration);
}

TweenRef AnchorPosX(Handle<RectTransform> rect, float to, float duration) {
    return Prop<RectTransform, float>(
        rect.get(), [](const RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float v) { r.SetAnchoredPosition({v, r.anchoredPosition().y}); }, to,
        duration);
}

TweenRef AnchorPosY(Handle<RectTransform> rect, float to, float duration) {
    return Prop<RectTransform, float>(
        rect.get(), [](const RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float v) { r.SetAnchoredPosition({r.anchoredPosition().x, v}); }, to,
        duration);
}

TweenRef Fade(Handle<SpriteRenderer> sprite, float to_alpha, float duration) {
    return Prop<SpriteRenderer, float>(
        sprite.get(), [](const SpriteRenderer& s) { return s.color.a; },
        [](SpriteRenderer& s, float a) { s.color.a = a; }, to_alpha, duration);
}

TweenRef Fade(Handle<Graphic> graphic, float to_alpha, float duration) {
    return Prop<Graphic, float>(
        graphic.get(), [](const Graphic& g) { return g.color.a; },
        [](Graphic& g, float a) { g.color.a = a; }, to_alpha, duration);
}

TweenRef Fade(Handle<CanvasGroup> group, float to_alpha, float duration) {
    return Prop<CanvasGroup, float>(
        group.get(), [](const CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float a) { g.alpha = a; }, to_alpha, duration);
}

TweenRef Fade(Handle<AudioSource> source, float to_volume, float duration) {
    return Prop<AudioSource, float>(
        source.get(), [](const AudioSource& s) { return s.volume(); },
        [](AudioSource& s, float v) { s.SetVolume(v); }, to_volume, duration);
}

TweenRef Tint(Handle<SpriteRenderer> sprite, Color to, float duration) {
    // Writes all four channels, alpha included, so a Fade on the same sprite at the same time
    // competes with it.
    return Prop<SpriteRenderer, Color>(
        sprite.get(), [](const SpriteRenderer& s) { return s.color; },
        [](SpriteRenderer& s, Color c) { s.color = c; }, to, duration);
}

TweenRef Tint(Handle<Graphic> graphic, Color to, float duration) {
    return Prop<Graphic, Color>(
        graphic.get(), [](const Graphic& g) { return g.color; },
        [](Graphic& g, Color c) { g.color = c; }, to, duration);
}

TweenRef DelayedCall(float seconds, std::function<void()> fn, TweenTarget owner) {
    // An owner that was named but is already gone means the call must not happen. Without an owner
    // the call is tied to nothing.
    if (owner.given() && !owner.alive()) return {};
    // The wait is the tween's duration and fn its completion callback. A plain kill or the loss of
    // the owner therefore drops the call, while completing the tween runs it right away.
    return tween_detail::Make(std::move(owner), nullptr, seconds).SetEase(Ease::Linear).OnComplete(std::move(fn));
}

SequenceRef Sequence() {
    auto core = std::make_shared<Core>();
    core->is_sequence = true;
    // Linear makes content time equal to real time, so legs keep their own speed. The default ease
    // would bend the whole sequence.
    core->ease = Ease::Linear;
    SequenceRef ref{core};
    // It is running from here on. A sequence still empty at its first step has length 0 and
    // completes there, so the legs have to be added before that.
    tween_detail::Manager().Add(std::move(core));
    return ref;
}

int Kill(const TweenTarget& target, bool complete) { return tween_detail::Manager().Kill(target, complete); }
int Complete(const TweenTarget& target) { return tween_detail::Manager().Complete(target); }
bool IsTweening(const TweenTarget& target) { return tween_detail::Manager().IsTweening(target); }
void KillAll(bool complete) { tween_detail::Manager().KillAll(complete); }

}  // namespace Tweens

}  // namespace vemra
