// The game's templates and the building map agree: every template in data/ loads
// with all its names resolved, every way out of a stage leads to a stage with a
// template, every id the rules, the map and the hint table name has one, and
// every room can be reached from the main gate.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/prefab_manager.h"
#include "core/shaft_stage_id.h"
#include "core/stage_id.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/registry.h"
#include "engine/templates.h"
#include "stages/framework/building_map.h"

namespace vemra {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> JsonFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

Json ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Json::parse(in);
}

// One way out as a template carries it.
struct TemplateExit {
    std::string kind;  // a direction, doors, telepods, elevator or immediate
    int to = 0;
    bool shaft = false;
    std::string where;  // object path, for messages
    auto key() const { return std::tie(kind, to, shaft); }
    bool operator<(const TemplateExit& o) const { return key() < o.key(); }
};

struct TemplateFacts {
    std::vector<TemplateExit> exits;
    std::vector<std::pair<int, std::string>> mirai_stage_ids;  // MiraiDoorController.stage_id, path
    bool stand_in = false;
    std::string controller;  // the root's room controller
};

const char* const kDirections[] = {"left", "right", "up", "down"};

std::string Capital(std::string s) {
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// The tap methods that lead out of a room, with the kind of way they are.
bool ExitOfTap(const std::string& method, const std::string& object_name, std::string& kind, bool& shaft) {
    shaft = false;
    const bool named_direction = std::find(std::begin(kDirections), std::end(kDirections), object_name) !=
                                 std::end(kDirections);
    if (method == "OnClickArrowDepShaft") {
        kind = object_name;
        shaft = true;
        return true;
    }
    if (method == "OnClickArrow" || method == "OnClickWithoutStep") {
        kind = named_direction ? object_name : "elevator";
        return true;
    }
    if (method == "OnOpenDoor" || method == "OnOpenDoor_Glass" || method == "OnClickDoor") {
        kind = "doors";
        return true;
    }
    if (method == "OnClickTelepod") {
        kind = "telepods";
        return true;
    }
    if (method == "OnClickThen") {
        kind = "immediate";
        return true;
    }
    return false;
}

void Walk(const Json& node, const std::string& path, TemplateFacts& facts,
          std::map<std::string, std::string>& arrow_dirs) {
    if (!node.is_object()) return;
    if (node.contains("components"))
        for (const auto& [type, fields] : node["components"].items()) {
            if (type == "StandInRoomController" && path.empty()) facts.stand_in = true;
            if (path.empty() && facts.controller.empty()) facts.controller = type;
            if (type == "ArrowController" || type == "ShaftArrowController")
                for (const char* d : kDirections) {
                    const std::string dir = d;
                    if (fields.contains("goArrow" + Capital(dir)))
                        arrow_dirs[fields["goArrow" + Capital(dir)].get<std::string>()] = dir;
                    const int to = fields.value("stage_id_by_button_" + dir, 0);
                    if (to > 0) facts.exits.push_back({dir, to, false, path});
                }
            if (type == "MiraiDoorController") facts.mirai_stage_ids.emplace_back(fields.value("stage_id", 0), path);
        }
    if (node.contains("tap")) {
        std::string text = node["tap"].get<std::string>();
        if (auto dot = text.find('.'); dot != std::string::npos && dot < text.find('(')) text = text.substr(dot + 1);
        const auto open = text.find('(');
        if (open != std::string::npos) {
            const std::string method = text.substr(0, open);
            const std::string arg = text.substr(open + 1, text.size() - open - 2);
            std::string kind;
            bool shaft = false;
            const std::string name = node.value("name", std::string());
            const MethodInfo* marked = nullptr;
            if (const TypeInfo* room = Registry::Get().Find(facts.controller)) marked = room->FindMethod(method);
            const bool is_exit = marked && !marked->exit_kind.empty()
                                     ? (kind = marked->exit_kind, shaft = marked->exit_converted, true)
                                     : ExitOfTap(method, name, kind, shaft);
            if (is_exit && !arg.empty() &&
                arg.find_first_not_of("0123456789") == std::string::npos) {
                if (shaft && arrow_dirs.count(path)) kind = arrow_dirs[path];
                facts.exits.push_back({kind, std::stoi(arg), shaft, path});
            }
        }
    }
    if (node.contains("children"))
        for (const auto& c : node["children"]) {
            const std::string name = c.is_object() ? c.value("name", std::string("object")) : "?";
            Walk(c, path.empty() ? name : path + "/" + name, facts, arrow_dirs);
        }
}

TemplateFacts FactsOf(const Json& root) {
    TemplateFacts facts;
    std::map<std::string, std::string> arrow_dirs;
    // Arrow groups name their arrows before the taps are read: two passes.
    TemplateFacts first;
    Walk(root, "", first, arrow_dirs);
    Walk(root, "", facts, arrow_dirs);
    return facts;
}

class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        PrefabManager::SetStageFolder({});
        map = BuildingMap::Load(BuildingMap::DefaultFile());
    }
    fs::path StageDir() const { return DataRoot() / "stages"; }
    bool HasTemplate(int id) const {
        const MapStage* st = map.Find(id);
        return st && fs::is_regular_file(StageDir() / st->template_file);
    }
    // The ground floor's rooms are written by their own work, apart from the
    // stand-ins. Until the first of them lands, their absence is reported once
    // (GroundFloorRoomsAreBuilt, skipped) instead of by every check; once one
    // exists every check is strict.
    bool GroundFloorPending() const {
        for (const auto& [id, st] : map.stages)
            if (st.floor == "1F" && HasTemplate(id)) return false;
        return true;
    }
    bool HasTemplateOrPending(int id) const {
        if (HasTemplate(id)) return true;
        const MapStage* st = map.Find(id);
        return st && st->floor == "1F" && GroundFloorPending();
    }
    // The ids of the map whose template is this file.
    std::vector<int> IdsOf(const std::string& file) const {
        std::vector<int> ids;
        for (const auto& [id, st] : map.stages)
            if (st.template_file == file) ids.push_back(id);
        return ids;
    }

    Engine engine;
    BuildingMap map;
};

TEST_F(TemplatesTest, GroundFloorRoomsAreBuilt) {
    if (GroundFloorPending()) GTEST_SKIP() << "none of the ground floor's ten rooms has its template yet";
    for (const auto& [id, st] : map.stages)
        if (st.floor == "1F") {
            EXPECT_TRUE(HasTemplate(id)) << "stage " << id << ": no " << st.template_file;
        }
}

TEST_F(TemplatesTest, EveryTemplateInDataLoadsWithEveryNameResolved) {
    int checked = 0;
    for (const char* folder : {"stages", "ui", "scenes"})
        for (const auto& file : JsonFiles(DataRoot() / folder)) {
            const std::string name = std::string(folder) + "/" + file.stem().string();
            SCOPED_TRACE(name);
            TemplateRef t;
            try {
                t = Templates::Load(name);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            EXPECT_EQ(Templates::Check(*t), std::vector<std::string>{});
            if (std::string(folder) == "stages") {
                EXPECT_EQ(t->root.value("tag", std::string()), "stage");
                // The fade overlay goes on the root and hit testing uses the topmost
                // picture of an object: a root picture would hide the room's taps.
                EXPECT_FALSE(t->root.contains("sprite")) << "a stage root carries no picture";
            }
            ++checked;
        }
    EXPECT_GT(checked, 60);
}

TEST_F(TemplatesTest, EveryStageFileIsNamedByTheMapAndEveryMapIdHasItsFile) {
    std::set<std::string> named;
    for (const auto& [id, st] : map.stages) {
        named.insert(st.template_file);
        EXPECT_TRUE(HasTemplateOrPending(id)) << "stage " << id << ": no " << st.template_file;
        // The file of an id's own number is that id's template.
        const int own = PrefabManager::StageIdOfFile(st.template_file);
        if (own != id) {
            EXPECT_TRUE(map.Find(own) && map.Find(own)->template_file == st.template_file) << id;
        }
    }
    for (const auto& file : JsonFiles(StageDir()))
        EXPECT_TRUE(named.count(file.filename().string())) << file << " is named by no stage id";
}

TEST_F(TemplatesTest, TheStageTableServesEveryMapIdFromItsFile) {
    auto* pm = GameObject::Create("pm")->AddComponent<PrefabManager>();
    for (const auto& [id, st] : map.stages) {
        SCOPED_TRACE(id);
        if (!HasTemplate(id) && HasTemplateOrPending(id)) continue;
        ASSERT_TRUE(pm->HasPrefab(id));
        EXPECT_EQ(fs::path(pm->GetPrefabFile(id)).filename().string(), st.template_file);
    }
    EXPECT_EQ(map.stages.rbegin()->first, StageID::MAX_STAGE_ID);
}

TEST_F(TemplatesTest, EveryIdNamedAnywhereHasATemplate) {
    std::map<int, std::string> named;
    // The rules' own ids.
    for (int id : {StageID::MAINGATE_1F, StageID::MAINGATE_TARGET, StageID::TELEPOD_4F, StageID::TELEPOD_7F,
                   StageID::POD_ROOM, StageID::POD_LAUNCH, StageID::BASEMENT_TUNNEL, StageID::BASEMENT_WEST_END,
                   StageID::FINAL_EPISODE_EXIT})
        named[id] = "core/stage_id.h";
    for (int id : {4, 10, 12, 14, 15, 35, 45, 55, 85, 29, 89, 91, 92})
        named[id] = "the rules' fixed ids";
    for (int id = 100; id <= 110; ++id) named[id] = "the ending range";
    // Both sides of the shaft's remap tables.
    for (int h = 0; h < BuildingMap::HEIGHTS; ++h)
        for (int id = 0; id < ShaftStageID::TABLE_SIZE; ++id)
            if (int to = ShaftStageID::BuildTable(h)[static_cast<std::size_t>(id)]; to > 0) {
                named[id] = "the shaft's remap";
                named[to] = "the shaft's remap";
            }
    // Every target of the map, converted at every height.
    for (const auto& [id, st] : map.stages)
        for (const auto& e : st.exits)
            for (int h = 0; h < BuildingMap::HEIGHTS; ++h)
                if (e.UsableAt(h)) named[map.Target(e, h)] = "map.json, exit of " + std::to_string(id);
    // The hint table.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((DataRoot() / "text" / "system.xml").c_str()));
    for (const auto& tip : doc.select_nodes("//tips/tip")) {
        const int id = tip.node().attribute("id").as_int();
        named[id] = "a tip in system.xml";
        EXPECT_GT(id, 0);
        EXPECT_LT(id, 100) << "tips are for rooms";
        const MapStage* st = map.Find(id);
        if (st) {
            EXPECT_NE(st->kind, "story") << "tip " << id;
        }
    }
    for (const auto& [id, where] : named)
        EXPECT_TRUE(HasTemplateOrPending(id)) << "stage " << id << " (" << where << ") has no template";
}

TEST_F(TemplatesTest, EveryWayOutOfAStageTemplateLeadsToAStageWithATemplate) {
    for (const auto& file : JsonFiles(StageDir())) {
        SCOPED_TRACE(file.filename().string());
        const TemplateFacts facts = FactsOf(ReadJson(file));
        for (const auto& e : facts.exits) {
            EXPECT_GT(e.to, 0) << e.where;
            for (int h = 0; h < BuildingMap::HEIGHTS; ++h) {
                const int to = e.shaft ? ShaftStageID::BuildTable(h)[static_cast<std::size_t>(e.to)] : 0;
                EXPECT_TRUE(HasTemplateOrPending(to > 0 ? to : e.to))
                    << e.where << " leads to " << e.to << " (" << to << " at height " << h << ")";
            }
        }
    }
}

TEST_F(TemplatesTest, TemplatesCarryTheWaysOutOfTheMap) {
    for (const auto& file : JsonFiles(StageDir())) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const std::vector<int> ids = IdsOf(name);
        if (ids.empty()) continue;  // reported above
        const TemplateFacts facts = FactsOf(ReadJson(file));
        std::set<std::tuple<std::string, int, bool>> in_map, in_template;
        for (int id : ids)
            for (const auto& e : map.Find(id)->exits) in_map.emplace(e.kind, e.to, e.shaft);
        for (const auto& e : facts.exits) {
            in_template.emplace(e.kind, e.to, e.shaft);
            EXPECT_TRUE(in_map.count({e.kind, e.to, e.shaft}))
                << e.where << ": " << e.kind << (e.shaft ? "* " : " ") << e.to << " is not in the map";
        }
        // A stand-in has every way its room will have; a real room may keep some
        // in code (a door whose target the rules fix).
        if (facts.stand_in) {
            for (const auto& [kind, to, shaft] : in_map)
                EXPECT_TRUE(in_template.count({kind, to, shaft})) << kind << (shaft ? "* " : " ") << to << " missing";
        }
        for (const auto& [stage_id, where] : facts.mirai_stage_ids)
            EXPECT_TRUE(std::find(ids.begin(), ids.end(), stage_id) != ids.end())
                << where << ": a Mirai door of stage " << stage_id;
    }
}

TEST_F(TemplatesTest, TheMapsRemapIsTheShaftsTable) {
    for (int h = 0; h < BuildingMap::HEIGHTS; ++h) {
        const auto table = ShaftStageID::BuildTable(h);
        std::map<int, int> expected;
        for (int id = 0; id < ShaftStageID::TABLE_SIZE; ++id)
            if (table[static_cast<std::size_t>(id)] > 0) expected[id] = table[static_cast<std::size_t>(id)];
        EXPECT_EQ(map.remap[static_cast<std::size_t>(h)], expected) << "height " << h;
    }
    EXPECT_EQ(map.shaft_changes.size(), 3u);
    for (int id : {8, 87, 80}) EXPECT_TRUE(map.shaft_changes.count(id)) << id;
}

TEST_F(TemplatesTest, EveryStageIsReachableFromTheMainGateAtTheHeightsItIsSeen) {
    const auto reached = map.Reachable(StageID::MAINGATE_1F);
    for (const auto& [id, st] : map.stages) {
        SCOPED_TRACE(id);
        auto it = reached.find(id);
        ASSERT_TRUE(it != reached.end()) << st.name << " cannot be reached";
        if (st.kind == "story") continue;
        const std::set<int> seen(st.seen_at.begin(), st.seen_at.end());
        EXPECT_EQ(it->second, seen) << st.name;
    }
    for (const auto& [id, heights] : reached) EXPECT_TRUE(map.Find(id)) << id << " is reached but not in the map";
}

TEST_F(TemplatesTest, MapPrintsAsDotWithEveryStageAndExit) {
    const std::string dot = map.ToDot();
    EXPECT_EQ(dot.rfind("digraph vemra {", 0), 0u);
    std::size_t edges = 0;
    for (std::size_t at = dot.find(" -> "); at != std::string::npos; at = dot.find(" -> ", at + 1)) ++edges;
    std::size_t exits = 0;
    for (const auto& [id, st] : map.stages) {
        exits += st.exits.size();
        EXPECT_NE(dot.find("    " + std::to_string(id) + " [label=\"" + std::to_string(id) + "\\n"),
                  std::string::npos)
            << id;
    }
    EXPECT_GE(edges, exits);
    EXPECT_NE(dot.find("12 -> 31 [label=\"right h2\", style=dashed]"), std::string::npos);
}

}  // namespace
}  // namespace vemra
