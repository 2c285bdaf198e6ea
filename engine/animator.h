#pragma once
// Animators and animation players driven by data.
//
// An animator file is data/animators/<name>.json:
//
//   {
//     "parameters": {"open": "trigger", "walk": "bool", "level": "int", "mix": "float"},
//     "default": "closed",
//     "states": {
//       "closed": {"clip": "closed"},
//       "open":   {"clip": "open", "speed": 1},
//       "idle":   {}
//     },
//     "clips": {
//       "closed": {"tracks": {"": {"scale": [[0, [1, 1]]]}}},
//       "open": {
//         "length": 0.5, "loop": false,
//         "tracks": {
//           "":     {"scale": [[0, [1, 1]], [0.5, [0.1, 1]]]},
//           "knob": {"active": [[0, true], [0.2, false]], "alpha": [[0, 1], [0.2, 0]]}
//         },
//         "events": [{"time": 0.5, "method": "PlaySound", "arg": 3}]
//       }
//     },
//     "transitions": [
//       {"from": "closed", "to": "open", "trigger": "open"},
//       {"from": "*", "to": "open", "trigger": "openinit"},
//       {"from": "open", "to": "idle", "exitTime": 1},
//       {"from": "idle", "to": "closed", "when": {"walk": false, "level": [">", 2]}}
//     ]
//   }
//
// States: "default" names the state entered on start (else the first state).
//   A state plays one clip (a name in "clips", or a clip object inline) at its
//   "speed" times the animator's speed; a state without a clip changes nothing.
//   Queries use the full name, "Base Layer." + state.
// Clips: "tracks" maps a path relative to the animated object ("" is the object
//   itself, "a/b" a descendant by names) to properties and their keys
//   [[time, value], ...] in rising time:
//     position [x, y] (local), x, y, rotation (local z, degrees), scale [x, y]:
//       linear between keys;
//     color [r, g, b] or [r, g, b, a] (0..255), alpha (0..1): linear, applied to
//       the object's SpriteRenderer, else its Image or Text, else (alpha only)
//       its CanvasGroup;
//     sprite (name in sprites.json, or null), active (true/false): stepped.
//   Before the first key a track holds the first value, after the last the last.
//   "length" defaults to the last key or event; "loop" repeats the clip, else it
//   holds its last pose. While a clip plays its tracks are written every frame;
//   a clip that has ended stops writing, so code may change those objects after.
//   "events" call a method (no argument or one int, float or string "arg") on
//   every component of the animated object that has it, when the clip's time
//   passes "time". An event no component has is a template error.
// Parameters: triggers, bools, ints and floats. Those used by transitions need
//   no declaration; declared ones may give a default, {"walk": ["bool", true]}.
// Transitions: "from" is a state or "*" (any state, checked first; not into the
//   current state unless "toSelf" is true). A transition is taken when its
//   "trigger" is set, every "when" condition holds (bool: equal; int or float:
//   a value for equal or ["<", v], [">", v], ["==", v], ["!=", v]) and, with
//   "exitTime" (normalized, true means 1), once the state's normalized time has
//   reached it. The first transition that holds wins, one per frame; its
//   triggers are consumed. A trigger that no transition from the current state
//   uses stays set until one consumes it or it is reset. "offset" starts the
//   target at that normalized time.
//   A transition on a trigger whose name ends in "init" ("init", "open_init")
//   jumps to the target's end pose without playing it or firing its events
//   ("jump": true or false overrides).
// Speed 0 freezes the animator: no time, no events, no transitions.
// An animator keeps its state while its object is hidden, unless
// keepStateOnDisable is false (then it starts over from the default state).
//
// A clip file, data/clips/<name>.json, is one clip object as above; animation
// players play clips from animator files or clip files by name.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/bind.h"
#include "engine/json.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace vemra {

inline constexpr std::string_view kBaseLayer = "Base Layer";

class AnimatorError : public std::runtime_error {
public:
    explicit AnimatorError(const std::string& what) : std::runtime_error(what) {}
};

enum class AnimProperty { Position, X, Y, Rotation, Scale, Color, Alpha, Sprite, Active };

struct AnimKey {
    double time = 0;
    float v[4] = {0, 0, 0, 0};  // x, y / scalar in v[0] / r, g, b, a / active as v[0] != 0
    SpriteRef sprite;
};

struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    std::vector<AnimKey> keys;
};

struct AnimEvent {
    double time = 0;
    std::string method;
    std::string arg;  // as text, the way a tap binding writes it
};

struct AnimationClip {
    std::string name;
    std::string file;
    double length = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;   // in rising time
    std::vector<std::string> paths;  // distinct track paths
};
using ClipRef = std::shared_ptr<const AnimationClip>;

enum class ParamType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
    std::string name;
    ParamType type = ParamType::Trigger;
    float value = 0;  // default: bools as 0/1, ints whole
};

struct AnimatorCondition {
    enum class Op { Set, Equal, NotEqual, Less, Greater };
    int param = -1;
    Op op = Op::Set;
    float value = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    double exitTime = 1;
    double offset = 0;
    bool toSelf = false;
    bool jump = false;  // to the end pose, without events
};

struct AnimatorState {
    std::string name;
    std::string fullName;  // "Base Layer." + name
    ClipRef clip;          // may be empty
    float speed = 1;
};

class AnimatorController {
public:
    std::string name;
    std::string file;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<ClipRef> clips;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view name) const;  // short or full name; -1 if none
    int FindParameter(std::string_view name) const;
    ClipRef FindClip(std::string_view name) const;
    // Transitions checked from a state: any-state ones first, then the state's own.
    const std::vector<int>& TransitionsFrom(int state) const { return from_[state]; }

    // Loads (and caches) data/animators/<name>.json. Throws AnimatorError naming
    // the file and every problem in it.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);
    // Reads a controller from JSON; file names it in messages.
    static std::shared_ptr<const AnimatorController> FromJson(const Json& root, std::string name,
                                                              std::string file);
    static void ClearCache();

private:
    friend struct AnimatorParser;
    std::vector<std::vector<int>> from_;
};
using ControllerRef = std::shared_ptr<const AnimatorController>;

// Loads (and caches) data/clips/<name>.json; throws AnimatorError.
ClipRef LoadClip(std::string_view name);
ClipRef ClipFromJson(const Json& root, std::string name, std::string file);

// Every event method of the clips must exist on a component of the object, with
// an argument it accepts; problems go to ctx.
void CheckClipEvents(const std::vector<ClipRef>& clips, const std::string& source,
                     GameObject& object, BindContext& ctx);

template <>
struct FieldCodec<ControllerRef> {
    static void Assign(ControllerRef& out, const Json& v, BindContext& ctx);
};
template <>
struct FieldCodec<ClipRef> {
    static void Assign(ClipRef& out, const Json& v, BindContext& ctx);
};

// Components the animation phase of the frame advances, in the order they were enabled.
class AnimatedComponent : public Component {
public:
    virtual void Tick(float dt) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void Enabled() {}
    virtual void Disabled() {}

private:
    friend class AnimatorSystem;
    bool registered_ = false;
};

// Where a clip's tracks point: objects found by path, kept as weak handles.
class ClipBindings {
public:
    void Clear() { bound_.clear(); }
    // The targets of the clip's tracks, resolved below root on first use.
    const std::vector<Handle<GameObject>>& For(const ClipRef& clip, GameObject& root);
    // Track paths of the bound clips that found no object.
    std::vector<std::string> Unbound() const;

private:
    struct Entry {
        ClipRef clip;  // held, so that its address is not reused while bound
        std::vector<Handle<GameObject>> targets;
        std::vector<std::string> missing;
    };
    std::unordered_map<const AnimationClip*, Entry> bound_;
};

// A clip's place in time on one object.
struct Playhead {
    double time = 0;
    bool fresh = true;     // events at the current time have not fired yet
    bool settled = false;  // a clip that holds has written its last pose
    void Reset(double at) {
        time = at;
        fresh = true;
        settled = false;
    }
    double Sample(const AnimationClip& clip) const;
    bool Ended(const AnimationClip& clip) const;
};

class Animator : public AnimatedComponent {
    VEMRA_COMPONENT(Animator)
public:
    ControllerRef controller;
    float speed = 1;
    bool keepStateOnDisable = true;

    // Loads data/animators/<name>.json; logs and keeps the old controller on errors.
    bool SetController(std::string_view name);
    void SetController(ControllerRef c);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool IsTriggerSet(const std::string& name) const;
    bool HasParameter(std::string_view name) const;

    // Finds the animated objects again (new children by name included).
    void Rebind();
    // Enters a state now (short or full name) at a normalized time.
    void Play(std::string_view state, float normalized_time = 0);

    // "Base Layer." + the current state ("" without a controller).
    std::string GetCurrentStateName() const;
    // Full name ("Base Layer.open") or the state's own name.
    bool IsInState(std::string_view name) const;
    // Time in the current state over its clip length (past 1 once a clip has ended
    // or looped; 1 for a state without a clip).
    float normalizedTime() const;
    float stateTime() const { return static_cast<float>(head_.time); }
    // Track paths of the current controller that found no object.
    std::vector<std::string> unboundPaths() const { return bindings_.Unbound(); }

    void Tick(float dt) override;

protected:
    void Enabled() override;
    void Disabled() override;

private:
    struct Value {
        float v = 0;
    };
    bool Prepare() const;  // sizes the parameters for the controller; false without one
    int Param(std::string_view name, ParamType type, const char* what) const;
    void Enter(int state, double time, bool jump);
    bool Holds(const AnimatorTransition& t) const;
    void Advance(double dt);
    void Apply();
    std::string Where() const;

    mutable const AnimatorController* prepared_ = nullptr;
    mutable std::vector<Value> params_;
    mutable int state_ = -1;
    Playhead head_;
    mutable ClipBindings bindings_;
    unsigned generation_ = 0;  // changes with every state entry
    bool was_disabled_ = false;
};

class AnimationPlayer : public AnimatedComponent {
    VEMRA_COMPONENT(AnimationPlayer)
public:
    ControllerRef controller;    // its clips are playable by name
    std::vector<ClipRef> clips;  // clip files
    std::string clip;            // played when the player starts, if playAutomatically
    bool playAutomatically = true;
    float speed = 1;

    // Starts the named clip from its beginning; logs an unknown name.
    void Play(const std::string& name);
    void Play();  // the default clip
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const;
    bool HasClip(std::string_view name) const { return Find(name) != nullptr; }
    // The clip playing or last played.
    std::string currentClip() const { return current_ ? current_->name : std::string(); }
    float time() const { return static_cast<float>(head_.time); }
    void Rebind() { bindings_.Clear(); }

    void Tick(float dt) override;

protected:
    void Start() override;

private:
    ClipRef Find(std::string_view name) const;
    bool playing_ = false;
    ClipRef current_;
    Playhead head_;
    ClipBindings bindings_;
    unsigned generation_ = 0;
};

// Advances every enabled animator, animation player and timeline player once a frame.
class AnimatorSystem {
public:
    void Update(float dt);
    int count() const;

private:
    friend class AnimatedComponent;
    void Add(AnimatedComponent* c);
    void Remove(AnimatedComponent* c);
    std::vector<std::weak_ptr<Component>> items_;
    bool has_gaps_ = false;
};

}  // namespace vemra
