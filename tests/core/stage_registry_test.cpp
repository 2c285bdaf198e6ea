/*
 * Compares the stage id replacement at each shaft height with literal tables, then covers how
 * stage files are named, found and loaded. The replacement takes its height from the shared user
 * profile, so the helpers write the height there before they ask the singleton, and the fixture
 * resets the profile around each test. The prefab test writes a folder of its own and must set it
 * as the stage folder before the manager component is added.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/prefab_manager.h"
#include "core/shaft_stage_id.h"
#include "core/stage_id.h"
#include "core/user_profile.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace vemra {
namespace {

class ShaftStageIDTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserProfile::ResetInstance();
        ShaftStageID::ResetInstance();
    }
    void TearDown() override { UserProfile::ResetInstance(); }
    // Gives 0 when the id has no replacement at this height, where ConvertStageID below gives the
    // id back. At height 1, id 21 yields 31 from both, but id 12 yields 0 here and 12 there.
    int Convert(int height, int id) {
        UserProfile::Instance().user_status.central_shaft_pos = height;
        return ShaftStageID::Instance().Convert(id);
    }
    int ConvertStageID(int height, int id) {
        UserProfile::Instance().user_status.central_shaft_pos = height;
        return ShaftStageID::Instance().ConvertStageID(id);
    }
};

// Every source of the two tables, as the building's plan gives them.
const std::map<int, int> kLow = {
    {11, 21}, {21, 31}, {31, 41}, {41, 51}, {51, 61}, {61, 71}, {81, 89}, {88, 89}, {22, 14}, {23, 12},
    {32, 22}, {34, 23}, {43, 32}, {44, 34}, {53, 43}, {54, 44}, {64, 54}, {65, 53}, {73, 64}, {74, 65},
};
// A source can lead elsewhere than in kLow: 11 goes to 21 there and to 31 here. Ids 22, 23 and 61
// are sources only in kLow, and 8 only here.
const std::map<int, int> kBottom = {
    {8, 29},  {11, 31}, {21, 41}, {31, 51}, {41, 61}, {51, 71}, {81, 91}, {88, 92}, {32, 14},
    {34, 12}, {43, 22}, {44, 23}, {53, 32}, {54, 34}, {64, 44}, {65, 43}, {73, 54}, {74, 53},
};

TEST_F(ShaftStageIDTest, EverySourceOfBothHeightsAndNothingElse) {
    struct Height {
        int pos;
        const std::map<int, int>* table;
    };
    // Height 0 replaces nothing, so its table is empty and each id is expected to give 0.
    const std::map<int, int> none;
    for (Height h : {Height{0, &none}, Height{1, &kLow}, Height{2, &kBottom}}) {
        for (int id = 0; id < ShaftStageID::TABLE_SIZE; ++id) {
            auto it = h.table->find(id);
            const int want = it == h.table->end() ? 0 : it->second;
            EXPECT_EQ(Convert(h.pos, id), want) << "height " << h.pos << " id " << id;
            EXPECT_EQ(ConvertStageID(h.pos, id), want > 0 ? want : id) << "height " << h.pos << " id " << id;
        }
    }
}

TEST_F(ShaftStageIDTest, IdsThatAreOnlyTargetsStayThemselves) {
    struct Case {
        int id;
        int at0, at1, at2;
    };
    // One replacement is made, not a chain: at height 1, 11 becomes 21 and stops there, although
    // 21 is itself a source that leads to 31.
    const Case cases[] = {
        {11, 11, 21, 31},  // the 2F shaft room moves up
        {8, 8, 8, 29},     // the main gate's target moves only at the bottom
        {12, 12, 12, 12}, {14, 14, 14, 14}, {71, 71, 71, 71}, {29, 29, 29, 29},
        {89, 89, 89, 89}, {91, 91, 91, 91}, {92, 92, 92, 92}, {15, 15, 15, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertStageID(0, c.id), c.at0) << c.id;
        EXPECT_EQ(ConvertStageID(1, c.id), c.at1) << c.id;
        EXPECT_EQ(ConvertStageID(2, c.id), c.at2) << c.id;
    }
    for (int id : {14, 71, 12})
        for (int h : {0, 1, 2}) EXPECT_EQ(Convert(h, id), 0) << id << " at " << h;
}

TEST_F(ShaftStageIDTest, HeightChangeTakesEffectWithTheNextCallAndBadInputHasNoReplacement) {
    // The heights run 0, 2, 1, so a table kept from the previous call would give a wrong id.
    EXPECT_EQ(ConvertStageID(0, 21), 21);
    EXPECT_EQ(ConvertStageID(2, 21), 41);
    EXPECT_EQ(ConvertStageID(1, 21), 31);
    for (int id : {-1, 99, 112, 1000}) EXPECT_EQ(Convert(1, id), 0) << id;
    EXPECT_EQ(Convert(7, 11), 0);  // not a height
}

TEST(PrefabManagerTest, FileNamesGiveTheStageId) {
    struct Case {
        const char* file;
        int id;
    };
    // An id is one to three digits closed by an underscore, in a .json name. Four digits, a letter
    // among them or no digits at all give -1.
    const Case cases[] = {
        {"001_1f_maingate.json", 1}, {"012_2f_left.json", 12}, {"112_final_exit.json", 112},
        {"7_short.json", 7},        {"001_gate.txt", -1},     {"gate.json", -1},
        {"0001_long.json", -1},     {"01a_bad.json", -1},     {"_001.json", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(PrefabManager::StageIdOfFile(c.file), c.id) << c.file;
}

TEST(PrefabManagerTest, ScansTheFolderAtWakeAndReadsTemplatesOnUse) {
    Engine engine;
    Debug::SetEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / "vemra_prefab_test";
    // A failed ASSERT leaves the test before its cleanup, so a folder left by such a run is
    // removed first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the manager scans.
    auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
    write("002_hall.json", R"({"name": "hall", "tag": "stage"})");
    write("002_again.json", R"({"name": "again", "tag": "stage"})");  // sorted first: wins
    write("005_broken.json", "{ not json");
    write("200_too_high.json", "{}");
    write("readme.md", "not a stage");
    PrefabManager::SetStageFolder(dir);
    Debug::Clear();
    auto* pm = GameObject::Create("pm")->AddComponent<PrefabManager>();
    ASSERT_EQ(PrefabManager::Instance(), pm);
    EXPECT_GE(pm->gfStage.size(), 113u);
    EXPECT_TRUE(pm->HasPrefab(2));
    // The scan goes by file name alone: the broken file counts as present, and its bad JSON
    // matters only when GetPrefab below reads it.
    EXPECT_TRUE(pm->HasPrefab(5));
    EXPECT_FALSE(pm->HasPrefab(1));
    EXPECT_FALSE(pm->HasPrefab(200));
    EXPECT_FALSE(pm->HasPrefab(-1));
    ASSERT_TRUE(pm->GetPrefab(2));
    EXPECT_EQ(pm->GetPrefab(2)->root["name"], "again");
    // The parsed template stays in gfStage under its id, and later requests return that same one.
    EXPECT_EQ(pm->GetPrefab(2), pm->gfStage[2]);
    EXPECT_FALSE(pm->GetPrefab(5));
    EXPECT_FALSE(pm->GetPrefab(3));
    std::string log;
    for (const auto& l : Debug::TakeLines()) log += l + "\n";
    EXPECT_NE(log.find("stage 2 already comes from"), std::string::npos) << log;
    EXPECT_NE(log.find("stage id above " + std::to_string(StageID::MAX_STAGE_ID)), std::string::npos) << log;
    EXPECT_NE(log.find("no stage template for id 3"), std::string::npos) << log;
    EXPECT_NE(log.find("005_broken.json"), std::string::npos) << log;
    // The folder setting is static and would outlive this test, pointing at a directory that is
    // about to be removed.
    PrefabManager::SetStageFolder({});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vemra
