#include "stages/framework/building_map.h"

#include <algorithm>
#include <deque>
#include <sstream>
#include <stdexcept>

#include "engine/json.h"
#include "engine/paths.h"
#include "engine/read_file.h"

namespace vemra {

bool MapExit::UsableAt(int height) const {
    // With heights {1, 2}, height 0 is refused and height 2 accepted.
    return heights.empty() || std::find(heights.begin(), heights.end(), height) != heights.end();
}

std::filesystem::path BuildingMap::DefaultFile() { return DataRoot() / "map.json"; }

// Fills a local map and returns it only when all of it has parsed, so a caller never sees half a
// map. The keys read with at() are required (remap, stages, a stage's template, an exit's to); the
// others fall back to defaults.
BuildingMap BuildingMap::Load(const std::filesystem::path& file) {
    const auto text = ReadFileText(file);
    if (!text) throw std::runtime_error(file.string() + ": cannot read the building map");
    BuildingMap m;
    // Parse errors, missing keys and ids that are not numbers all leave through the catch below,
    // which puts the file name in front. The read failure above names the file itself and so stays
    // outside.
    try {
        const Json doc = ParseJson(*text);
        for (const auto& [h, table] : doc.at("remap").items()) {
            const int height = std::stoi(h);
            // The height becomes an index into remap, which operator[] does not check, so it has
            // to be refused here. With HEIGHTS at 3, the key "3" throws.
            if (height < 0 || height >= HEIGHTS) throw std::runtime_error("remap height " + h);
            for (const auto& [from, to] : table.items()) m.remap[height][std::stoi(from)] = to.get<int>();
        }
        if (doc.contains("shaft_changes"))
            for (const auto& [id, text] : doc["shaft_changes"].items())
                m.shaft_changes[std::stoi(id)] = text.get<std::string>();
        for (const auto& [key, s] : doc.at("stages").items()) {
            MapStage st;
            st.id = std::stoi(key);
            st.template_file = s.at("template").get<std::string>();
            st.controller = s.value("controller", std::string());
            st.floor = s.value("floor", std::string());
            st.kind = s.value("kind", std::string());
            st.name = s.value("name", std::string());
            st.shaft = s.value("shaft", false);
            st.remap_only = s.value("remap_only", false);
            if (s.contains("seen_at")) st.seen_at = s["seen_at"].get<std::vector<int>>();
            for (const char* kind : EXIT_KINDS) {
                if (!s.contains(kind)) continue;
                for (const auto& e : s[kind]) {
                    MapExit x;
                    x.kind = kind;
                    x.to = e.at("to").get<int>();
                    x.shaft = e.value("shaft", false);
                    if (e.contains("heights")) x.heights = e["heights"].get<std::vector<int>>();
                    x.when = e.value("when", std::string());
                    st.exits.push_back(std::move(x));
                }
            }
            // std::move is only a cast: st.id is read to find the slot before the assignment
            // empties st.
            m.stages[st.id] = std::move(st);
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    return m;
}

// The pointer leads into stages and stays good until that entry is erased.
const MapStage* BuildingMap::Find(int id) const {
    auto it = stages.find(id);
    return it == stages.end() ? nullptr : &it->second;
}

int BuildingMap::Target(const MapExit& e, int height) const {
    // The range is tested before the casts below, since a negative height would turn into a huge
    // index.
    if (!e.shaft || height < 0 || height >= HEIGHTS) return e.to;
    // A missing entry means no conversion. If remap[1] holds 10 -> 20, a shaft exit to 10 arrives
    // at 20 at height 1 and still at 10 at a height without that entry.
    auto it = remap[static_cast<std::size_t>(height)].find(e.to);
    return it == remap[static_cast<std::size_t>(height)].end() ? e.to : it->second;
}

// Room 87 swaps heights 0 and 1 and leaves 2 alone; rooms 8 and 80 ignore the current height.
// Reachable asks only for ids listed in shaft_changes, so a new height-changing room needs both an
// entry in the map file and a case here.
std::vector<int> BuildingMap::HeightsAfter(int stage_id, int height) const {
    switch (stage_id) {
        case 8: return {0, 1};                 // the cable, attached or detached
        case 87: return {height == 0 ? 1 : height == 1 ? 0 : height};  // the cover on the solar panel
        case 80: return {2};                   // the launch
        default: return {};
    }
}

// A breadth-first walk over pairs of room and height, because the same room can have other ways
// out at another height.
std::map<int, std::set<int>> BuildingMap::Reachable(int start) const {
    std::map<int, std::set<int>> seen;
    std::deque<std::pair<int, int>> todo{{start, 0}};
    seen[start].insert(0);
    auto visit = [&](int id, int h) {
        // A pair is queued only the first time it is seen, which is what ends the walk when rooms
        // lead back to each other.
        if (seen[id].insert(h).second) todo.emplace_back(id, h);
    };
    while (!todo.empty()) {
        // The pair is copied, not referenced, because pop_front destroys the element.
        auto [id, h] = todo.front();
        todo.pop_front();
        // A height change stays in the room: from (87, 0) it queues (87, 1), whose exits are then
        // tried at height 1.
        if (shaft_changes.count(id))
            for (int next : HeightsAfter(id, h)) visit(id, next);
        const MapStage* st = Find(id);
        // An id without a stage stays in the result but leads nowhere further.
        if (!st) continue;
        for (const auto& e : st->exits)
            if (e.UsableAt(h)) visit(Target(e, h), h);
    }
    return seen;
}

namespace {

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Labels are built with real line breaks; DOT wants them as a backslash and an n inside
        // the quotes.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string HeightsText(const std::vector<int>& hs) {
    std::string out;
    for (int h : hs) out += (out.empty() ? "" : ",") + std::to_string(h);
    return out;
}

// A door converted by the shaft and usable at heights 1 and 2 reads "door* [h1,2]". Kinds without
// a short name, such as up, keep their own.
std::string ExitLabel(const MapExit& e) {
    static const std::map<std::string, std::string> names = {
        {"doors", "door"}, {"telepods", "pod"}, {"elevator", "ride"}, {"immediate", "then"}};
    auto it = names.find(e.kind);
    std::string label = it == names.end() ? e.kind : it->second;
    if (e.shaft) label += "*";
    if (!e.heights.empty()) label += " [h" + HeightsText(e.heights) + "]";
    return label;
}

}  // namespace

std::string BuildingMap::ToDot() const {
    std::ostringstream out;
    out << "digraph vemra {\n"
        << "  // The building map: solid edges are ways out as the templates carry them;\n"
        << "  // dashed edges are where a shaft exit (*) arrives at shaft heights 1 and 2.\n"
        << "  graph [rankdir=TB, compound=true, fontname=\"sans\"];\n"
        << "  node [shape=box, fontname=\"sans\", fontsize=10];\n"
        << "  edge [fontname=\"sans\", fontsize=8];\n";
    // Floors in the order of their lowest id (1F, 2F, ... the basement, the stories).
    std::vector<std::pair<std::string, std::vector<const MapStage*>>> by_floor;
    // stages is sorted by id, so appending each floor when first met gives the order above. The
    // stored pointers lead into stages.
    for (const auto& [id, st] : stages) {
        auto it = std::find_if(by_floor.begin(), by_floor.end(), [&](const auto& f) { return f.first == st.floor; });
        if (it == by_floor.end()) it = by_floor.insert(by_floor.end(), {st.floor, {}});
        it->second.push_back(&st);
    }
    int cluster = 0;
    for (const auto& [floor, list] : by_floor) {
        // Graphviz frames a subgraph only if its name starts with "cluster"; the counter keeps the
        // names distinct whatever characters a floor name holds.
        out << "  subgraph cluster_" << cluster++ << " {\n    label=" << Quote(floor) << ";\n";
        for (const MapStage* st : list) {
            std::string label = std::to_string(st->id) + "\n" + st->name;
            if (!st->seen_at.empty()) label += "\nseen at " + HeightsText(st->seen_at);
            out << "    " << st->id << " [label=" << Quote(label)
                << (st->kind == "story" ? ", shape=ellipse" : st->kind == "elevator" ? ", shape=box3d" : "")
                << (st->shaft ? ", style=bold" : "") << "];\n";
        }
        out << "  }\n";
    }
    for (const auto& [id, st] : stages) {
        for (const auto& e : st.exits) {
            out << "  " << id << " -> " << e.to << " [label=" << Quote(ExitLabel(e));
            if (e.kind == "immediate") out << ", style=dotted";
            out << "];\n";
            if (!e.shaft) continue;
            // Starting with the solid edge's target leaves dashed edges only for heights that
            // arrive elsewhere. If heights 1 and 2 both lead to the same new room, one edge
            // labelled h1 is drawn.
            std::set<int> shown{e.to};
            for (int h = 1; h < HEIGHTS; ++h) {
                const bool seen = st.seen_at.empty() ||
                                  std::find(st.seen_at.begin(), st.seen_at.end(), h) != st.seen_at.end();
                const int to = Target(e, h);
                // The insert must come last: a height at which the exit can't be used would
                // otherwise claim the target and suppress a later height's edge.
                if (!seen || !e.UsableAt(h) || !shown.insert(to).second) continue;
                out << "  " << id << " -> " << to << " [label=" << Quote(e.kind + " h" + std::to_string(h))
                    << ", style=dashed];\n";
            }
        }
    }
    out << "}\n";
    return out.str();
}

}  // namespace vemra
