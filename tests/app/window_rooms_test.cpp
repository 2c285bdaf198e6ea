// Every ground-floor room in a real window (under Xvfb in ctest), as it starts and
// in one solved state, in English and in Japanese: not blank, each room unlike the
// others, and each solved state unlike its start. The pictures stay in the build
// folder for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "app/play.h"
#include "app/runner.h"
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

// A new game's west server already runs on the first tub: solved, the servers of
// 7F and 8F joined through the lowered shaft and the cable run on.
const std::vector<Room> kSeventhFloor = {
    {61, "7f_central", {"set central_ladder_pos 2"}, {}},
    {62, "7f_server_console", {"set install_medicine_data true", "set medicine_machine_progress 12"}, {}},
    {63, "7f_west_corner", {"set telepod_server_connect true"}, {"wait 0.6"}},
    {64, "7f_server_west", {"set central_shaft_pos 1", "set server_inter_connect true"}, {}},
    {65, "7f_server_east", {"set central_shaft_pos 1", "set server_inter_connect true"}, {}},
};

// Solved: the servers joined with the shaft low, the scissors laid on the stand,
// Utsunomiya cut free out of the acid, the capsule open with Tanaka crawling out,
// the lock clip open over the cutter.
const std::vector<Room> kEighthFloor = {
    {71, "8f_central", {"set central_shaft_pos 1", "set server_inter_connect true"}, {}},
    {72, "8f_west_stairs", {"set set_west_scissors true"}, {}},
    {73, "8f_acid_shower",
     {"set shower_curtain_open true", "set cut_shower_chain true", "set drain_acid_pool true", "set acid_pool_drain_level 20",
      "set expose_acid_to_body 3"},
     {}},
    {74, "8f_zombie_machine", {"set zombie_capsule_open true", "set tanaka_crawl_pos 1"}, {}},
    {75, "8f_east_stairs", {"set item_lockclip_release true"}, {}},
};

// The roof pod and the rooms around it. Solved: the pod gone and its key on the
// pad, the launch view fading out, the east room shaken by the crash with the
// sheet taken, the shaft head's covers off, the sunken shaft from its other side,
// the crash site with a K16 rider (no body).
const std::vector<Room> kPod = {
    {80, "9r_pod_room", {"set launched_pod true", "set central_shaft_pos 2", "set pod_ride_girl 2"}, {}},
    {90, "9r_launch_view", {"set launched_pod true", "set central_shaft_pos 2"}, {"wait 0.9"}},
    {86, "9r_east_room",
     {"set launched_pod true", "set central_shaft_pos 2", "set pod_ride_girl 2", "set girl_rescued 2 true",
      "set blackout_on_solarpanel 0"},
     {}},
    {88, "9r_shaft_head", {"set set_west_scissors true", "set set_east_chaincutter true"}, {}},
    {91, "9r_sunken_shaft", {"set launched_pod true", "set central_shaft_pos 2"}, {"goto 92", "wait 0.5"}},
    {93, "9r_crash_site", {"set launched_pod true", "set central_shaft_pos 2", "set pod_ride_girl 7", "set is_k16 true"}, {}},
};

// The basement. The east end has no state of its own: solved, the bar is carried
// through. Solved elsewhere: the rescued girls boarding, the minecart through the
// smashed fence, Kako gone from the rails rescued.
const std::vector<Room> kBasement = {
    {94, "b1_eastend", {"give 27"}, {}},
    {95, "b1_minecart", {"set girl_rescued 0 true", "set girl_rescued 2 true", "set girl_rescued 4 true"},
     {"tap base/minecart/body", "yes", "wait 2.5"}},
    {96, "b1_itabari",
     {"set depart_minecart true", "set girl_rescued 0 true", "set girl_rescued 2 true", "set girl_rescued 5 true"},
     {"wait 0.4"}},
    {98, "b1_west", {"set girl_rescued 0 true"}, {}},
};

// The episode behind the red telepod, each scene as it starts and later on: the
// white of the arrival's exit, the first walk cleared, the match taken, both
// torches lit (Omiyo in the second one's light), the last scene gone dark as
// the torch breaks.
const std::vector<Room> kFinalEpisode = {
    {111, "final_arrival", {}, {"tap base/exit", "wait 0.6"}},
    {112, "final_first_walk", {}, {"wait 2"}},
    {113, "final_storm_walk", {"set item_status 28 1"}, {}},
    {114, "final_first_torch", {"give 28"}, {"select 1", "tap base/dark/torch", "wait 1"}},
    {115, "final_second_torch", {"give 28"}, {"select 1", "tap base/dark/torch", "wait 1"}},
    {116, "final_last_scene", {}, {"wait 1.3"}},
};

// The story episodes: each scene once its fade-in has cleared and once later in
// its script (the lights up, the credits over the sky, the cans knocked over, the
// ball taken, the panel over the sea and the shield).
struct Scene {
    int id;
    const char* name;
    std::vector<std::string> setup;  // runner commands before the scene is entered
    double start, later;             // seconds into the scene
};

const std::vector<Scene> kStoryScenes = {
    {109, "ep1_pedestal", {"set blade_pedestal_release true"}, 3.2, 12},
    {110, "ep1_live_house", {}, 3.2, 16},
    {107, "ep2_road", {}, 3.2, 7},
    {108, "ep2_embankment", {}, 3.2, 12},
    {106, "ep2_rice_ball", {}, 3.2, 30},
    {105, "ep2_open_sea", {}, 4.9, 8},
    {100, "ep3_trophy", {}, 3.2, 9.5},
    {103, "ep3_chairs", {}, 3.2, 10},
    {102, "ep3_family_shore", {}, 3.2, 30},
    {101, "ep3_ball", {"set ball_item_pos 1"}, 3.2, 17},
    {104, "ep3_shield", {}, 5.2, 12},
};

// The 9F centre and the roof rooms round the pod: the shaft's head solved as the
// flat floor it becomes one level low, with both tools in place below.
const std::vector<Room> kNinthFloorAndRoof = {
    {81, "9f_central", {"set central_shaft_pos 1", "set set_west_scissors true"}, {}},
    {82, "9r_acidpool", {"set drain_acid_pool true", "set acid_pool_drain_level 5", "set set_copper_board true"}, {}},
    {83, "9r_west_charger", {"set set_copper_board true", "set battery_location 2", "set battery_charge_level 12"}, {}},
    {84, "9r_east_bay", {"set blackout_on_solarpanel 2"}, {}},
    {87, "9r_east_end", {"set tanaka_crawl_pos 3", "set tanaka_purified_body true", "set blackout_on_solarpanel 2"}, {}},
};

// One window in one language, driven by runner lines; pictures are drawn on
// demand, so no shot waits for real time and the window opens once a floor.
class Camera {
public:
    explicit Camera(SystemLanguage lang) : lang_(lang) {
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        Application::OverrideSystemLanguage(lang);
        session_ = std::make_unique<PlaySession>(test::PhoneWindow());
        std::string error;
        EXPECT_TRUE(session_->Open(error)) << error;
        runner_ = std::make_unique<Runner>(session_->engine(), out_, err_);
    }
    ~Camera() { Application::ClearSystemLanguageOverride(); }

    void Run(const std::string& line) {
        if (session_->closed()) return;
        EXPECT_EQ(runner_->RunLine(line, "rooms"), kRunOk) << line << "\n" << err_.str();
    }
    // A new game past its first step (the main gate shows the tutorial only on a
    // new game's first entry).
    void NewGame() {
        for (const char* line : {"title", "new", "wait 0.5", "close", "wait 0.3", "set step_count 1"}) Run(line);
    }
    std::vector<uint32_t> Shot(const Room& room, bool solved) {
        const std::string name = std::string(room.name) + (solved ? "_solved" : "_start") +
                                 (lang_ == SystemLanguage::Japanese ? "_ja" : "_en");
        const auto png = test::ShotDir("rooms") / (name + ".png");
        std::filesystem::remove(png);
        const std::string file = png.string();
        EXPECT_TRUE(!session_->closed() && session_->Render(&file)) << name;
        return Pixels(png);
    }

private:
    SystemLanguage lang_;
    std::unique_ptr<PlaySession> session_;
    std::ostringstream out_, err_;
    std::unique_ptr<Runner> runner_;
};

// Each room not blank, its solved state unlike its start, and unlike every other
// room of the floor, in both languages. The starts share one new game; each
// solved state has a new game of its own, so no room's solution leaks into another.
void CheckFloor(const std::vector<Room>& rooms) {
    for (SystemLanguage lang : {SystemLanguage::English, SystemLanguage::Japanese}) {
        Camera camera(lang);
        camera.NewGame();
        std::vector<std::vector<uint32_t>> starts;
        for (const Room& room : rooms) {
            camera.Run("goto " + std::to_string(room.id));
            camera.Run("wait 0.5");
            starts.push_back(camera.Shot(room, false));
        }
        for (std::size_t r = 0; r < rooms.size(); ++r) {
            const Room& room = rooms[r];
            SCOPED_TRACE(room.name);
            camera.NewGame();
            for (const auto& line : room.solved) camera.Run(line);
            camera.Run("goto " + std::to_string(room.id));
            camera.Run("wait 0.5");
            for (const auto& line : room.after) camera.Run(line);
            const auto solved = camera.Shot(room, true);
            const auto& start = starts[r];
            ASSERT_EQ(start.size(), 360u * 640u);
            ASSERT_EQ(solved.size(), start.size());
            // Drawn art with shading and edges has hundreds of colours; a blank or
            // flat window has a handful.
            EXPECT_GT(std::set<uint32_t>(start.begin(), start.end()).size(), 200u);
            EXPECT_GT(Differ(start, solved), 0.001) << "the solved state shows";  // a lamp is small
            for (std::size_t other = 0; other < r; ++other)
                EXPECT_GT(Differ(start, starts[other]), 0.1) << "unlike " << rooms[other].name;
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

TEST(WindowRoomsTest, EverySeventhFloorRoomIsDrawnAsItStartsAndSolved) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CheckFloor(kSeventhFloor);
}

TEST(WindowRoomsTest, EveryEighthFloorRoomIsDrawnAsItStartsAndSolved) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CheckFloor(kEighthFloor);
}

TEST(WindowRoomsTest, EveryPodRoomIsDrawnAsItStartsAndSolved) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CheckFloor(kPod);
}

TEST(WindowRoomsTest, EveryBasementRoomIsDrawnAsItStartsAndSolved) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CheckFloor(kBasement);
}

TEST(WindowRoomsTest, EveryFinalEpisodeSceneIsDrawnAsItStartsAndLater) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CheckFloor(kFinalEpisode);
}

// Story scenes play by themselves, so each is shot at two moments of one visit:
// not blank, the later moment unlike the start, each start unlike the others.
TEST(WindowRoomsTest, EveryStorySceneIsDrawnAsItOpensAndLater) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    for (SystemLanguage lang : {SystemLanguage::English, SystemLanguage::Japanese}) {
        Camera camera(lang);
        std::vector<std::vector<uint32_t>> starts;
        for (const Scene& scene : kStoryScenes) {
            SCOPED_TRACE(scene.name);
            camera.NewGame();
            for (const auto& line : scene.setup) camera.Run(line);
            camera.Run("goto " + std::to_string(scene.id));
            camera.Run("wait " + std::to_string(scene.start));
            const Room shot{scene.id, scene.name, {}, {}};
            const auto start = camera.Shot(shot, false);
            camera.Run("wait " + std::to_string(scene.later - scene.start));
            const auto later = camera.Shot(shot, true);
            ASSERT_EQ(start.size(), 360u * 640u);
            ASSERT_EQ(later.size(), start.size());
            EXPECT_GT(std::set<uint32_t>(start.begin(), start.end()).size(), 200u);
            EXPECT_GT(Differ(start, later), 0.01) << "the script has moved on";
            for (std::size_t other = 0; other < starts.size(); ++other)
                EXPECT_GT(Differ(start, starts[other]), 0.1) << "unlike " << kStoryScenes[other].name;
            starts.push_back(start);
        }
    }
}

TEST(WindowRoomsTest, EveryNinthFloorAndRoofRoomIsDrawnAsItStartsAndSolved) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    CheckFloor(kNinthFloorAndRoof);
}

// Each floor adds its table above and one test here.

}  // namespace
}  // namespace vemra
