// The game's templates and the building map agree: every template in data/ loads
// with all its names and required references, each stage carries the room
// controller and exactly the ways out the map gives it, every way leads to a stage
// with a template, every id the rules, the map and the hint table name has one,
// and every room can be reached from the main gate. The checks themselves are in
// template_checks.h; the mistake tests below run them over broken copies.
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/config.h"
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
#include "tests/stages/template_checks.h"

namespace vemra {
namespace {

namespace fs = std::filesystem;
namespace tc = template_checks;

// Lists one folder without going into its subfolders. The order a directory iterator gives is
// unspecified, so the paths are sorted to keep failures in the same order from run to run.
std::vector<fs::path> JsonFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Parses the file as it is written, so a caller sees the "template" keys themselves. Binary mode
// hands the parser the bytes unchanged.
Json ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Json::parse(in);
}

// Puts each message on an indented line of its own under the text of an assertion. An empty list
// gives an empty string.
std::string Lines(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& l : v) out += "\n  " + l;
    return out;
}

class TemplatesTest : public ::testing::Test {
protected:
    // The echo flag and the stage folder are static settings that outlive a fixture, so both are
    // set again before each test, ahead of loading the map.
    void SetUp() override {
        Debug::SetEcho(false);
        PrefabManager::SetStageFolder({});
        map = BuildingMap::Load(BuildingMap::DefaultFile());
    }
    fs::path StageDir() const { return DataRoot() / "stages"; }
    // False for an id the map does not know as well as for one whose file is missing. It only
    // looks for the file; whether the template loads is tested separately.
    bool HasTemplate(int id) const {
        const MapStage* st = map.Find(id);
        return st && fs::is_regular_file(StageDir() / st->template_file);
    }

    Engine engine;
    BuildingMap map;
};

TEST_F(TemplatesTest, GroundFloorRoomsAreBuilt) {
    for (const auto& [id, st] : map.stages)
        if (st.floor == "1F") {
            EXPECT_TRUE(HasTemplate(id)) << "stage " << id << ": no " << st.template_file;
        }
}

TEST_F(TemplatesTest, EveryTemplateInDataLoadsWithEveryNameAndRequiredReferenceResolved) {
    // Counts the files that loaded; a file that throws skips the increment below.
    int checked = 0;
    for (const char* folder : {"stages", "ui", "scenes"})
        for (const auto& file : JsonFiles(DataRoot() / folder)) {
            const std::string name = std::string(folder) + "/" + file.stem().string();
            SCOPED_TRACE(name);
            TemplateRef t;
            // A file that fails to load is recorded as a failure and the loop goes on, so one
            // broken template does not hide the state of the files after it.
            try {
                t = Templates::Load(name);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            // Compared with an empty list instead of asking empty(), so that a failure prints the
            // problems themselves.
            EXPECT_EQ(Templates::Check(*t), std::vector<std::string>{});
            if (std::string(folder) == "stages") {
                // A root without a tag reads as "" and fails the comparison like a wrong tag does.
                EXPECT_EQ(t->root.value("tag", std::string()), "stage");
                // The fade overlay goes on the root and hit testing uses the topmost
                // picture of an object: a root picture would hide the room's taps.
                EXPECT_FALSE(t->root.contains("sprite")) << "a stage root carries no picture";
            }
            ++checked;
        }
    // Guards against a pass over empty folders, where the loop would have nothing to fail on. At
    // least 61 files must have loaded.
    EXPECT_GT(checked, 60);
}

// A part nobody includes is checked by nobody: every part is in use.
TEST_F(TemplatesTest, EveryPartIsIncludedByATemplate) {
    std::set<std::string> included;
    // A std::function because the lambda has to call itself by name. It looks at a node's own
    // "template" key and goes down through "children" only.
    std::function<void(const Json&)> walk = [&](const Json& node) {
        if (!node.is_object()) return;
        if (node.contains("template") && node["template"].is_string()) included.insert(node["template"]);
        if (node.contains("children"))
            for (const auto& c : node["children"]) walk(c);
    };
    // The parts are walked too, so a part that only another part includes still counts as used.
    for (const char* folder : {"stages", "ui", "scenes", "parts"})
        for (const auto& file : JsonFiles(DataRoot() / folder)) walk(ReadJson(file));
    const auto parts = JsonFiles(DataRoot() / "parts");
    EXPECT_FALSE(parts.empty());
    // The stem drops the extension: parts/arrow_up.json is looked up as "parts/arrow_up", the form
    // in which templates name it.
    for (const auto& file : parts)
        EXPECT_TRUE(included.count("parts/" + file.stem().string())) << file << " is included by no template";
}

TEST_F(TemplatesTest, EveryStageFileIsNamedByTheMapAndEveryMapIdHasItsFile) {
    // Gathers the file names in the first loop for the opposite check in the second. It is a set
    // because several ids may share one file.
    std::set<std::string> named;
    for (const auto& [id, st] : map.stages) {
        named.insert(st.template_file);
        EXPECT_TRUE(HasTemplate(id)) << "stage " << id << ": no " << st.template_file;
        // The file of an id's own number is that id's template.
        const int own = PrefabManager::StageIdOfFile(st.template_file);
        // Sharing is allowed only with the file's own id. If id 40 used a file numbered 12, then
        // id 12 would have to be in the map and use that same file. Find is tested first because
        // 12 may not be there.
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
        // Stops the test here, since the file of an id is asked for only once the table is known
        // to have it.
        ASSERT_TRUE(pm->HasPrefab(id));
        // Only the file name is compared, because the map stores names without a folder.
        EXPECT_EQ(fs::path(pm->GetPrefabFile(id)).filename().string(), st.template_file);
    }
    // The stages are ordered by id, so the last key is the highest one. A stage added beyond the
    // constant, or a constant raised without a stage, fails here.
    EXPECT_EQ(map.stages.rbegin()->first, StageID::MAX_STAGE_ID);
}

TEST_F(TemplatesTest, EveryIdNamedAnywhereHasATemplate) {
    // Maps each id to a place that names it, for the failure text. A later source overwrites an
    // earlier one, so an id named in several places is reported with the last of them.
    std::map<int, std::string> named;
    // The rules' own ids.
    for (int id : {StageID::MAINGATE_1F, StageID::MAINGATE_TARGET, StageID::TELEPOD_4F, StageID::TELEPOD_7F,
                   StageID::POD_ROOM, StageID::POD_LAUNCH, StageID::BASEMENT_TUNNEL, StageID::BASEMENT_WEST_END,
                   StageID::FINAL_EPISODE_EXIT})
        named[id] = "core/stage_id.h";
    for (int id = Config::ENDING_STAGE_ID_FROM; id <= Config::ENDING_STAGE_ID_TO; ++id) named[id] = "the ending range";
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
    // Every way out a template carries: the doors' and arrows' targets live there.
    for (const auto& file : JsonFiles(StageDir()))
        for (const auto& e : tc::ReadStageFile(file).exits) named[e.to] = file.filename().string() + ": " + e.where;
    // The hint table.
    pugi::xml_document doc;
    // Without the document the loop below would find no tips and pass, so a failed load ends the
    // test.
    ASSERT_TRUE(doc.load_file((DataRoot() / "text" / "system.xml").c_str()));
    for (const auto& tip : doc.select_nodes("//tips/tip")) {
        // A missing or non-numeric id attribute reads as 0, which the range check below reports.
        const int id = tip.node().attribute("id").as_int();
        named[id] = "a tip in system.xml";
        EXPECT_GT(id, 0);
        EXPECT_LT(id, 100) << "tips are for rooms";
        const MapStage* st = map.Find(id);
        // A tip for an id outside the map is not judged here: it is already in named, and the last
        // loop reports it because HasTemplate is false for it.
        if (st) {
            EXPECT_NE(st->kind, "story") << "tip " << id;
        }
    }
    for (const auto& [id, where] : named)
        EXPECT_TRUE(HasTemplate(id)) << "stage " << id << " (" << where << ") has no template";
}

TEST_F(TemplatesTest, EveryWayOutOfAStageTemplateLeadsToAStageWithATemplate) {
    for (const auto& file : JsonFiles(StageDir())) {
        SCOPED_TRACE(file.filename().string());
        const tc::StageFacts facts = tc::ReadStageFile(file);
        for (const auto& e : facts.exits) {
            EXPECT_GT(e.to, 0) << e.where;
            for (int h = 0; h < BuildingMap::HEIGHTS; ++h) {
                // Only a shaft way is converted. If its target 12 had the entry 31 at this height,
                // stage 31 would need the template; with the entry 0, or for a plain way, the
                // target 12 itself would.
                const int to = e.shaft ? ShaftStageID::BuildTable(h)[static_cast<std::size_t>(e.to)] : 0;
                EXPECT_TRUE(HasTemplate(to > 0 ? to : e.to))
                    << e.where << " leads to " << e.to << " (" << to << " at height " << h << ")";
            }
        }
    }
}

// Controller, both directions of the exits, required references and the rule of
// the rooms only the remap leads into.
TEST_F(TemplatesTest, EveryStageTemplatePassesTheMapChecks) {
    int checked = 0;
    for (const auto& file : JsonFiles(StageDir())) {
        // CheckStage finds the ids by file name, so the path alone is enough. All problems of a
        // file go into one failure.
        const auto problems = tc::CheckStage(file, map);
        EXPECT_TRUE(problems.empty()) << Lines(problems);
        ++checked;
    }
    // The same guard against an empty folder as in the loading test.
    EXPECT_GT(checked, 60);
}

TEST_F(TemplatesTest, OnlyTheShaftsRemapLeadsIntoTheRemapOnlyRooms) {
    const auto problems = tc::CheckMapHasNoPlainWayIntoRemapOnlyRooms(map);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
    // Two views of the same rule: the rooms the map marks as remap-only, and the rooms its remap
    // tables lead to. Each marked room must also be a target; a target need not be marked.
    std::set<int> remap_only, targets;
    for (const auto& [id, st] : map.stages)
        if (st.remap_only) remap_only.insert(id);
    for (const auto& table : map.remap)
        for (const auto& [from, to] : table) targets.insert(to);
    // With no marked room the loop below would check nothing.
    EXPECT_FALSE(remap_only.empty());
    for (int id : remap_only) {
        EXPECT_TRUE(targets.count(id)) << id << " is remap-only, but no remap leads there";
        // Being in a remap table is not enough. Some exit must go through the shaft, be usable at
        // that height and convert to this id there. Once true, the flag stays true through the
        // remaining exits and heights.
        bool reached = false;
        for (const auto& [from, st] : map.stages)
            for (const auto& e : st.exits)
                for (int h = 0; h < BuildingMap::HEIGHTS; ++h)
                    reached = reached || (e.shaft && e.UsableAt(h) && map.Target(e, h) == id);
        EXPECT_TRUE(reached) << id << ": no converted way of the map arrives there";
    }
}

// Each mistake, made in a copy of a real template, is reported by the suite's own
// checks with the file's name and what is wrong.
TEST_F(TemplatesTest, AMistakeInACopyOfATemplateFailsWithTheFileAndWhatIsWrong) {
    // The main gate's file serves as the sound original. The expected messages below call it stage
    // 1, so they rely on that id.
    const std::string name = map.Find(StageID::MAINGATE_1F)->template_file;
    const Json original = ReadJson(StageDir() / name);
    const std::string controller = map.Find(StageID::MAINGATE_1F)->controller;
    ASSERT_TRUE(original["components"].contains(controller));
    // The first required reference the room names: the one to leave out.
    std::string required;
    // A field qualifies when the registry knows it as a reference that is neither optional nor
    // given a fallback; leaving out any other would not be a mistake. The required.empty() test
    // keeps the first match.
    for (const auto& [field, value] : original["components"][controller].items())
        if (const FieldInfo* f = Registry::Get().Find(controller)->FindField(field);
            f && f->reference && !f->optional && f->fallback.empty() && required.empty())
            required = field;
    ASSERT_FALSE(required.empty()) << name << " names no required reference";
    const std::string other_controller = map.Find(2)->controller;
    // Stays 0 when the map gives the main gate no way to the right, and the assertion below then
    // stops the test before the removal case can use it.
    int right_to = 0;
    for (const auto& e : map.Find(StageID::MAINGATE_1F)->exits)
        if (e.kind == "right") right_to = e.to;
    ASSERT_GT(right_to, 0);
    // If both stages used the same controller, the swap below would change nothing and the case
    // would prove nothing.
    ASSERT_NE(other_controller, controller);

    // Every key of that name in the tree, wherever it is.
    using Visit = std::function<void(Json&)>;
    // Calls fn on a node before going into its values, so what fn removes is no longer visited.
    // Unlike the walk over "children" above, it enters every object value and array element.
    std::function<void(Json&, const Visit&)> each = [&](Json& node, const Visit& fn) {
        fn(node);
        if (node.is_object() || node.is_array())
            for (auto& v : node) each(v, fn);
    };
    // Works at any depth, so a case need not know where in the tree the key sits. Erasing by key
    // applies to objects only, hence the type test.
    auto erase_key = [&](Json& root, const std::string& key) {
        each(root, [&](Json& n) {
            if (n.is_object()) n.erase(key);
        });
    };
    // Returns the first node, parents before children, that carries an ArrowController. The walk
    // cannot stop early, so !found keeps the first match. The reference points into the given
    // tree, so edits through it change the copy; the tree must contain such a node.
    auto arrow_group = [&](Json& root) -> Json& {
        Json* found = nullptr;
        each(root, [&](Json& n) {
            if (!found && n.is_object() && n.contains("components") && n["components"].contains("ArrowController"))
                found = &n;
        });
        return *found;
    };

    // Other builds may run this test at the same time.
    const fs::path dir = fs::temp_directory_path() / ("vemra_template_mistakes_" + std::to_string(::getpid()));
    // A process id can be used again, so files left by an earlier run that did not finish are
    // cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // One case: make edits the copy in place, and expected holds pieces of the message it must
    // cause. An empty expected list marks the control case, whose copy must pass every check.
    struct Mistake {
        const char* what;
        std::function<void(Json&)> make;
        std::vector<std::string> expected;  // each must be in one message with the file's name
    };
    // The unchanged copy comes first. It shows that writing the template out and checking it from
    // another folder causes no problem by itself, so the problems in the later cases come from
    // their edits.
    const Mistake mistakes[] = {
        {"none", [](Json&) {}, {}},
        {"a controller reference left out",
         [&](Json& r) { r["components"][controller].erase(required); },
         {"field '" + required + "'", "a required reference left unset"}},
        {"the wrong controller on the stage",
         [&](Json& r) { r["components"] = Json::object({{other_controller, Json::object()}}); },
         {"the root carries " + other_controller + ", but the map names " + controller}},
        {"an exit removed", [&](Json& r) { erase_key(r, "stage_id_by_button_right"); },
         {"the map's exit right " + std::to_string(right_to) + " of stage 1 is missing from the template"}},
        {"an exit the map does not have",
         [&](Json& r) {
             // The target and an arrow part for it are added together, and the message looked for
             // is the one about the map lacking this way.
             Json& group = arrow_group(r);
             group["components"]["ArrowController"]["stage_id_by_button_up"] = 13;
             group["children"].push_back(Json::object({{"template", "parts/arrow_up"}}));
         },
         {"the way up 13 is not in the map"}},
        {"a plain way into a room only the remap leads into",
         [&](Json& r) {
             // Depends on the map marking room 29 as remap-only.
             arrow_group(r)["components"]["ArrowController"]["stage_id_by_button_left"] = 29;
         },
         {"the way left 29 names 29, which only the shaft's remap leads into"}},
    };
    for (const auto& m : mistakes) {
        SCOPED_TRACE(m.what);
        // A fresh copy for each case, so that mistakes do not add up.
        Json copy = original;
        m.make(copy);
        // The file keeps its original name because the checks take the stage ids from it. Each
        // case overwrites the one before.
        const fs::path file = dir / name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // CheckStage reads the file.
        std::ofstream(file, std::ios::binary) << copy.dump(2);
        const auto problems = tc::CheckStage(file, map);
        if (m.expected.empty()) {
            EXPECT_TRUE(problems.empty()) << "the copy itself is sound:" << Lines(problems);
            continue;
        }
        // The file name and all the expected pieces must stand in the same message; pieces spread
        // over several do not count. Further problems are accepted, since one mistake may cause
        // more than one message.
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            if (p.find(name) == std::string::npos) return false;
            return std::all_of(m.expected.begin(), m.expected.end(),
                               [&](const std::string& e) { return p.find(e) != std::string::npos; });
        });
        EXPECT_TRUE(found) << "expected " << m.expected.front() << " in:" << Lines(problems);
    }
    fs::remove_all(dir);
}

TEST_F(TemplatesTest, TheMapsRemapIsTheShaftsTable) {
    for (int h = 0; h < BuildingMap::HEIGHTS; ++h) {
        const auto table = ShaftStageID::BuildTable(h);
        // Turns the array into the map's sparse form by dropping entries of 0 or less. The
        // comparison then fails on a missing pair, an extra pair or a different target.
        std::map<int, int> expected;
        for (int id = 0; id < ShaftStageID::TABLE_SIZE; ++id)
            if (table[static_cast<std::size_t>(id)] > 0) expected[id] = table[static_cast<std::size_t>(id)];
        EXPECT_EQ(map.remap[static_cast<std::size_t>(h)], expected) << "height " << h;
    }
    // The size together with the three lookups means exactly these ids and no others.
    EXPECT_EQ(map.shaft_changes.size(), 3u);
    for (int id : {8, 87, 80}) EXPECT_TRUE(map.shaft_changes.count(id)) << id;
}

TEST_F(TemplatesTest, EveryStageIsReachableFromTheMainGateAtTheHeightsItIsSeen) {
    // Gives each reached stage together with the set of heights at which it is reached.
    const auto reached = map.Reachable(StageID::MAINGATE_1F);
    for (const auto& [id, st] : map.stages) {
        SCOPED_TRACE(id);
        auto it = reached.find(id);
        // Must end the test on failure, because the iterator is dereferenced below.
        ASSERT_TRUE(it != reached.end()) << st.name << " cannot be reached";
        // A story stage only has to be reachable; its heights are not compared.
        if (st.kind == "story") continue;
        // Made a set so that the order and repeats in the map's list do not matter. A height too
        // many fails just as a missing one does.
        const std::set<int> seen(st.seen_at.begin(), st.seen_at.end());
        EXPECT_EQ(it->second, seen) << st.name;
    }
    for (const auto& [id, heights] : reached) EXPECT_TRUE(map.Find(id)) << id << " is reached but not in the map";
}

TEST_F(TemplatesTest, MapPrintsAsDotWithEveryStageAndExit) {
    const std::string dot = map.ToDot();
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(dot.rfind("digraph vemra {", 0), 0u);
    std::size_t edges = 0;
    for (std::size_t at = dot.find(" -> "); at != std::string::npos; at = dot.find(" -> ", at + 1)) ++edges;
    std::size_t exits = 0;
    for (const auto& [id, st] : map.stages) {
        exits += st.exits.size();
        // The escaped "\\n" is a backslash and an n, the line break of a DOT label, not a newline
        // in the text.
        EXPECT_NE(dot.find("    " + std::to_string(id) + " [label=\"" + std::to_string(id) + "\\n"),
                  std::string::npos)
            << id;
    }
    // At least one edge per exit; more are accepted, because an exit may lead to different rooms
    // at different heights.
    EXPECT_GE(edges, exits);
    // Pins the exact text of one edge, label and style included.
    EXPECT_NE(dot.find("12 -> 31 [label=\"right h2\", style=dashed]"), std::string::npos);
}

}  // namespace
}  // namespace vemra
