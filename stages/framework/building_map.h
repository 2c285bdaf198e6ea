#pragma once
// The building map of data/map.json: every stage id with its template, room
// controller, floor and ways out, and the shaft's remap by height. Read by the
// `vemra map` printer and the template checks; the game itself never needs it.
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vemra {

struct MapExit {
    std::string kind;  // up, down, left, right, doors, telepods, elevator, immediate
    int to = 0;
    bool shaft = false;        // converted with ShaftStageID first
    std::vector<int> heights;  // only at these shaft heights; empty: at every height
    std::string when;          // for people

    bool UsableAt(int height) const;
};

struct MapStage {
    int id = 0;
    std::string template_file, controller, floor, kind, name;
    bool shaft = false;
    bool remap_only = false;  // entered only where the shaft's remap leads: never by a plain way
    std::vector<int> seen_at;
    std::vector<MapExit> exits;
};

class BuildingMap {
public:
    static constexpr int HEIGHTS = 3;
    static constexpr const char* EXIT_KINDS[] = {"up",       "down",     "left",     "right",
                                                 "doors",    "telepods", "elevator", "immediate"};

    // Throws std::runtime_error naming the file on unreadable or malformed maps.
    static BuildingMap Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();  // data/map.json

    std::map<int, MapStage> stages;
    // remap[h][source] = target, as the map writes the shaft's tables.
    std::array<std::map<int, int>, HEIGHTS> remap;
    // Rooms where the shaft's height changes, with the remark of the map.
    std::map<int, std::string> shaft_changes;

    const MapStage* Find(int id) const;
    // Where an exit arrives at a height (converted when it is a shaft exit).
    int Target(const MapExit& e, int height) const;
    // The heights reachable in each room, walking from the main gate at height 0
    // through every exit usable at the current height, with the height changes of
    // the shaft rooms. Conditions are ignored.
    std::map<int, std::set<int>> Reachable(int start = 1) const;
    // The next heights a room can set (the cable, the solar panel's cover, the launch).
    std::vector<int> HeightsAfter(int stage_id, int height) const;

    // The stage graph as Graphviz DOT.
    std::string ToDot() const;
};

}  // namespace vemra
