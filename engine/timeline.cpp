/*
 * Reads timelines from JSON into action lists sorted by time, caches them by path and plays them
 * on a game object. Load finds or reads a file and hands it to FromJson, which gathers the
 * problems it finds before it throws. When a component field is bound, Assign loads the timeline
 * and checks many of its targets early. At run time Tick passes due actions to Run, which looks up
 * its target afresh for each action. An action may stop or restart its own player, and generation_
 * is how Tick notices.
 */
#include "engine/timeline.h"

#include <algorithm>
#include <map>

#include "engine/components.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/read_file.h"
#include "engine/scene.h"
#include "engine/sprite_library.h"
#include "engine/ui.h"

namespace vemra {

namespace {

// Slack in seconds for Tick, whose time is a sum of frame steps: an action at 1.0 already runs
// when time_ is 0.99995.
constexpr double kEps = 1e-4;

std::string Quote(std::string_view s) {
    // Built by appending: g++ 12 at -O3 warns falsely about "'" + s + "'".
    std::string q;
    q.reserve(s.size() + 2);
    q += '\'';
    q += s;
    q += '\'';
    return q;
}

// Never destroyed: exit need not free what the process read.
std::map<std::string, TimelineRef>& Cache() {
    // Created at the first call, so it does not depend on the order in which static objects are
    // set up.
    static auto* cache = new std::map<std::string, TimelineRef>;
    return *cache;
}

struct KindName {
    const char* name;
    TimelineAction::Kind kind;
    const char* key;  // the action's own key, or nullptr
};
// The key is both required and permitted for its kind. A new kind needs a row here, a case in the
// switches of FromJson and Run, and its word in the "unknown action" message.
constexpr KindName kKinds[] = {
    {"activate", TimelineAction::Kind::Activate, nullptr},
    {"deactivate", TimelineAction::Kind::Deactivate, nullptr},
    {"sprite", TimelineAction::Kind::Sprite, "sprite"},
    {"position", TimelineAction::Kind::Position, "pos"},
    {"trigger", TimelineAction::Kind::Trigger, "trigger"},
    {"bool", TimelineAction::Kind::Bool, "bool"},
    {"play", TimelineAction::Kind::Play, "clip"},
    {"call", TimelineAction::Kind::Call, "method"},
};

// For example "/stage/lit" looks up "stage/lit" in the active scene, while "stage/lit" starts at
// self. Callers must handle a null result.
GameObject* Target(GameObject& self, const std::string& path) {
    if (path.empty()) return &self;
    if (path.front() == '/')
        return SceneManager::activeScene().Find(std::string_view(path).substr(1));
    return self.Find(path);
}

// "Type.Method" or "Method": the component and its method on o.
Component* MethodTarget(GameObject& o, const std::string& binding, std::string& method) {
    std::string type;
    method = binding;
    // Splits at the first dot: "Ep1_2_Controller.OnEnd" gives that type and "OnEnd". Without a
    // dot, type stays empty and matches a component of any type.
    if (auto dot = binding.find('.'); dot != std::string::npos) {
        type = binding.substr(0, dot);
        method = binding.substr(dot + 1);
    }
    for (const auto& c : o.components()) {
        if (c->isDestroyed() || !c->type()) continue;
        if (!type.empty() && c->typeName() != type) continue;
        // The first match in component order wins. On failure the result is null, although method
        // has already been filled in.
        if (c->type()->FindMethod(method)) return c.get();
    }
    return nullptr;
}

}  // namespace

// Problems are collected in errors, so one run reports many of them. A faulty action is reported
// and usually left out with continue, and the timeline is returned only if the list stayed empty.
TimelineRef Timeline::FromJson(const Json& root, std::string name, std::string file) {
    std::vector<std::string> errors;
    auto error = [&](const std::string& where, const std::string& what) {
        errors.push_back(file + ": " + (where.empty() ? "" : where + ": ") + what);
    };
    auto t = std::make_shared<Timeline>();
    t->name = std::move(name);
    t->file = file;
    if (!root.is_object()) {
        error("", "expected a timeline object");
        // Nothing below can be looked up in a value that is not an object, so this problem is
        // thrown at once.
        throw AnimatorError(errors.front());
    }
    for (auto& [k, v] : root.items())
        if (k != "duration" && k != "actions") error("", "unknown key " + Quote(k));
    double last = 0;
    if (!root.contains("actions") || !root["actions"].is_array())
        error("actions", "expected an array of actions");
    else
        for (size_t i = 0; i < root["actions"].size(); ++i) {
            const Json& a = root["actions"][i];
            std::string where = "action " + std::to_string(i + 1);
            // The order matters: each key is tested for presence and type before its value is
            // read.
            if (!a.is_object() || !a.contains("time") || !a["time"].is_number() ||
                a["time"].get<double>() < 0 || !a.contains("action") || !a["action"].is_string()) {
                error(where,
                      "expected {\"time\": t (0 or more), \"action\": kind, ...}, got " + a.dump());
                continue;
            }
            TimelineAction act;
            act.time = a["time"].get<double>();
            const auto kind = a["action"].get<std::string>();
            const KindName* k = nullptr;
            for (const auto& kn : kKinds)
                if (kind == kn.name) k = &kn;
            if (!k) {
                error(where,
                      "unknown action " + Quote(kind) +
                          " (activate, deactivate, sprite, position, trigger, bool, play, call)");
                continue;
            }
            where += " (" + kind + ")";
            act.kind = k->kind;
            // Catches misspelt keys. There is no continue after the error, so the rest of the
            // action is still checked and its other problems are reported too.
            for (auto& [key, v] : a.items())
                if (key != "time" && key != "action" && key != "path" &&
                    !(k->key && key == k->key) &&
                    !(k->kind == TimelineAction::Kind::Bool && key == "value") &&
                    !(k->kind == TimelineAction::Kind::Call && key == "arg"))
                    error(where, "unknown key " + Quote(key));
            // "." and "" both end up as the empty path, which Target takes as the player's own
            // object.
            if (a.contains("path")) {
                if (!a["path"].is_string())
                    error(where, "'path' must be an object path");
                else
                    act.path = a["path"].get<std::string>() == "." ? std::string()
                                                                   : a["path"].get<std::string>();
            }
            // The switch below reads a[k->key] without another test, so a missing key must end
            // this action here.
            if (k->key && !a.contains(k->key)) {
                error(where, "needs " + Quote(k->key));
                continue;
            }
            // Inside this switch, break keeps the action while continue goes on with the next one,
            // skipping the push_back below.
            switch (act.kind) {
                case TimelineAction::Kind::Activate:
                case TimelineAction::Kind::Deactivate:
                    break;
                case TimelineAction::Kind::Sprite: {
                    const Json& s = a["sprite"];
                    // A null sprite is valid: act.sprite stays empty, and Run then clears the
                    // picture.
                    if (s.is_null()) break;
                    if (!s.is_string() || !SpriteLibrary::Has(s.get<std::string>())) {
                        error(where, "unknown sprite " + s.dump());
                        continue;
                    }
                    act.sprite = SpriteLibrary::Get(s.get<std::string>());
                    break;
                }
                case TimelineAction::Kind::Position: {
                    const Json& p = a["pos"];
                    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                        error(where, "'pos' must be [x, y]");
                        continue;
                    }
                    act.pos = {p[0].get<float>(), p[1].get<float>()};
                    break;
                }
                case TimelineAction::Kind::Bool:
                    if (!a.contains("value") || !a["value"].is_boolean()) {
                        error(where, "needs 'value' true or false");
                        continue;
                    }
                    act.value = a["value"].get<bool>();
                    // A bool action also needs the name of its parameter, which the shared branch
                    // below reads.
                    [[fallthrough]];
                case TimelineAction::Kind::Trigger:
                case TimelineAction::Kind::Play:
                case TimelineAction::Kind::Call: {
                    const Json& n = a[k->key];
                    if (!n.is_string() || n.get<std::string>().empty()) {
                        error(where, Quote(k->key) + " must be a name");
                        continue;
                    }
                    act.name = n.get<std::string>();
                    // The argument is kept as text, so the number 1 becomes "1", and is converted
                    // only when the method's parameter type is known. For kinds other than call,
                    // "arg" was already reported as an unknown key.
                    if (a.contains("arg")) {
                        const Json& arg = a["arg"];
                        if (arg.is_string())
                            act.arg = arg.get<std::string>();
                        else if (arg.is_number())
                            act.arg = arg.dump();
                        else
                            error(where, "'arg' must be a number or a string");
                    }
                    break;
                }
            }
            // The actions are still in file order here, so the latest time has to be tracked as a
            // maximum.
            last = std::max(last, act.time);
            t->actions.push_back(std::move(act));
        }
    // Tick stops at the first action that is not yet due, so it relies on rising times. The stable
    // sort keeps file order among equal times.
    std::stable_sort(
        t->actions.begin(), t->actions.end(),
        [](const TimelineAction& a, const TimelineAction& b) { return a.time < b.time; });
    t->duration = last;
    // With the last action at 9, a duration of 8 is refused, while 12 lets the player run 3
    // seconds more before it completes.
    if (root.contains("duration")) {
        if (!root["duration"].is_number() || root["duration"].get<double>() < last)
            error("duration", "must be a number of seconds, not before the last action (" +
                                  std::to_string(last) + ")");
        else
            t->duration = root["duration"].get<double>();
    }
    if (!errors.empty()) {
        std::string msg;
        for (const auto& e : errors) msg += (msg.empty() ? "" : "\n") + e;
        throw AnimatorError(msg);
    }
    return t;
}

// The name is joined to the timelines folder, so ".." and a leading slash are refused. A slash
// inside is allowed: "ep1/intro" reads timelines/ep1/intro.json.
TimelineRef Timeline::Load(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/')
        throw AnimatorError("bad timeline name " + Quote(name));
    auto path = DataRoot() / "timelines" / (std::string(name) + ".json");
    if (auto it = Cache().find(path.string()); it != Cache().end()) return it->second;
    const auto text = ReadFileText(path);
    if (!text)
        throw AnimatorError(path.string() + ": cannot read the file (timeline " + Quote(name) +
                            ")");
    Json root;
    try {
        root = ParseJson(*text);
    } catch (const Json::parse_error& e) {
        throw AnimatorError(path.string() + ": " + e.what());
    }
    auto t = FromJson(root, std::string(name), path.string());
    // Reached only when FromJson did not throw, so a faulty file is read again at the next Load.
    Cache()[path.string()] = t;
    return t;
}

void Timeline::ClearCache() {
    // Drops only the cache's own references. Players holding a timeline keep it, and the next Load
    // reads the file anew.
    Cache().clear();
}

void FieldCodec<TimelineRef>::Assign(TimelineRef& out, const Json& v, BindContext& ctx) {
    if (!AssignByName(out, v, ctx, "a timeline name", Timeline::Load)) return;
    GameObject* self = ctx.object();
    if (!self) return;
    // Targets inside the template must be there; those from the scene roots may come later.
    for (const auto& a : out->actions) {
        if (!a.path.empty() && a.path.front() == '/') continue;
        std::string where = "timeline " + Quote(out->name) + " (" + out->file + "): action at " +
                            std::to_string(a.time) + " s";
        GameObject* o = Target(*self, a.path);
        if (!o) {
            ctx.Error(where + ": no object at path " + Quote(a.path));
            continue;
        }
        using K = TimelineAction::Kind;
        // Only the presence of the component is checked, not whether it knows the trigger,
        // parameter or clip name.
        if ((a.kind == K::Trigger || a.kind == K::Bool) && !o->GetComponent<Animator>())
            ctx.Error(where + ": no Animator on " + Quote(a.path));
        if (a.kind == K::Play) {
            auto* p = o->GetComponent<AnimationPlayer>();
            if (!p) ctx.Error(where + ": no AnimationPlayer on " + Quote(a.path));
        }
        if (a.kind == K::Call) {
            std::string method;
            Component* c = MethodTarget(*o, a.name, method);
            // The converted value is not used. The conversion is tried only for its error text,
            // and Run later passes the original text to CallMethod.
            MethodArg parsed;
            if (!c)
                ctx.Error(where + ": no component on " + Quote(a.path) + " has " + Quote(a.name));
            else if (std::string err =
                         ParseMethodArg(c->type()->FindMethod(method)->arg, a.arg, parsed);
                     !err.empty())
                ctx.Error(where + ": " + a.name + " " + err);
        }
    }
}

// ---- TimelinePlayer ----

VEMRA_REGISTER(TimelinePlayer) {
    t.field("timeline", &TimelinePlayer::timeline);
    t.field("playOnAwake", &TimelinePlayer::playOnAwake);
    t.method("Play", static_cast<void (TimelinePlayer::*)()>(&TimelinePlayer::Play));
    t.method("Stop", &TimelinePlayer::Stop);
}

void TimelinePlayer::Start() {
    // If Play was called before Start, that run goes on and is not rewound.
    if (playOnAwake && !playing_) Play();
}

// Runs no action itself: those at time 0 wait for the next Tick. Without a timeline it returns
// before changing any state, so a run in progress continues.
void TimelinePlayer::Play() {
    if (!timeline) {
        Debug::Log("timeline player on " + Quote(gameObject().path()) + " has no timeline");
        return;
    }
    // The run keeps its own reference, so assigning another timeline to the field takes effect
    // only at the next Play.
    running_ = timeline;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    next_ = 0;
    ++generation_;
}

void TimelinePlayer::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    next_ = 0;
    running_.reset();
    // Makes a Tick that is still on the stack return without touching the state reset here.
    ++generation_;
}

void TimelinePlayer::Run(const TimelineAction& a) {
    // Built before the action runs, since the action may call Stop, which resets running_. What
    // cannot be carried out is logged and skipped, and the timeline goes on.
    std::string where = "timeline " + Quote(running_->name) + " on " + Quote(gameObject().path()) +
                        ": action at " + std::to_string(a.time) + " s";
    GameObject* o = Target(gameObject(), a.path);
    if (!o) {
        Debug::Log(where + ": no object at path " + Quote(a.path));
        return;
    }
    using K = TimelineAction::Kind;
    switch (a.kind) {
        case K::Activate:
            o->SetActive(true);
            break;
        case K::Deactivate:
            o->SetActive(false);
            break;
        case K::Sprite:
            // When the object has both, only the sprite renderer is changed.
            if (auto* sr = o->GetComponent<SpriteRenderer>())
                sr->sprite = a.sprite;
            else if (auto* img = o->GetComponent<Image>())
                img->sprite = a.sprite;
            else
                Debug::Log(where + ": no sprite renderer or image on " + Quote(a.path));
            break;
        case K::Position:
            o->SetLocalPosition(a.pos);
            break;
        case K::Trigger:
        case K::Bool:
            if (auto* an = o->GetComponent<Animator>()) {
                if (a.kind == K::Trigger)
                    an->SetTrigger(a.name);
                else
                    an->SetBool(a.name, a.value);
            } else {
                Debug::Log(where + ": no Animator on " + Quote(a.path));
            }
            break;
        case K::Play:
            if (auto* p = o->GetComponent<AnimationPlayer>())
                p->Play(a.name);
            else
                Debug::Log(where + ": no AnimationPlayer on " + Quote(a.path));
            break;
        case K::Call: {
            std::string method;
            Component* c = MethodTarget(*o, a.name, method);
            if (!c)
                Debug::Log(where + ": no component on " + Quote(a.path) + " has " + Quote(a.name));
            else if (std::string err = CallMethod(*c, method, a.arg); !err.empty())
                Debug::Log(where + ": " + err);
            break;
        }
    }
}

void TimelinePlayer::Tick(float dt) {
    if (!playing_ || paused_) return;
    TimelineRef t = running_;  // an action may stop or restart the player
    const unsigned gen = generation_;
    time_ += dt;
    // A long frame catches up: with dt 0.5 from the start, actions at 0, 0.2 and 0.5 all run in
    // this one call, in order.
    while (next_ < t->actions.size() && t->actions[next_].time <= time_ + kEps) {
        // next_ is raised before Run is entered, so a Play or Stop inside the action can set it to
        // 0 without that being overwritten.
        Run(t->actions[next_++]);
        // An action may also disable this player, for example by deactivating its object. Those
        // still due then stay pending at next_.
        if (gen != generation_ || !isActiveAndEnabled()) return;
    }
    if (time_ + kEps >= t->duration && next_ >= t->actions.size()) {
        // The run is fully closed before the callback, so a Play called from onComplete starts
        // cleanly and is not undone here. time() then reports exactly the duration, without the
        // overshoot of the last frame.
        time_ = t->duration;
        playing_ = false;
        running_.reset();
        if (onComplete) {
            auto done = onComplete;  // the callback may replace itself
            done();
        }
    }
}

}  // namespace vemra
