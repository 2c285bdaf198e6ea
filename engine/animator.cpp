/*
 * Reads animation clips and state-machine controllers from JSON and plays them on game objects.
 * Load and LoadClip read a file, run it through AnimatorParser and cache the result; the parser
 * collects the errors it finds, and its callers throw them together as one AnimatorError.
 * AnimatorSystem::Update ticks the registered components. An Animator picks a transition, moves
 * its playhead, fires the events passed and applies the pose, while an AnimationPlayer plays one
 * named clip through the same helpers. Event handlers may change the playback in the middle of a
 * tick, so both compare a generation counter before they go on.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/read_file.h"
#include "engine/sprite_library.h"
#include "engine/ui.h"

namespace vemra {

namespace {

// Frame times add up in floats; a key at 0.5 s must be reached on the 30th frame.
constexpr double kEps = 1e-4;

// Prints through a stream to get short text: 0.5 stays 0.5 where std::to_string gives 0.500000.
// Six significant digits are enough for messages.
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string Quote(std::string_view s) {
    // Built by appending: g++ 12 at -O3 warns falsely about "'" + s + "'".
    std::string q;
    q.reserve(s.size() + 2);
    q += '\'';
    q += s;
    q += '\'';
    return q;
}

// Turns both an unreadable file and a syntax error into false with the path in error, so the
// loaders can add the name that was asked for.
bool ReadJson(const std::filesystem::path& path, Json& out, std::string& error) {
    const auto text = ReadFileText(path);
    if (!text) {
        error = path.string() + ": cannot read the file";
        return false;
    }
    try {
        out = ParseJson(*text);
    } catch (const Json::parse_error& e) {
        error = path.string() + ": " + e.what();
        return false;
    }
    return true;
}

// The name becomes part of a path in Load and LoadClip. A slash inside is accepted, so ui/door
// reaches a subfolder, while ../door, /door and an empty name are refused.
bool SafeName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/' &&
           name.find('\\') == std::string_view::npos;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += (s.empty() ? "" : "\n") + l;
    return s;
}

struct PropertyName {
    const char* name;
    AnimProperty property;
};
// The property names used in clip files. A new property needs an entry here and a case in both
// ParseValue and ApplyTrack; the list in the parser's unknown-property message is written by hand.
constexpr PropertyName kProperties[] = {
    {"position", AnimProperty::Position},
    {"x", AnimProperty::X},
    {"y", AnimProperty::Y},
    {"rotation", AnimProperty::Rotation},
    {"scale", AnimProperty::Scale},
    {"color", AnimProperty::Color},
    {"alpha", AnimProperty::Alpha},
    {"sprite", AnimProperty::Sprite},
    {"active", AnimProperty::Active},
};

// These have no value between two keys, so ApplyTrack holds the last key reached instead of
// blending.
bool Stepped(AnimProperty p) {
    return p == AnimProperty::Sprite || p == AnimProperty::Active;
}

}  // namespace

// ---- reading the files ----

struct AnimatorParser {
    std::string file;
    // Collected rather than thrown, so one load reports mistakes from the whole file. Parsing goes
    // on after an error, and the caller must drop the result when this is not empty.
    std::vector<std::string> errors;

    void Error(const std::string& where, const std::string& what) {
        errors.push_back(file + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    // Checks the JSON value against what the property needs and writes it into key. It returns
    // false after recording an error, and the caller then leaves the key out.
    bool ParseValue(AnimProperty p, const Json& v, AnimKey& key, const std::string& where) {
        switch (p) {
            case AnimProperty::Position:
            case AnimProperty::Scale:
                if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
                    key.v[0] = v[0].get<float>();
                    key.v[1] = v[1].get<float>();
                    return true;
                }
                Error(where, "expected [x, y], got " + v.dump());
                return false;
            case AnimProperty::X:
            case AnimProperty::Y:
            case AnimProperty::Rotation:
                if (v.is_number()) {
                    key.v[0] = v.get<float>();
                    return true;
                }
                Error(where, "expected a number, got " + v.dump());
                return false;
            case AnimProperty::Alpha:
                if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1) {
                    key.v[0] = v.get<float>();
                    return true;
                }
                Error(where, "expected an alpha from 0 to 1, got " + v.dump());
                return false;
            case AnimProperty::Color: {
                bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
                // The first bad entry ends the loop through ok, and get<int> runs only after the
                // integer test. A value written as 128.0 is refused.
                for (size_t i = 0; ok && i < v.size(); ++i)
                    ok = v[i].is_number_integer() && v[i].get<int>() >= 0 && v[i].get<int>() <= 255;
                if (!ok) {
                    Error(where, "expected [r, g, b] or [r, g, b, a] with values 0 to 255, got " +
                                     v.dump());
                    return false;
                }
                // Colours run from 0 to 255 in the file and from 0 to 1 in the key, and a missing
                // fourth value means opaque. [255, 0, 51] becomes 1, 0, 0.2, 1.
                for (size_t i = 0; i < 4; ++i)
                    key.v[i] = i < v.size() ? v[i].get<float>() / 255.0f : 1.0f;
                return true;
            }
            case AnimProperty::Sprite:
                // null is a valid value; the key then keeps its default sprite member.
                if (v.is_null()) return true;
                if (!v.is_string()) {
                    Error(where, "expected a sprite name or null, got " + v.dump());
                    return false;
                }
                // Looked up while loading, so a misspelt sprite name fails the load instead of
                // turning up when the key is played.
                if (!SpriteLibrary::Has(v.get<std::string>())) {
                    Error(where, "unknown sprite " + Quote(v.get<std::string>()));
                    return false;
                }
                key.sprite = SpriteLibrary::Get(v.get<std::string>());
                return true;
            case AnimProperty::Active:
                if (v.is_boolean()) {
                    key.v[0] = v.get<bool>() ? 1.0f : 0.0f;
                    return true;
                }
                Error(where, "expected true or false, got " + v.dump());
                return false;
        }
        return false;
    }

    // Serves the clips of a controller, clips written inside a state and clip files of their own.
    // It returns a clip even after errors, so callers need no null test; only the errors list
    // tells whether the clip may be used.
    std::shared_ptr<AnimationClip> ParseClip(const Json& j, const std::string& name,
                                             const std::string& where) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->file = file;
        if (!j.is_object()) {
            Error(where, "expected a clip object, got " + j.dump());
            return clip;
        }
        for (auto& [k, v] : j.items())
            if (k != "length" && k != "loop" && k != "tracks" && k != "events")
                Error(where, "unknown key " + Quote(k));
        // Latest key or event time so far.
        double last = 0;
        if (j.contains("tracks")) {
            const Json& tracks = j["tracks"];
            if (!tracks.is_object())
                Error(where, "'tracks' must map object paths to properties");
            else
                for (auto& [path, props] : tracks.items()) {
                    std::string tw = where + ": track " + Quote(path);
                    // A dot stands for the animated object itself. It is stored as an empty path,
                    // which ResolvePath maps to the root.
                    std::string p = path == "." ? std::string() : path;
                    if (!props.is_object()) {
                        Error(tw, "expected an object of properties");
                        continue;
                    }
                    // A dot and an empty string both name the root, so the same path can come up
                    // twice; it is listed once.
                    if (std::find(clip->paths.begin(), clip->paths.end(), p) == clip->paths.end())
                        clip->paths.push_back(p);
                    for (auto& [prop, keys] : props.items()) {
                        std::string pw = tw + ": " + prop;
                        const PropertyName* found = nullptr;
                        for (const auto& pn : kProperties)
                            if (prop == pn.name) found = &pn;
                        if (!found) {
                            Error(tw, "unknown property " + Quote(prop) +
                                          " (position, x, y, rotation, scale, color, alpha, "
                                          "sprite, active)");
                            continue;
                        }
                        if (!keys.is_array() || keys.empty()) {
                            Error(pw, "expected keys [[time, value], ...]");
                            continue;
                        }
                        AnimTrack track;
                        track.path = p;
                        track.property = found->property;
                        // Below zero, so that a first key at 0 does not look like a step back.
                        double prev = -1;
                        for (const auto& k : keys) {
                            if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
                                Error(pw, "expected a key [time, value], got " + k.dump());
                                continue;
                            }
                            AnimKey key;
                            key.time = k[0].get<double>();
                            if (key.time < 0)
                                Error(pw, "key time " + Num(key.time) + " is negative");
                            // Around needs sorted keys for its binary search. Equal times are
                            // allowed and make a sudden change: with keys at 0, 1, 1 and 2, time 1
                            // uses the second of the pair.
                            if (key.time < prev)
                                Error(pw, "key times must rise (" + Num(key.time) + " after " +
                                              Num(prev) + ")");
                            prev = key.time;
                            if (ParseValue(found->property, k[1], key, pw + " at " + Num(key.time)))
                                track.keys.push_back(key);
                        }
                        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
                        clip->tracks.push_back(std::move(track));
                    }
                }
        }
        if (j.contains("events")) {
            const Json& events = j["events"];
            if (!events.is_array())
                Error(where, "'events' must be an array");
            else
                for (const auto& e : events) {
                    if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
                        !e.contains("method") || !e["method"].is_string() ||
                        e["method"].get<std::string>().empty()) {
                        Error(where,
                              "expected an event {\"time\": t, \"method\": name, \"arg\": ...}, "
                              "got " +
                                  e.dump());
                        continue;
                    }
                    AnimEvent ev;
                    ev.time = e["time"].get<double>();
                    ev.method = e["method"].get<std::string>();
                    std::string ew = where + ": event " + Quote(ev.method);
                    if (ev.time < 0) Error(ew, "time " + Num(ev.time) + " is negative");
                    if (e.contains("arg")) {
                        // Kept as text, with a number in its JSON form, because the type the
                        // method wants is not known here. CheckClipEvents parses it against the
                        // method later.
                        const Json& a = e["arg"];
                        if (a.is_string())
                            ev.arg = a.get<std::string>();
                        else if (a.is_number())
                            ev.arg = a.dump();
                        else
                            Error(ew, "arg must be a number or a string, got " + a.dump());
                    }
                    for (auto& [k, v] : e.items())
                        if (k != "time" && k != "method" && k != "arg")
                            Error(ew, "unknown key " + Quote(k));
                    last = std::max(last, ev.time);
                    clip->events.push_back(std::move(ev));
                }
            // AdvanceHead fires events in list order, so they must be sorted by time. The stable
            // sort keeps events with the same time in file order.
            std::stable_sort(
                clip->events.begin(), clip->events.end(),
                [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
        // The default length: with the last key at 1.5 s and an event at 2 s the clip lasts 2 s. A
        // length given in the file replaces it, and a longer one holds the last pose until the
        // end.
        clip->length = last;
        if (j.contains("length")) {
            if (!j["length"].is_number() || j["length"].get<double>() < 0)
                Error(where, "'length' must be a number of seconds, 0 or more");
            else {
                clip->length = j["length"].get<double>();
                for (const auto& e : clip->events)
                    if (e.time > clip->length + kEps)
                        Error(where + ": event " + Quote(e.method),
                              "time " + Num(e.time) + " lies past the clip's length " +
                                  Num(clip->length));
            }
        }
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean())
                Error(where, "'loop' must be true or false");
            else
                clip->loop = j["loop"].get<bool>();
        }
        // Playhead::Sample and AdvanceHead divide by the length of a looping clip, so zero must
        // not get through.
        if (clip->loop && clip->length <= 0) Error(where, "a looping clip needs a length above 0");
        return clip;
    }

    // An unknown word, or a value that is not a string, gives false and leaves t as it was.
    static bool ParamTypeOf(const Json& v, ParamType& t) {
        if (!v.is_string()) return false;
        const auto s = v.get<std::string>();
        if (s == "trigger")
            t = ParamType::Trigger;
        else if (s == "bool")
            t = ParamType::Bool;
        else if (s == "int")
            t = ParamType::Int;
        else if (s == "float")
            t = ParamType::Float;
        else
            return false;
        return true;
    }

    // Finds the parameter or declares it on first use, so names that appear in transitions need no
    // entry under 'parameters'. A Float use of an Int parameter is accepted; the other way round
    // is an error. Indexes handed out stay right because parameters are only appended.
    int UseParam(AnimatorController& c, const std::string& name, ParamType t,
                 const std::string& where) {
        int i = c.FindParameter(name);
        if (i < 0) {
            c.parameters.push_back({name, t, 0});
            return static_cast<int>(c.parameters.size()) - 1;
        }
        ParamType have = c.parameters[i].type;
        bool ok = have == t || (t == ParamType::Float && have == ParamType::Int);
        if (!ok) Error(where, "parameter " + Quote(name) + " is used with two types");
        return i;
    }

    // A parameter is a bare type or a pair with a default: ["int", 3] starts at 3. A trigger takes
    // no default, as none of the accepted pairs below covers it. Bools are stored as 1 or 0 in the
    // same float as numbers.
    void ParseParameters(AnimatorController& c, const Json& j) {
        if (!j.is_object()) {
            Error("parameters", "expected an object of names and types");
            return;
        }
        for (auto& [name, v] : j.items()) {
            AnimatorParameter p{name, ParamType::Trigger, 0};
            const Json* type = &v;
            const Json* def = nullptr;
            if (v.is_array() && v.size() == 2) {
                type = &v[0];
                def = &v[1];
            }
            if (!ParamTypeOf(*type, p.type)) {
                Error("parameter " + Quote(name),
                      "type must be \"trigger\", \"bool\", \"int\" or \"float\" (or [type, "
                      "default])");
                continue;
            }
            if (def) {
                bool ok = (p.type == ParamType::Bool && def->is_boolean()) ||
                          (p.type == ParamType::Int && def->is_number_integer()) ||
                          (p.type == ParamType::Float && def->is_number());
                if (!ok)
                    Error("parameter " + Quote(name), "bad default " + def->dump());
                else
                    p.value =
                        def->is_boolean() ? (def->get<bool>() ? 1.0f : 0.0f) : def->get<float>();
            }
            c.parameters.push_back(p);
        }
    }

    // Runs after the states are read, since 'from' and 'to' become state indexes here. Without a
    // usable target it gives up early; after most other mistakes it reads on, so one pass reports
    // them together.
    void ParseTransition(AnimatorController& c, const Json& t, int index) {
        std::string where = "transition " + std::to_string(index + 1);
        if (!t.is_object()) {
            Error(where, "expected an object");
            return;
        }
        for (auto& [k, v] : t.items())
            if (k != "from" && k != "to" && k != "trigger" && k != "when" && k != "exitTime" &&
                k != "offset" && k != "toSelf" && k != "jump")
                Error(where, "unknown key " + Quote(k));
        AnimatorTransition tr;
        // "*" leaves tr.from below zero, which the from_ table and Tick read as any state. A name
        // that is not found also gives a negative index, but its error keeps FromJson from
        // returning the controller.
        if (!t.contains("from") || !t["from"].is_string())
            Error(where, "'from' must name a state or \"*\"");
        else if (t["from"].get<std::string>() != "*") {
            tr.from = c.FindState(t["from"].get<std::string>());
            if (tr.from < 0) Error(where, "no state " + Quote(t["from"].get<std::string>()));
        }
        if (!t.contains("to") || !t["to"].is_string()) {
            Error(where, "'to' must name a state");
            return;
        }
        tr.to = c.FindState(t["to"].get<std::string>());
        if (tr.to < 0) {
            Error(where, "no state " + Quote(t["to"].get<std::string>()));
            return;
        }
        where += " (" + (tr.from < 0 ? std::string("*") : c.states[tr.from].name) + " -> " +
                 c.states[tr.to].name + ")";
        bool init_trigger = false;
        if (t.contains("trigger")) {
            if (!t["trigger"].is_string() || t["trigger"].get<std::string>().empty())
                Error(where, "'trigger' must be a name");
            else {
                const auto name = t["trigger"].get<std::string>();
                // A trigger is an ordinary condition with the op Set. Tick clears the parameter
                // when it takes the transition.
                tr.conditions.push_back(
                    {UseParam(c, name, ParamType::Trigger, where), AnimatorCondition::Op::Set, 0});
                // A trigger whose name ends in init, such as door_init, makes the transition a
                // jump unless the 'jump' key below says otherwise.
                init_trigger = name.size() >= 4 && name.compare(name.size() - 4, 4, "init") == 0;
            }
        }
        if (t.contains("when")) {
            const Json& w = t["when"];
            if (!w.is_object())
                Error(where, "'when' must map parameter names to values");
            else
                for (auto& [name, v] : w.items()) {
                    // Each entry becomes one condition. A bare value means equality: {"hp": 3} is
                    // the same as {"hp": ["==", 3]}, while {"hp": ["<", 3]} compares.
                    AnimatorCondition cond;
                    const Json* value = &v;
                    if (v.is_array()) {
                        if (v.size() != 2 || !v[0].is_string() || !v[1].is_number()) {
                            Error(where, "condition on " + Quote(name) +
                                             " must be [\"<\" | \">\" | \"==\" | \"!=\", number]");
                            continue;
                        }
                        const auto op = v[0].get<std::string>();
                        if (op == "<")
                            cond.op = AnimatorCondition::Op::Less;
                        else if (op == ">")
                            cond.op = AnimatorCondition::Op::Greater;
                        else if (op == "==")
                            cond.op = AnimatorCondition::Op::Equal;
                        else if (op == "!=")
                            cond.op = AnimatorCondition::Op::NotEqual;
                        else {
                            Error(where, "unknown comparison " + Quote(op));
                            continue;
                        }
                        value = &v[1];
                    } else {
                        cond.op = AnimatorCondition::Op::Equal;
                    }
                    ParamType type;
                    if (value->is_boolean()) {
                        if (v.is_array()) {
                            Error(where, "a bool condition takes true or false");
                            continue;
                        }
                        type = ParamType::Bool;
                        cond.value = value->get<bool>() ? 1.0f : 0.0f;
                    } else if (value->is_number_integer()) {
                        type = ParamType::Int;
                        cond.value = value->get<float>();
                    } else if (value->is_number()) {
                        type = ParamType::Float;
                        cond.value = value->get<float>();
                    } else {
                        Error(where, "condition on " + Quote(name) + " needs a bool or a number");
                        continue;
                    }
                    int existing = c.FindParameter(name);
                    // A whole number asks for Int. For a parameter already known as Float, 1 has
                    // to count as 1.0, or UseParam would report two types.
                    if (existing >= 0 && c.parameters[existing].type == ParamType::Float)
                        type = ParamType::Float;
                    cond.param = UseParam(c, name, type, where);
                    tr.conditions.push_back(cond);
                }
        }
        if (t.contains("exitTime")) {
            const Json& e = t["exitTime"];
            // true asks for an exit time and keeps the default value of AnimatorTransition. A
            // number sets it in clip lengths, so 0.5 is the middle of the clip.
            if (e.is_boolean()) {
                tr.hasExitTime = e.get<bool>();
            } else if (e.is_number() && e.get<double>() >= 0) {
                tr.hasExitTime = true;
                tr.exitTime = e.get<double>();
            } else {
                Error(where, "'exitTime' must be a normalized time or true");
            }
        }
        if (t.contains("offset")) {
            if (!t["offset"].is_number() || t["offset"].get<double>() < 0)
                Error(where, "'offset' must be a normalized time");
            else
                tr.offset = t["offset"].get<double>();
        }
        if (t.contains("toSelf")) {
            if (!t["toSelf"].is_boolean())
                Error(where, "'toSelf' must be true or false");
            else
                tr.toSelf = t["toSelf"].get<bool>();
        }
        tr.jump = init_trigger;
        if (t.contains("jump")) {
            if (!t["jump"].is_boolean())
                Error(where, "'jump' must be true or false");
            else
                tr.jump = t["jump"].get<bool>();
        }
        if (tr.conditions.empty() && !tr.hasExitTime)
            Error(
                where,
                "needs a trigger, a 'when' condition or an exit time (it would fire every frame)");
        c.transitions.push_back(std::move(tr));
    }

    // The order of the sections matters. Declared parameters fix their types before transitions
    // use them, clips must exist before states look them up by name, and states must exist before
    // the default and the transitions turn names into indexes.
    std::shared_ptr<AnimatorController> Parse(const Json& root, std::string name) {
        auto c = std::make_shared<AnimatorController>();
        c->name = std::move(name);
        c->file = file;
        if (!root.is_object()) {
            Error("", "expected an animator object");
            return c;
        }
        for (auto& [k, v] : root.items())
            if (k != "parameters" && k != "default" && k != "states" && k != "clips" &&
                k != "transitions")
                Error("", "unknown key " + Quote(k));
        if (root.contains("parameters")) ParseParameters(*c, root["parameters"]);
        if (root.contains("clips")) {
            if (!root["clips"].is_object())
                Error("clips", "expected an object of named clips");
            else
                for (auto& [cname, cj] : root["clips"].items())
                    c->clips.push_back(ParseClip(cj, cname, "clip " + Quote(cname)));
        }
        if (!root.contains("states") || !root["states"].is_object() || root["states"].empty()) {
            Error("states", "an animator needs an object of one or more states");
            return c;
        }
        for (auto& [sname, sj] : root["states"].items()) {
            std::string where = "state " + Quote(sname);
            AnimatorState s;
            s.name = sname;
            s.fullName = std::string(kBaseLayer) + "." + sname;
            if (!sj.is_object()) {
                Error(where, "expected an object");
                // A broken state is still added, so transitions that name it do not report a
                // missing state as well.
                c->states.push_back(std::move(s));
                continue;
            }
            for (auto& [k, v] : sj.items())
                if (k != "clip" && k != "speed") Error(where, "unknown key " + Quote(k));
            if (sj.contains("clip")) {
                const Json& cj = sj["clip"];
                if (cj.is_string()) {
                    s.clip = c->FindClip(cj.get<std::string>());
                    if (!s.clip)
                        Error(where, "clip " + Quote(cj.get<std::string>()) + " is not in 'clips'");
                } else if (cj.is_object()) {
                    // An inline clip takes the state's name and joins the controller's clips, so
                    // FindClip and CheckClipEvents reach it too.
                    auto inline_clip = ParseClip(cj, sname, where + ": clip");
                    c->clips.push_back(inline_clip);
                    s.clip = inline_clip;
                } else {
                    Error(where, "'clip' must name a clip or be a clip object");
                }
            }
            if (sj.contains("speed")) {
                if (!sj["speed"].is_number())
                    Error(where, "'speed' must be a number");
                else
                    s.speed = sj["speed"].get<float>();
            }
            c->states.push_back(std::move(s));
        }
        if (root.contains("default")) {
            const Json& d = root["default"];
            c->defaultState = d.is_string() ? c->FindState(d.get<std::string>()) : -1;
            if (c->defaultState < 0) {
                Error("default", "no state " + d.dump());
                // Only gives the rest of the parse a valid index; the error just recorded already
                // fails the load.
                c->defaultState = 0;
            }
        }
        if (root.contains("transitions")) {
            const Json& ts = root["transitions"];
            if (!ts.is_array())
                Error("transitions", "expected an array");
            else
                for (size_t i = 0; i < ts.size(); ++i)
                    ParseTransition(*c, ts[i], static_cast<int>(i));
        }
        // Lists for each state the transitions that can leave it: those from any state first, then
        // its own, both in file order. With 0: A to B, 1: * to A and 2: B to A, state A gets {1,
        // 0} and B gets {1, 2}. Tick takes the first one that holds, so this order is the
        // priority.
        c->from_.assign(c->states.size(), {});
        for (size_t s = 0; s < c->states.size(); ++s) {
            for (size_t i = 0; i < c->transitions.size(); ++i)
                if (c->transitions[i].from < 0) c->from_[s].push_back(static_cast<int>(i));
            for (size_t i = 0; i < c->transitions.size(); ++i)
                if (c->transitions[i].from == static_cast<int>(s))
                    c->from_[s].push_back(static_cast<int>(i));
        }
        return c;
    }
};

namespace {
// Never destroyed: exit need not free what the process read.
template <class T>
std::map<std::string, std::shared_ptr<const T>>& Cache() {
    // Each T has a map of its own, so controllers and clips are cached apart.
    static auto* cache = new std::map<std::string, std::shared_ptr<const T>>;
    return *cache;
}
}  // namespace

// Accepts the short name or the full one with the layer in front, and gives -1 when neither
// matches.
int AnimatorController::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n || states[i].fullName == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// The first match wins. Clips from 'clips' are added before inline ones, so they come first when
// names are equal.
ClipRef AnimatorController::FindClip(std::string_view n) const {
    for (const auto& c : clips)
        if (c->name == n) return c;
    return nullptr;
}

// Throws one AnimatorError with the collected messages, one per line, so no caller receives a
// half-read controller.
ControllerRef AnimatorController::FromJson(const Json& root, std::string name, std::string file) {
    AnimatorParser p{std::move(file), {}};
    auto c = p.Parse(root, std::move(name));
    if (!p.errors.empty()) throw AnimatorError(Join(p.errors));
    return c;
}

// Later calls with the same name share one controller, which is why parameter values and the
// playhead live in Animator and not here. A failed load is not cached, so the next call reads the
// file again.
ControllerRef AnimatorController::Load(std::string_view name) {
    if (!SafeName(name)) throw AnimatorError("bad animator name " + Quote(name));
    auto path = DataRoot() / "animators" / (std::string(name) + ".json");
    auto& cache = Cache<AnimatorController>();
    if (auto it = cache.find(path.string()); it != cache.end()) return it->second;
    Json root;
    std::string error;
    if (!ReadJson(path, root, error))
        throw AnimatorError(error + " (animator " + Quote(name) + ")");
    auto c = FromJson(root, std::string(name), path.string());
    cache[path.string()] = c;
    return c;
}

// Whoever holds a controller or clip keeps it through the shared pointer; only later loads go back
// to the files.
void AnimatorController::ClearCache() {
    Cache<AnimatorController>().clear();
    Cache<AnimationClip>().clear();
}

ClipRef ClipFromJson(const Json& root, std::string name, std::string file) {
    AnimatorParser p{std::move(file), {}};
    auto c = p.ParseClip(root, name, "clip " + Quote(name));
    if (!p.errors.empty()) throw AnimatorError(Join(p.errors));
    return c;
}

// Works like AnimatorController::Load with a folder and cache of its own, and throws AnimatorError
// for a refused name, an unreadable file or a clip with errors.
ClipRef LoadClip(std::string_view name) {
    if (!SafeName(name)) throw AnimatorError("bad clip name " + Quote(name));
    auto path = DataRoot() / "clips" / (std::string(name) + ".json");
    auto& cache = Cache<AnimationClip>();
    if (auto it = cache.find(path.string()); it != cache.end()) return it->second;
    Json root;
    std::string error;
    if (!ReadJson(path, root, error)) throw AnimatorError(error + " (clip " + Quote(name) + ")");
    auto c = ClipFromJson(root, std::string(name), path.string());
    cache[path.string()] = c;
    return c;
}

// Checks ahead of time what FireEvent will need: at least one component on the object must have
// the event's method, and the argument must parse for each component that has it. It sees only the
// components present at this moment.
void CheckClipEvents(const std::vector<ClipRef>& clips, const std::string& source,
                     GameObject& object, BindContext& ctx) {
    for (const auto& clip : clips)
        for (const auto& e : clip->events) {
            std::string where = source + ": clip " + Quote(clip->name) + ": event " +
                                Quote(e.method) + " at " + Num(e.time) + " s";
            bool found = false;
            for (const auto& c : object.components()) {
                const TypeInfo* t = c->type();
                const MethodInfo* m = t ? t->FindMethod(e.method) : nullptr;
                if (!m) continue;
                found = true;
                // The parsed value is dropped; only the error text matters here.
                MethodArg parsed;
                if (std::string err = ParseMethodArg(m->arg, e.arg, parsed); !err.empty())
                    ctx.Error(where + ": " + t->name() + "." + e.method + " " + err);
            }
            if (!found) ctx.Error(where + ": no component on this object has that method");
        }
}

void FieldCodec<ControllerRef>::Assign(ControllerRef& out, const Json& v, BindContext& ctx) {
    if (!AssignByName(out, v, ctx, "an animator name", AnimatorController::Load)) return;
    // Without an object in the context there are no components to check against, so the events are
    // accepted unchecked.
    if (GameObject* o = ctx.object())
        CheckClipEvents(out->clips, "animator " + Quote(out->name) + " (" + out->file + ")", *o,
                        ctx);
}

void FieldCodec<ClipRef>::Assign(ClipRef& out, const Json& v, BindContext& ctx) {
    if (!AssignByName(out, v, ctx, "a clip name", LoadClip)) return;
    if (GameObject* o = ctx.object())
        CheckClipEvents({out}, "clip " + Quote(out->name) + " (" + out->file + ")", *o, ctx);
}

// ---- playing clips ----

namespace {

GameObject* ResolvePath(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    return root.Find(path);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The keys around t and how far between them t lies.
void Around(const AnimTrack& tr, double t, const AnimKey*& a, const AnimKey*& b, float& f) {
    const auto& k = tr.keys;
    // Up to the first key its value holds, and a track with a single key is constant.
    if (t <= k.front().time + kEps * 0.5 || k.size() == 1) {
        a = b = &k.front();
        f = 0;
        return;
    }
    if (t >= k.back().time) {
        a = b = &k.back();
        f = 0;
        return;
    }
    // t now lies after the first key and before the last, so the search lands on neither begin nor
    // end and it - 1 is valid. Keys at 1 and 2 with t at 1.25 give f = 0.25.
    auto it = std::upper_bound(k.begin(), k.end(), t,
                               [](double v, const AnimKey& key) { return v < key.time; });
    b = &*it;
    a = &*(it - 1);
    double span = b->time - a->time;
    f = span > 0 ? static_cast<float>((t - a->time) / span) : 1.0f;
}

// A SpriteRenderer is preferred over a Graphic. Callers must expect null for an object that has
// neither.
Color* ColorOf(GameObject& o) {
    if (auto* sr = o.GetComponent<SpriteRenderer>()) return &sr->color;
    if (auto* g = o.GetComponent<Graphic>()) return &g->color;
    return nullptr;
}

void ApplyTrack(const AnimTrack& tr, GameObject& o, double t) {
    // Around reads the first and last key, so a track without keys has to stop here.
    if (tr.keys.empty()) return;
    const AnimKey *a, *b;
    float f;
    if (Stepped(tr.property)) {
        // The last key at or before t.
        a = &tr.keys.front();
        // Before the first key, a stays on that key. kEps counts a key at 0.5 s as reached when
        // the summed time is 0.49995.
        for (const auto& k : tr.keys)
            if (k.time <= t + kEps) a = &k;
        b = a;
        f = 0;
    } else {
        Around(tr, t, a, b, f);
    }
    switch (tr.property) {
        case AnimProperty::Position:
            o.SetLocalPosition({Lerp(a->v[0], b->v[0], f), Lerp(a->v[1], b->v[1], f)});
            break;
        case AnimProperty::X: {
            // The other axis is read back from the object, so an x track and a y track can move
            // one object together, and an x track alone leaves y to other code.
            Vec2 p = o.localPosition();
            o.SetLocalPosition({Lerp(a->v[0], b->v[0], f), p.y});
            break;
        }
        case AnimProperty::Y: {
            Vec2 p = o.localPosition();
            o.SetLocalPosition({p.x, Lerp(a->v[0], b->v[0], f)});
            break;
        }
        case AnimProperty::Rotation:
            // Angles blend as plain numbers: halfway from 350 to 10 is 180. To turn on past a full
            // circle, a clip has to use 370.
            o.SetLocalRotation(Lerp(a->v[0], b->v[0], f));
            break;
        case AnimProperty::Scale:
            o.SetLocalScale({Lerp(a->v[0], b->v[0], f), Lerp(a->v[1], b->v[1], f)});
            break;
        case AnimProperty::Color:
            if (Color* c = ColorOf(o))
                *c = {Lerp(a->v[0], b->v[0], f), Lerp(a->v[1], b->v[1], f),
                      Lerp(a->v[2], b->v[2], f), Lerp(a->v[3], b->v[3], f)};
            break;
        case AnimProperty::Alpha:
            // The CanvasGroup is used only when the object has neither a SpriteRenderer nor a
            // Graphic.
            if (Color* c = ColorOf(o))
                c->a = Lerp(a->v[0], b->v[0], f);
            else if (auto* cg = o.GetComponent<CanvasGroup>())
                cg->alpha = Lerp(a->v[0], b->v[0], f);
            break;
        case AnimProperty::Sprite:
            if (auto* sr = o.GetComponent<SpriteRenderer>())
                sr->sprite = a->sprite;
            else if (auto* img = o.GetComponent<Image>())
                img->sprite = a->sprite;
            break;
        case AnimProperty::Active:
            // Keys hold 1 for true and 0 for false. A track may turn off the very object that
            // carries the animator; Update then does not tick it until it is active again.
            o.SetActive(a->v[0] != 0);
            break;
    }
}

// Tracks and targets run in parallel, as ClipBindings::For adds one target per track. A handle
// that yields null skips its own track and leaves the others working.
void ApplyPose(const AnimationClip& clip, const std::vector<Handle<GameObject>>& targets,
               double t) {
    for (size_t i = 0; i < clip.tracks.size() && i < targets.size(); ++i)
        if (GameObject* o = targets[i].get()) ApplyTrack(clip.tracks[i], *o, t);
}

// Calls the event's method on every component of the object that has it.
void FireEvent(GameObject& o, const AnimationClip& clip, const AnimEvent& e,
               const std::string& where) {
    auto comps = o.components();  // a handler may add or remove components
    bool found = false;
    for (const auto& c : comps) {
        // An earlier handler may have destroyed a component that the copied list still holds, so
        // each is tested just before its call.
        if (c->isDestroyed() || !c->type() || !c->type()->FindMethod(e.method)) continue;
        found = true;
        if (std::string err = CallMethod(*c, e.method, e.arg); !err.empty())
            Debug::Log(where + ": " + err);
    }
    if (!found)
        Debug::Log(where + ": event " + Quote(e.method) + " at " + Num(e.time) + " s of clip " +
                   Quote(clip.name) + ": no component on " + Quote(o.path()) + " has that method");
}

// Moves the playhead forward by dt, calling fire for each event passed on the way;
// fire returns false to stop (the playback changed under it).
template <class Fire>
void AdvanceHead(const AnimationClip& clip, Playhead& head, double dt, Fire&& fire) {
    double from = head.time;
    // Playing backwards stops at 0, for looping clips as well.
    double to = std::max(0.0, from + dt);
    bool fresh = head.fresh;
    // Written before any event fires. A handler may start another clip and reset this head, and a
    // later write would undo that; the code below uses only the local copies.
    head.time = to;
    head.fresh = false;
    if (dt < 0) head.settled = false;  // played backwards, the pose moves again
    if (dt <= 0 || clip.events.empty()) return;
    // An event belongs to the step that starts after from and ends at to, with kEps added at both
    // ends so that steps meet without gap or overlap. If a step ends at 0.49995, an event at 0.5
    // fires now, and the next step leaves it out. A fresh head also takes an event right at its
    // start.
    auto passed = [&](double at) {
        return (at > from + kEps || (fresh && at >= from - kEps)) && at <= to + kEps;
    };
    if (!clip.loop) {
        for (const auto& e : clip.events)
            if (passed(e.time) && !fire(e)) return;
        return;
    }
    const double len = clip.length;
    // A looping head is not wrapped, so its time runs on through the cycles. With length 2, a step
    // from 1.9 to 2.1 covers cycles 0 and 1: an event at 1.95 fires in cycle 0, and one at 0.05
    // fires as 2.05 in cycle 1.
    long first = static_cast<long>(std::floor((from - kEps) / len));
    long last = static_cast<long>(std::floor((to + kEps) / len));
    first = std::max(first, last - 1000);  // a huge step does not call a million events
    // At time 0 the kEps margin puts first at -1, and there is no cycle before 0.
    for (long cycle = std::max(0L, first); cycle <= last; ++cycle)
        for (const auto& e : clip.events)
            if (passed(cycle * len + e.time) && !fire(e)) return;
}

}  // namespace

// Turns the running time into a time within the clip. A looping clip of length 2 gives 1 at time
// 5, and 2 rather than 0 at time 4. A clip that does not loop stays at its length.
double Playhead::Sample(const AnimationClip& clip) const {
    if (!clip.loop) return std::min(time, clip.length);
    double t = std::fmod(time, clip.length);
    // The end of a cycle shows the last pose, not the first of the next.
    if (t < kEps && time > kEps) t = clip.length;
    return t;
}

// A looping clip never ends. kEps lets the others end on the frame that reaches the length but for
// rounding.
bool Playhead::Ended(const AnimationClip& clip) const {
    return !clip.loop && time + kEps >= clip.length;
}

// Looks up the object of each track once per clip and reuses the result until the bindings are
// cleared. An object that appears later under a missing path is not noticed before that.
const std::vector<Handle<GameObject>>& ClipBindings::For(const ClipRef& clip, GameObject& root) {
    auto it = bound_.find(clip.get());
    if (it != bound_.end()) return it->second.targets;
    Entry e;
    // The map's key is a bare address. Holding a reference keeps the clip alive, so the address
    // cannot pass to another clip while the entry exists.
    e.clip = clip;
    e.targets.reserve(clip->tracks.size());
    for (const auto& tr : clip->tracks) {
        GameObject* o = ResolvePath(root, tr.path);
        if (!o && std::find(e.missing.begin(), e.missing.end(), tr.path) == e.missing.end())
            e.missing.push_back(tr.path);
        // A missing object still gets an entry, so that targets keep the indexes of the tracks.
        e.targets.emplace_back(o);
    }
    return (bound_[clip.get()] = std::move(e)).targets;
}

// Covers only clips that For has already bound. Each path appears once, and sorting makes the
// result independent of the map's order.
std::vector<std::string> ClipBindings::Unbound() const {
    std::vector<std::string> out;
    for (const auto& [clip, entry] : bound_)
        for (const auto& p : entry.missing)
            if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    std::sort(out.begin(), out.end());
    return out;
}

// ---- the system ----

void AnimatedComponent::OnEnable() {
    if (Engine::Exists()) Engine::Get().animators().Add(this);
    Enabled();
}

void AnimatedComponent::OnDisable() {
    if (Engine::Exists()) Engine::Get().animators().Remove(this);
    Disabled();
}

// registered_ keeps a component from being listed twice, which would tick it twice in one pass.
// The list holds weak references and does not keep components alive.
void AnimatorSystem::Add(AnimatedComponent* c) {
    if (c->registered_) return;
    c->registered_ = true;
    items_.push_back(c->weakSelf());
}

void AnimatorSystem::Remove(AnimatedComponent* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    for (auto& w : items_)
        if (auto p = w.lock(); p.get() == c) {
            // The slot is emptied and not erased, because a handler may disable a component while
            // Update walks the list by index. Erasing would shift the later entries and make the
            // loop miss one.
            w.reset();
            has_gaps_ = true;
            return;
        }
}

int AnimatorSystem::count() const {
    int n = 0;
    for (const auto& w : items_) n += w.expired() ? 0 : 1;
    return n;
}

void AnimatorSystem::Update(float dt) {
    // Those enabled during this pass start next frame.
    const size_t n = items_.size();
    // Goes by index because a component enabled during the pass is appended to items_, which may
    // reallocate it and would break iterators.
    for (size_t i = 0; i < n; ++i) {
        // The locked pointer keeps the component alive through its own Tick, even if a handler
        // gives up the last other reference.
        auto p = items_[i].lock();
        if (!p) {
            has_gaps_ = true;
            continue;
        }
        if (!p->isActiveAndEnabled()) continue;
        // The cast holds because Add takes nothing but an AnimatedComponent.
        static_cast<AnimatedComponent*>(p.get())->Tick(dt);
    }
    if (has_gaps_) {
        std::erase_if(items_, [](const std::weak_ptr<Component>& w) { return w.expired(); });
        has_gaps_ = false;
    }
}

// ---- Animator ----

VEMRA_REGISTER(Animator) {
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
    t.field("keepStateOnDisable", &Animator::keepStateOnDisable);
    // Clip events find methods by name through FindMethod, so an event can set a trigger on an
    // Animator of the object it plays on.
    t.method("SetTrigger", &Animator::SetTrigger);
    t.method("ResetTrigger", &Animator::ResetTrigger);
    t.method("Rebind", &Animator::Rebind);
}

// Turns a failed load into a log line and false. The controller in use stays, because the
// assignment happens only after Load has returned.
bool Animator::SetController(std::string_view name) {
    try {
        SetController(AnimatorController::Load(name));
        return true;
    } catch (const AnimatorError& e) {
        Debug::Log(std::string("animator on ") + Quote(gameObject().path()) + ": " + e.what());
        return false;
    }
}

void Animator::SetController(ControllerRef c) {
    controller = std::move(c);
    Prepare();
}

// Sets up the run-time state when a controller is first seen. Most methods call it first, since
// controller is a registered field and can be assigned without SetController. A different
// controller drops bindings, parameter values and current state; the same one changes nothing.
bool Animator::Prepare() const {
    if (!controller) return false;
    if (prepared_ == controller.get()) return true;
    prepared_ = controller.get();
    bindings_.Clear();
    params_.assign(controller->parameters.size(), {});
    // Triggers start unset; the other types take their default from the file.
    for (size_t i = 0; i < params_.size(); ++i)
        if (controller->parameters[i].type != ParamType::Trigger)
            params_[i].v = controller->parameters[i].value;
    // No state yet: the next Tick enters the default one, unless Play chooses another before it.
    state_ = -1;
    return true;
}

std::string Animator::Where() const {
    return "animator " + Quote(controller ? controller->name : std::string()) + " on " +
           Quote(gameObject().path());
}

// The one gate for the setters and getters below. It returns an index into params_, or -1 after a
// log line, in which case a setter does nothing and a getter gives false or 0. An Int parameter
// also passes as Float, as in UseParam.
int Animator::Param(std::string_view name, ParamType type, const char* what) const {
    if (!Prepare()) {
        Debug::Log("animator on " + Quote(gameObject().path()) + " has no controller (" + what +
                   " " + Quote(name) + ")");
        return -1;
    }
    int i = controller->FindParameter(name);
    if (i < 0) {
        Debug::Log(Where() + ": no parameter " + Quote(name));
        return -1;
    }
    ParamType have = controller->parameters[i].type;
    if (have != type && !(type == ParamType::Float && have == ParamType::Int)) {
        Debug::Log(Where() + ": parameter " + Quote(name) + " is not a " + what);
        return -1;
    }
    return i;
}

// The trigger stays set until a transition that needs it is taken or ResetTrigger is called, so
// one set early waits for a state that can use it.
void Animator::SetTrigger(const std::string& name) {
    if (int i = Param(name, ParamType::Trigger, "trigger"); i >= 0) params_[i].v = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = Param(name, ParamType::Trigger, "trigger"); i >= 0) params_[i].v = 0;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    int i = Param(name, ParamType::Trigger, "trigger");
    return i >= 0 && params_[i].v != 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Param(name, ParamType::Bool, "bool"); i >= 0) params_[i].v = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    int i = Param(name, ParamType::Bool, "bool");
    return i >= 0 && params_[i].v != 0;
}
// Ints share the float storage of the other parameters, which is exact up to 16777216.
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = Param(name, ParamType::Int, "int"); i >= 0)
        params_[i].v = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    int i = Param(name, ParamType::Int, "int");
    return i >= 0 ? static_cast<int>(params_[i].v) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Param(name, ParamType::Float, "float"); i >= 0) params_[i].v = value;
}
float Animator::GetFloat(const std::string& name) const {
    int i = Param(name, ParamType::Float, "float");
    return i >= 0 ? params_[i].v : 0;
}
// Asks without logging, unlike the getters, so a caller can test for an optional parameter.
bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

// Makes the paths be looked up again, for use after child objects were replaced. State, time and
// parameters stay as they are.
void Animator::Rebind() {
    bindings_.Clear();
    head_.settled = false;  // the current pose reaches the new objects
}

// Enters the state at once, without testing transitions or using up triggers. normalized_time is
// in clip lengths: 0.5 on a 2 s clip starts at 1 s. An unknown state is logged and the current one
// goes on.
void Animator::Play(std::string_view state, float normalized_time) {
    if (!Prepare()) return;
    int s = controller->FindState(state);
    if (s < 0) {
        Debug::Log(Where() + ": no state " + Quote(state));
        return;
    }
    const auto& clip = controller->states[s].clip;
    Enter(s, clip ? normalized_time * clip->length : 0, false);
}

std::string Animator::GetCurrentStateName() const {
    if (!Prepare() || controller->states.empty()) return {};
    // Before the first Tick state_ is -1, so the default state, which is due to be entered, is
    // reported instead.
    return controller->states[state_ >= 0 ? state_ : controller->defaultState].fullName;
}

bool Animator::IsInState(std::string_view name) const {
    if (!Prepare() || controller->states.empty()) return false;
    const auto& s = controller->states[state_ >= 0 ? state_ : controller->defaultState];
    return s.fullName == name || s.name == name;
}

// Counts whole cycles of a looping clip: time 5 with length 2 gives 2.5. A state without a clip,
// or with one of zero length, counts as finished at 1, so an exit time up to 1 does not hold it
// back.
float Animator::normalizedTime() const {
    if (!Prepare() || state_ < 0) return 0;
    const auto& clip = controller->states[state_].clip;
    if (!clip || clip->length <= 0) return 1;
    return static_cast<float>(head_.time / clip->length);
}

// Coming back from a disable starts over at the default state unless keepStateOnDisable is set. On
// the first enable was_disabled_ should still be false, so a state chosen by Play beforehand is
// kept. Parameter values survive in both cases.
void Animator::Enabled() {
    if (was_disabled_ && !keepStateOnDisable) {
        state_ = -1;
        bindings_.Clear();
    }
    was_disabled_ = false;
}

void Animator::Disabled() {
    was_disabled_ = true;
}

void Animator::Enter(int state, double time, bool jump) {
    state_ = state;
    // Tells an Advance still in progress that its state is no longer the current one.
    ++generation_;
    const auto& clip = controller->states[state].clip;
    head_.Reset(time);
    if (jump && clip) {
        // A jump puts the head at the end of the clip; for a looping clip, Sample turns exactly
        // one length into the last pose. With fresh cleared, an event at that point does not fire.
        head_.time = clip->loop ? clip->length : std::max(time, clip->length);
        head_.fresh = false;
    }
}

// The exit time and all conditions must hold together. Nothing changes here; Tick clears the
// triggers once it takes the transition.
bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.hasExitTime && normalizedTime() + kEps < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        float v = params_[c.param].v;
        switch (c.op) {
            case AnimatorCondition::Op::Set:
                if (v == 0) return false;
                break;
            case AnimatorCondition::Op::Equal:
                if (v != c.value) return false;
                break;
            case AnimatorCondition::Op::NotEqual:
                if (v == c.value) return false;
                break;
            case AnimatorCondition::Op::Less:
                // Negated, so that a NaN value fails the condition; the Greater case does the
                // same.
                if (!(v < c.value)) return false;
                break;
            case AnimatorCondition::Op::Greater:
                if (!(v > c.value)) return false;
                break;
        }
    }
    return true;
}

void Animator::Advance(double dt) {
    // This reference points into the controller, so the controller has to outlive the event calls
    // below.
    const auto& clip = controller->states[state_].clip;
    if (!clip) {
        head_.time += std::max(0.0, dt);
        return;
    }
    const unsigned gen = generation_;
    ControllerRef keep = controller;  // a handler may swap the controller
    AdvanceHead(*clip, head_, dt, [&](const AnimEvent& e) {
        FireEvent(gameObject(), *clip, e, Where());
        // Drops the remaining events once a handler has changed the state, swapped the controller
        // or turned this component off. The controller is compared separately because
        // SetController does not touch generation_.
        return gen == generation_ && controller == keep && isActiveAndEnabled();
    });
}

void Animator::Apply() {
    const auto& clip = controller->states[state_].clip;
    // A state without a clip leaves the objects as they are. A settled head means the final pose
    // has been written, so other code can move the objects without being overruled each frame.
    if (!clip || head_.settled) return;
    ApplyPose(*clip, bindings_.For(clip, gameObject()), head_.Sample(*clip));
    // Set after the pose is applied, so the end pose is written once before writing stops.
    if (head_.Ended(*clip)) head_.settled = true;
}

// Enters the default state if there is none, takes at most one transition, plays dt and applies
// the pose. Transitions are tested against the time reached by the previous tick, as the head
// moves only afterwards.
void Animator::Tick(float dt) {
    if (!Prepare() || controller->states.empty()) return;
    if (state_ < 0) Enter(controller->defaultState, 0, false);
    // At speed 0 no transition is tested and no event fires; triggers set meanwhile wait.
    if (speed == 0) {
        Apply();  // a frozen animator still shows where it stands
        return;
    }
    bool jumped = false;
    for (int index : controller->TransitionsFrom(state_)) {
        const auto& t = controller->transitions[index];
        // Without toSelf, a transition from any state does not restart the state it leads to.
        // Otherwise a condition that stays true would enter it again on every tick. Its triggers
        // are left set.
        if (t.from < 0 && t.to == state_ && !t.toSelf) continue;
        if (!Holds(t)) continue;
        // Clears only the triggers this transition used; others stay set for their own
        // transitions.
        for (const auto& c : t.conditions)
            if (c.op == AnimatorCondition::Op::Set) params_[c.param].v = 0;
        const auto& target = controller->states[t.to].clip;
        // offset is in clip lengths: 0.25 of a 2 s clip starts at 0.5 s. Unless this is a jump,
        // the new state also plays dt within the same tick.
        Enter(t.to, target ? t.offset * target->length : 0, t.jump);
        jumped = t.jump;
        break;
    }
    // A jump shows the end pose this frame and plays nothing of the state.
    if (!jumped) Advance(static_cast<double>(dt) * speed * controller->states[state_].speed);
    // A handler may have swapped in another controller, which puts state_ back to -1, or turned
    // the component off.
    if (state_ >= 0 && isActiveAndEnabled()) Apply();
}

// ---- AnimationPlayer ----

VEMRA_REGISTER(AnimationPlayer) {
    t.field("controller", &AnimationPlayer::controller);
    t.field("clips", &AnimationPlayer::clips);
    t.field("clip", &AnimationPlayer::clip);
    t.field("playAutomatically", &AnimationPlayer::playAutomatically);
    t.field("speed", &AnimationPlayer::speed);
    // Play is overloaded, so the cast picks the version that takes a name.
    t.method("Play",
             static_cast<void (AnimationPlayer::*)(const std::string&)>(&AnimationPlayer::Play));
    t.method("Stop", &AnimationPlayer::Stop);
}

// On equal names the controller's clip comes before the player's own list. Null entries in clips
// are passed over.
ClipRef AnimationPlayer::Find(std::string_view name) const {
    if (controller)
        if (auto c = controller->FindClip(name)) return c;
    for (const auto& c : clips)
        if (c && c->name == name) return c;
    return nullptr;
}

// Starts the clip again from 0 even when it is already playing. An unknown name is logged, and
// whatever is playing goes on.
void AnimationPlayer::Play(const std::string& name) {
    ClipRef c = Find(name);
    if (!c) {
        Debug::Log("animation player on " + Quote(gameObject().path()) + ": no clip " +
                   Quote(name));
        return;
    }
    current_ = std::move(c);
    playing_ = true;
    head_.Reset(0);
    ++generation_;
}

void AnimationPlayer::Play() {
    if (!clip.empty()) Play(clip);
}

// The objects keep the pose they have; the first pose is not put back. The new generation_ stops a
// Tick in progress from applying one.
void AnimationPlayer::Stop() {
    playing_ = false;
    head_.Reset(0);
    ++generation_;
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    // Play sets current_ before playing_ and Stop leaves it in place, so it is not null while
    // playing_ is true.
    return playing_ && current_->name == name;
}

void AnimationPlayer::Start() {
    // A clip that code started before Start is not replaced.
    if (playAutomatically && !clip.empty() && !playing_) Play(clip);
}

void AnimationPlayer::Tick(float dt) {
    if (!playing_ || speed == 0) return;
    ClipRef c = current_;  // a handler may play another clip
    const unsigned gen = generation_;
    AdvanceHead(*c, head_, static_cast<double>(dt) * speed, [&](const AnimEvent& e) {
        FireEvent(gameObject(), *c, e, "animation player on " + Quote(gameObject().path()));
        return gen == generation_ && isActiveAndEnabled();
    });
    // Once a handler has played or stopped something, the old clip's pose must not be written any
    // more. A newly chosen clip shows its first pose on the next Tick.
    if (gen != generation_ || !isActiveAndEnabled()) return;
    ApplyPose(*c, bindings_.For(c, gameObject()), head_.Sample(*c));
    if (head_.Ended(*c)) playing_ = false;  // holds its last pose
}

}  // namespace vemra
