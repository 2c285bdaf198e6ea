#pragma once
// Timelines: prepared sequences of timed actions, data/timelines/<name>.json:
//
//   {
//     "duration": 12,
//     "actions": [
//       {"time": 0,   "action": "activate",   "path": "stage/lit"},
//       {"time": 0.5, "action": "deactivate", "path": "ray"},
//       {"time": 1,   "action": "sprite",     "path": "back", "sprite": "livehouse_back"},
//       {"time": 1,   "action": "position",   "path": "yagami", "pos": [10, -20]},
//       {"time": 2,   "action": "trigger",    "path": "yagami", "trigger": "on"},
//       {"time": 2,   "action": "bool",       "path": "yagami", "bool": "walk", "value": true},
//       {"time": 3,   "action": "play",       "path": "yagami", "clip": "walk"},
//       {"time": 9,   "action": "call",       "path": "", "method": "Ep1_2_Controller.OnEnd",
//       "arg": 1}
//     ]
//   }
//
// Paths are relative to the player's object ("" is the object itself) or, with
// a leading '/', from the scene roots. "sprite" sets a SpriteRenderer's or an
// Image's picture (null clears it); "position" the local position; "trigger"
// and "bool" go to the object's Animator, "play" to its AnimationPlayer; "call"
// names "Method" (the first component that has it) or "Type.Method", with an
// optional int, float or string "arg". Actions at one time run in file order.
// "duration" defaults to the last action's time; the player stops there and
// calls its completion callback.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator.h"

namespace vemra {

struct TimelineAction {
    enum class Kind { Activate, Deactivate, Sprite, Position, Trigger, Bool, Play, Call };
    double time = 0;
    Kind kind = Kind::Activate;
    std::string path;
    std::string name;  // trigger, bool, clip, method ("Type.Method" or "Method")
    std::string arg;   // call argument as text
    SpriteRef sprite;
    Vec2 pos;
    bool value = false;
};

struct Timeline {
    std::string name;
    std::string file;
    double duration = 0;
    std::vector<TimelineAction> actions;  // in rising time

    // Loads (and caches) data/timelines/<name>.json; throws AnimatorError naming
    // the file and every problem in it.
    static std::shared_ptr<const Timeline> Load(std::string_view name);
    static std::shared_ptr<const Timeline> FromJson(const Json& root, std::string name,
                                                    std::string file);
    static void ClearCache();
};
using TimelineRef = std::shared_ptr<const Timeline>;

template <>
struct FieldCodec<TimelineRef> {
    static void Assign(TimelineRef& out, const Json& v, BindContext& ctx);
};

class TimelinePlayer : public AnimatedComponent {
    VEMRA_COMPONENT(TimelinePlayer)
public:
    TimelineRef timeline;
    bool playOnAwake = false;
    // Called when the timeline reaches its end (not when stopped).
    std::function<void()> onComplete;

    // Starts from the beginning.
    void Play();
    // Stops and rewinds; no completion callback.
    void Stop();
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    bool isPlaying() const { return playing_ && !paused_; }
    double time() const { return time_; }
    double duration() const { return timeline ? timeline->duration : 0; }

    void Tick(float dt) override;

protected:
    void Start() override;

private:
    void Run(const TimelineAction& a);
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    size_t next_ = 0;
    unsigned generation_ = 0;
    TimelineRef running_;
};

}  // namespace vemra
