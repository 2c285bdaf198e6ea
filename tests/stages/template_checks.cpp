/*
 * Compares stage templates with the building map and returns the disagreements as lines of text,
 * so an empty list means nothing was found. A template is built under a temporary inactive object,
 * and its tree is read into a StageFacts: the root's controller, the ways out, the Mirai door ids
 * and the problems met on the way. The check functions then work on those facts and the map alone,
 * without touching the scene. CheckStage chains these steps for one file, while the check of the
 * map's own exits stands apart and needs no template.
 */
#include "tests/stages/template_checks.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "core/stage_object.h"
#include "engine/components.h"
#include "engine/json.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "stages/framework/arrow_controller.h"
#include "stages/framework/mirai_door_controller.h"

namespace vemra::template_checks {

namespace {

// The order matters: ArrowGroup's arrays use the same indexes, so index 2 is "up" in all of them.
const char* const kDirections[] = {"left", "right", "up", "down"};

bool IsDirection(const std::string& s) {
    return std::find(std::begin(kDirections), std::end(kDirections), s) != std::end(kDirections);
}

// The root's path is empty, so its child "hall" is just "hall", and a "left" below that is
// "hall/left".
std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

std::string Where(const std::string& path) { return path.empty() ? "(root)" : path; }

// The star marks a shaft exit: ("up", 12, true) gives "up 12*".
std::string ExitText(const std::string& kind, int to, bool shaft) {
    return kind + " " + std::to_string(to) + (shaft ? "*" : "");
}

// Calls fn on an object before its children, building each child's path from its parent's.
void VisitWithPath(GameObject& o, const std::string& path,
                   const std::function<void(GameObject&, const std::string&)>& fn) {
    fn(o, path);
    for (const auto& c : o.children()) VisitWithPath(*c, Join(path, c->name()), fn);
}

struct ArrowGroup {
    const ArrowController* group;
    int stage_id[4];
    const GameObject* arrow[4];
};

// Both lists must follow kDirections (left, right, up, down); swapping two entries would report
// ways under the wrong direction.
ArrowGroup GroupOf(const ArrowController& a) {
    return {&a,
            {a.stage_id_by_button_left, a.stage_id_by_button_right, a.stage_id_by_button_up,
             a.stage_id_by_button_down},
            {a.goArrowLeft.get(), a.goArrowRight.get(), a.goArrowUp.get(), a.goArrowDown.get()}};
}

// Walks the tree twice. The second walk looks up arrows in what the first collected, because a tap
// may sit on an object that is visited before the group that refers to it.
void ReadTree(GameObject& root, StageFacts& f) {
    // The first StageObject on the root counts; with none, f.controller stays empty and
    // CheckController reports it.
    for (const auto& c : root.components())
        if (dynamic_cast<StageObject*>(c.get())) {
            f.controller = std::string(c->typeName());
            break;
        }
    // The arrow groups first: a shaft arrow's direction is the one its group gives it.
    std::map<const GameObject*, std::string> arrow_direction;
    VisitWithPath(root, "", [&](GameObject& o, const std::string& path) {
        for (auto* a : o.GetComponents<ArrowController>()) {
            const ArrowGroup g = GroupOf(*a);
            for (int d = 0; d < 4; ++d) {
                // Recorded even when the group has no stage id for this direction, since the
                // arrow's own tap may carry the target. If two groups claim one arrow, the later
                // visited wins.
                if (g.arrow[d]) arrow_direction[g.arrow[d]] = kDirections[d];
                if (g.stage_id[d] <= 0) continue;
                f.exits.push_back({kDirections[d], g.stage_id[d], false, Where(path)});
                // The exit was already added above, so a missing arrow gives this problem and the
                // way is still compared with the map.
                if (!g.arrow[d])
                    f.problems.push_back(f.file + ": " + Where(path) + ": stage_id_by_button_" +
                                         kDirections[d] + " is " + std::to_string(g.stage_id[d]) +
                                         " but the group has no " + kDirections[d] +
                                         " arrow, so the way never opens");
            }
        }
        for (auto* m : o.GetComponents<MiraiDoorController>())
            f.mirai_stage_ids.emplace_back(m->stage_id, Where(path));
        // Relays whose target is a field (a telepod's destination), called by clips.
        for (const auto& c : o.components()) {
            const TypeInfo* type = c->type();
            if (!type) continue;
            for (const auto& field : type->fields()) {
                if (field.exit_kind.empty() || !field.read_int) continue;
                const int to = field.read_int(*c);
                if (to <= 0) {
                    f.problems.push_back(f.file + ": " + Where(path) + ": " + std::string(c->typeName()) + "." +
                                         field.name + " is a way out and needs a target id");
                    continue;
                }
                f.exits.push_back({field.exit_kind, to, field.exit_converted, Where(path)});
            }
        }
    });
    VisitWithPath(root, "", [&](GameObject& o, const std::string& path) {
        // A tap is a way out when its target's type has the named method and that method has an
        // exit kind; other taps are passed over here.
        for (auto* tap : o.GetComponents<TapHandler>()) {
            Component* target = tap->target.get();
            const TypeInfo* type = target ? target->type() : nullptr;
            const MethodInfo* m = type ? type->FindMethod(tap->method) : nullptr;
            if (!m || m->exit_kind.empty()) continue;
            const std::string what = f.file + ": " + Where(path) + ": tap '" + tap->binding() + "'";
            int to = 0;
            MethodArg arg;
            // The order of the tests matters: ParseMethodArg returns an empty text on success, and
            // only then is the int taken from arg. Zero and negative ids are refused.
            if (m->arg != ArgKind::Int || !ParseMethodArg(ArgKind::Int, tap->arg, arg).empty() ||
                (to = std::get<int>(arg)) <= 0) {
                f.problems.push_back(what + ": a way out needs its target id as the argument");
                continue;
            }
            std::string kind = m->exit_kind;
            // A prefix test. The direction comes from the arrow's group first, then from the
            // object's name, then from the text after '|'. With "direction|door", an object in no
            // group and named "panel" becomes "door"; with plain "direction" it is a problem.
            if (kind.rfind("direction", 0) == 0) {
                // "direction" is the arrow's own; after a '|' what the tap is when it is no arrow.
                auto it = arrow_direction.find(&o);
                const std::string otherwise =
                    kind.find('|') == std::string::npos ? std::string() : kind.substr(kind.find('|') + 1);
                if (it != arrow_direction.end()) kind = it->second;
                else if (IsDirection(o.name())) kind = o.name();
                else if (!otherwise.empty()) kind = otherwise;
                else {
                    f.problems.push_back(what + ": an arrow's tap on an object that is no arrow (name it "
                                                "left, right, up or down)");
                    continue;
                }
            }
            f.exits.push_back({kind, to, m->exit_converted, Where(path)});
        }
    });
}

}  // namespace

StageFacts ReadStage(const Template& t) {
    StageFacts f;
    f.file = t.file;
    GameObject* holder = SceneManager::activeScene().CreateObject("(checking)", nullptr);
    // Switched off before the template is built beneath it.
    holder->SetActive(false);
    f.problems = Templates::Check(t, holder);
    // Must run before the holder is destroyed, because the walk uses raw pointers into the tree.
    if (holder->childCount() > 0) ReadTree(*holder->GetChild(0), f);
    SceneManager::activeScene().DestroyImmediate(holder);
    return f;
}

StageFacts ReadStageFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    Json root;
    // A parse error becomes a problem in otherwise empty facts, so CheckStage goes on to report
    // the controller and the map's exits as missing too.
    try {
        root = Json::parse(in);
    } catch (const std::exception& e) {
        StageFacts f;
        f.file = file.string();
        f.problems.push_back(f.file + ": not a template: " + e.what());
        return f;
    }
    return ReadStage(*Templates::FromJson(std::move(root), file.string()));
}

// Several stages may share one template file, hence a list; it is empty when no stage names the
// file.
std::vector<int> IdsOf(const BuildingMap& map, const std::string& file_name) {
    std::vector<int> ids;
    for (const auto& [id, st] : map.stages)
        if (st.template_file == file_name) ids.push_back(id);
    return ids;
}

// Gives one line per stage that disagrees, so a template shared by two stages can be right for one
// and wrong for the other.
std::vector<std::string> CheckController(const StageFacts& f, const BuildingMap& map,
                                         const std::vector<int>& ids) {
    std::vector<std::string> out;
    for (int id : ids) {
        const MapStage* st = map.Find(id);
        if (!st) continue;
        const std::string named = st->controller;
        const std::string stage = "stage " + std::to_string(id);
        if (f.controller.empty()) {
            out.push_back(f.file + ": the root carries no room controller; the map names " + named + " for " +
                          stage);
        } else if (f.controller != named) {
            out.push_back(f.file + ": the root carries " + f.controller + ", but the map names " + named + " for " +
                          stage);
        }
    }
    return out;
}

// Compares both ways. With map exits "left 5" and "right 6" and template exits "left 5" and "up
// 7", it reports "up 7" as not in the map and "right 6" as missing.
std::vector<std::string> CheckExits(const StageFacts& f, const BuildingMap& map, const std::vector<int>& ids) {
    std::vector<std::string> out;
    using Key = std::tuple<std::string, int, bool>;
    // The shaft flag is part of the key, so "up 7" and "up 7*" differ. Sets merge repeats, such as
    // one way given by both an arrow group and its tap.
    std::set<Key> in_map, in_template;
    // The exits of all the ids are pooled, so an exit listed for one of the stages is enough to
    // accept it in a shared template.
    for (int id : ids)
        if (const MapStage* st = map.Find(id))
            for (const auto& e : st->exits) in_map.emplace(e.kind, e.to, e.shaft);
    std::string stages;
    for (int id : ids) stages += (stages.empty() ? "" : ", ") + std::to_string(id);
    for (const auto& e : f.exits) {
        in_template.emplace(e.kind, e.to, e.shaft);
        if (!in_map.count({e.kind, e.to, e.shaft}))
            out.push_back(f.file + ": " + e.where + ": the way " + ExitText(e.kind, e.to, e.shaft) +
                          " is not in the map's exits of stage " + stages);
    }
    for (const auto& [kind, to, shaft] : in_map)
        if (!in_template.count({kind, to, shaft}))
            out.push_back(f.file + ": the map's exit " + ExitText(kind, to, shaft) + " of stage " + stages +
                          " is missing from the template");
    for (const auto& [stage_id, where] : f.mirai_stage_ids)
        if (std::find(ids.begin(), ids.end(), stage_id) == ids.end())
            out.push_back(f.file + ": " + where + ": a Mirai door of stage " + std::to_string(stage_id) +
                          ", which this template does not serve");
    return out;
}

// Looks at the target alone: an exit into a remap-only room is reported whether or not its shaft
// flag is set. Targets the map doesn't know are skipped here.
std::vector<std::string> CheckNoPlainWayIntoRemapOnlyRooms(const StageFacts& f, const BuildingMap& map) {
    std::vector<std::string> out;
    for (const auto& e : f.exits)
        if (const MapStage* st = map.Find(e.to); st && st->remap_only)
            out.push_back(f.file + ": " + e.where + ": the way " + ExitText(e.kind, e.to, e.shaft) + " names " +
                          std::to_string(e.to) +
                          ", which only the shaft's remap leads into: write the converted id it comes from");
    return out;
}

// Applies the same rule to the map's own exits, which would otherwise agree with a template that
// repeats the mistake.
std::vector<std::string> CheckMapHasNoPlainWayIntoRemapOnlyRooms(const BuildingMap& map) {
    std::vector<std::string> out;
    for (const auto& [id, st] : map.stages)
        for (const auto& e : st.exits)
            if (const MapStage* to = map.Find(e.to); to && to->remap_only)
                out.push_back("map.json: stage " + std::to_string(id) + ": the exit " +
                              ExitText(e.kind, e.to, e.shaft) + " names a room only the shaft's remap leads into");
    return out;
}

std::vector<std::string> CheckStage(const std::filesystem::path& file, const BuildingMap& map) {
    // Matched by file name without its directory. With no match it returns before reading the
    // file, as there is nothing to compare against.
    const std::vector<int> ids = IdsOf(map, file.filename().string());
    if (ids.empty()) return {file.string() + ": no stage of the map names this file"};
    StageFacts f = ReadStageFile(file);
    std::vector<std::string> out = f.problems;
    // These two share a signature and can be looped over; the remap check takes no ids and is
    // called separately.
    for (auto* check : {&CheckController, &CheckExits}) {
        auto more = check(f, map, ids);
        out.insert(out.end(), more.begin(), more.end());
    }
    auto more = CheckNoPlainWayIntoRemapOnlyRooms(f, map);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

}  // namespace vemra::template_checks
