#pragma once
// The checks that hold a stage template to the building map, in one place: the
// suite runs them over data/stages, and the mistake tests over broken copies.
// Every message names the file and what is wrong.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/templates.h"
#include "stages/framework/building_map.h"

namespace vemra::template_checks {

// One way out as the built template carries it.
struct Exit {
    std::string kind;  // a direction, doors, telepods, elevator or immediate
    int to = 0;
    bool shaft = false;  // converted by the shaft's height first
    std::string where;   // object path
};

struct StageFacts {
    std::string file;
    std::string controller;  // the root's room controller, "" when it has none
    std::vector<Exit> exits;
    std::vector<std::pair<int, std::string>> mirai_stage_ids;  // MiraiDoorController.stage_id, path
    // What Templates::Check reports (names, values, required references), and
    // ways the template carries in a form that cannot work.
    std::vector<std::string> problems;
};

// Builds the template inactive (no hook runs) and reads its controller and exits.
// Exits are the arrow groups' targets, the taps whose method is marked as an exit
// in the registry and the int fields marked so (a telepod relay's destination).
StageFacts ReadStage(const Template& t);
StageFacts ReadStageFile(const std::filesystem::path& file);

// The map's ids whose template is this file name.
std::vector<int> IdsOf(const BuildingMap& map, const std::string& file_name);

// Each gives one message per fault.
std::vector<std::string> CheckController(const StageFacts& f, const BuildingMap& map,
                                         const std::vector<int>& ids);
// Both ways: every exit of the map's ids is in the template, every exit of the
// template is in the map; each Mirai door stands in one of the ids.
std::vector<std::string> CheckExits(const StageFacts& f, const BuildingMap& map,
                                    const std::vector<int>& ids);
// No way names a room that only the shaft's remap leads into.
std::vector<std::string> CheckNoPlainWayIntoRemapOnlyRooms(const StageFacts& f,
                                                           const BuildingMap& map);
// The same rule for the map's own exits.
std::vector<std::string> CheckMapHasNoPlainWayIntoRemapOnlyRooms(const BuildingMap& map);

// Everything above for one stage file, its ids taken from the map by file name.
std::vector<std::string> CheckStage(const std::filesystem::path& file, const BuildingMap& map);

}  // namespace vemra::template_checks
