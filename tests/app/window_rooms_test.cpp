// Every ground-floor room in a real window (under Xvfb in ctest), as it starts and
// in one solved state, in English and in Japanese: not blank, each room unlike the
// others, and each solved state unlike its start. The pictures stay in the build
// folder for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/play.h"
#include "core/user_profile.h"
#include "engine/application.h"
#include "engine/store.h"
#include "tests/app/window_support.h"

namespace vemra {
namespace {

using test::Differ;
using test::HaveDisplay;

std::vector<uint32_t> Pixels(const std::filesystem::path& png) { return test::LoadPicture(png).pixels; }

// A room, the record it is entered with when solved, and what is done in it.
struct Room {
    int id;
    const char* name;
    std::vector<std::string> solved;  // runner commands before the room is entered
    std::vector<std::string> after;   // runner commands in the room
};

// One table a floor.
const std::vector<Room> kGroundFloor = {
    {1, "main_gate", {"set maingate_open true", "give 2"}, {}},
    {2, "gate_east", {"set blackout_on_solarpanel 2"}, {}},
    {3, "gate_west", {"give 1"}, {}},
    {4, "tainted_area", {"set flower_pot_fell true", "set plant_glow_step 12", "set ground_purified true"}, {}},
    {5, "spiral_up", {"set backyard_door_unlock true"}, {"tap base/door", "frames 6"}},
    {6, "central_east", {"set unlock_barcase true"}, {}},
    {7, "west_corner", {"set unlock_manhole true"}, {}},
    {8, "central", {"set central_shaft_cable false", "set central_shaft_pos 1"}, {}},
    {9, "central_west",
     {"set backyard_door_unlock true", "set central_shaft_pos 1", "set kanamori_index 1", "set is_kanamori_awake true",
      "set doll_pos_onchair 0 false"},
     {}},
    {13, "east_corner", {"set tanaka_crawl_pos 4"}, {}},
};

// The landing has no state of its own: solved, the terrace's key is carried through.
const std::vector<Room> kSecondFloor = {
    {10, "2f_east_stairs", {"set central_shaft_pos 1"}, {}},
    {11, "2f_mainshaft", {"give 14"}, {}},
    {12, "2f_blood_plate", {"set syringe_injected true", "set blood_tub_type 2", "set blood_tub_location 2"}, {"wait 1.2"}},
    {14, "2f_east_outside", {"set flower_pot_fell true", "set plant_glow_step 30"}, {}},
};

const std::vector<Room> kThirdFloor = {
    {21, "3f_central", {"set central_shaft_pos 1"}, {}},
    {22, "3f_evil_plant", {"set broken_vase true", "set flower_pot_fell true", "set plant_glow_step 30"}, {}},
    {23, "3f_big_syringe",
     {"set syringe_expanded true", "set syringe_injected true", "set free_agatsuma true", "set body_blood_level 40"},
     {}},
    {24, "3f_east_outside", {"set flower_pot_fell true", "set plant_glow_step 30"}, {}},
    // Nothing to solve where the compartment rests: what the basement's way up hands on.
    {29, "3f_central_sink", {"set central_shaft_pos 2", "give 13"}, {}},
};

// The walkway has no state of its own: solved, a key from the floor is carried through.
const std::vector<Room> kFourthFloor = {
    {31, "4f_central", {"set central_shaft_pos 1"}, {}},
    {32, "4f_east_telepod", {"set telepod_server_connect true", "set telepod_marker_4f 3"}, {"wait 0.6"}},
    {33, "4f_east_outside", {"give 14"}, {}},
    {34, "4f_laser_blade", {"set blade_pedestal_release true", "set use_laser_blade true"}, {}},
};

const std::vector<Room> kFifthFloor = {
    {41, "5f_central", {"set central_ladder_pos 2"}, {}},
    {42, "5f_dental_room", {"set tooth_yanked true", "set release_dental_chair true", "set battery_location 1"}, {}},
    {43, "5f_central_east", {"set lock_bar_pos 0 2", "set lock_bar_pos 2 -2", "set detergent_box_open true"}, {}},
    {44, "5f_west_power", {"set red_battery_pos 4", "set ev_connect_to_rooftop true"}, {}},
    {46, "5f_outside_cross", {"set ev_connect_to_rooftop true"}, {}},
};

// The elevator's halls, one template: solved, the car freed and standing there.
const std::vector<Room> kElevator = {
    {15, "ev_2f", {"set enable_ev_cargo true", "set ev_level 2"}, {}},
    {35, "ev_4f", {"set enable_ev_cargo true"}, {}},
    {45, "ev_5f", {"set enable_ev_cargo true", "set ev_level 5", "set ev_connect_to_rooftop true"}, {}},
    {55, "ev_6f", {"set enable_ev_cargo true", "set ev_level 6"}, {}},
    {85, "ev_roof", {"set enable_ev_cargo true", "set ev_level 9"}, {}},
};

const std::vector<Room> kSixthFloor = {
    {51, "6f_central", {"set remove_ladder_lock true", "set central_ladder_pos 2"}, {}},
    {52, "6f_scissors_wall", {"set scissors_fall_pos 2", "set ball_item_pos 2"}, {}},
    {53, "6f_central_east", {"set red_battery_pos 1"}, {}},
    {54, "6f_press_machine", {"set battery_location 3", "set battery_charge_level 10", "set set_press_base 11"}, {}},
};

// Takes one picture of the room in a fresh game, with the HUD over it.
std::filesystem::path Shoot(const Room& room, bool solved, SystemLanguage lang) {
    const std::string name = std::string(room.name) + (solved ? "_solved" : "_start") +
                             (lang == SystemLanguage::Japanese ? "_ja" : "_en");
    const auto dir = test::ShotDir("rooms");
    const auto script = dir / (name + ".vr");
    {
        std::ofstream out(script);
        // Past the first step: the main gate shows the tutorial only on a new game's
        // first entry.
        out << "new\nwait 0.5\nclose\nwait 0.3\nset step_count 1\n";
        if (solved)
            for (const auto& c : room.solved) out << c << "\n";
        out << "goto " << room.id << "\nwait 0.5\n";
        if (solved)
            for (const auto& c : room.after) out << c << "\n";
    }
    const auto png = dir / (name + ".png");
    std::filesystem::remove(png);
    PlayOptions options;
    std::string error;
    EXPECT_TRUE(ParsePlayArgs({"--script", script.string(), "--after", "0.05", "--size", "360x640", "--screenshot",
                               png.string()},
                              options, error))
        << error;
    KeyValueStore::OpenInMemory();
    UserProfile::ResetInstance();
    Application::OverrideSystemLanguage(lang);
    EXPECT_EQ(RunPlay(options), 0) << name;
    Application::ClearSystemLanguageOverride();
    return png;
}

// A virtual display busy with other windows now and then hands back an empty
// first picture; one more try tells that from a room that draws nothing.
std::vector<uint32_t> Picture(const Room& room, bool solved, SystemLanguage lang) {
    auto pixels = Pixels(Shoot(room, solved, lang));
    if (pixels.empty() || std::set<uint32_t>(pixels.begin(), pixels.end()).size() < 2)
        pixels = Pixels(Shoot(room, solved, lang));
    return pixels;
}

// Each room not blank, its solved state unlike its start, and unlike every other
// room of the floor, in both languages.
void CheckFloor(const std::vector<Room>& rooms) {
    for (SystemLanguage lang : {SystemLanguage::English, SystemLanguage::Japanese}) {
        std::vector<std::vector<uint32_t>> starts;
        for (const Room& room : rooms) {
            SCOPED_TRACE(room.name);
            const auto start = Picture(room, false, lang);
            const auto solved = Picture(room, true, lang);
            ASSERT_EQ(start.size(), 360u * 640u);
            ASSERT_EQ(solved.size(), start.size());
            // Drawn art with shading and edges has hundreds of colours; a blank or
            // flat window has a handful.
            EXPECT_GT(std::set<uint32_t>(start.begin(), start.end()).size(), 200u);
            EXPECT_GT(Differ(start, solved), 0.001) << "the solved state shows";  // a lamp is small
            for (std::size_t other = 0; other < starts.size(); ++other)
                EXPECT_GT(Differ(start, starts[other]), 0.1) << "unlike " << rooms[other].name;
            starts.push_back(start);
        }
    }
}

TEST(WindowRoomsTest, EveryGroundFloorRoomIsDrawnAsItStartsAndSolved) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CheckFloor(kGroundFloor);
}

TEST(WindowRoomsTest, EverySecondFloorRoomIsDrawnAsItStartsAndSolved) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CheckFloor(kSecondFloor);
}

TEST(WindowRoomsTest, EveryThirdFloorRoomIsDrawnAsItStartsAndSolved) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CheckFloor(kThirdFloor);
}

TEST(WindowRoomsTest, EveryFourthFloorRoomIsDrawnAsItStartsAndSolved) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CheckFloor(kFourthFloor);
}

TEST(WindowRoomsTest, EveryFifthFloorRoomIsDrawnAsItStartsAndSolved) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CheckFloor(kFifthFloor);
}

TEST(WindowRoomsTest, EveryElevatorHallIsDrawnAsItStartsAndSolved) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CheckFloor(kElevator);
}

TEST(WindowRoomsTest, EverySixthFloorRoomIsDrawnAsItStartsAndSolved) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CheckFloor(kSixthFloor);
}

// Each floor adds its table above and one test here.

}  // namespace
}  // namespace vemra
