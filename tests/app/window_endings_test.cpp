// The endings in a real window (under Xvfb in ctest), in English and Japanese:
// the basement's credit roll half way up its tunnel, the ending panel as game
// over and as a reached ending, and the end list with endings marked. Kept in
// VEMRA_SCREENSHOT_DIR for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/play.h"
#include "app/runner.h"
#include "core/config.h"
#include "core/game_controller.h"
#include "core/user_profile.h"
#include "engine/application.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "tests/app/window_support.h"
#include "ui/ui_controller.h"

namespace vemra {
namespace {

namespace fs = std::filesystem;
using test::HaveDisplay;

// The roll as the basement places it (docs/story.md).
constexpr const char* kCreditE = R"({"name": "scene", "children": [
  {"name": "credit", "children": [
    {"name": "backdrop", "sprite": "credit/backdrop_e", "order": 20},
    {"name": "fade", "sprite": "fade", "active": false, "order": 40},
    {"name": "roll", "pos": [0, -165],
     "components": {"CreditE_Controller": {"goFade": "credit/fade"}},
     "children": [
       {"name": "title",  "pos": [0, -28],  "sprite": "credit/title",  "order": 21},
       {"name": "cast",   "pos": [0, -150], "sprite": "credit/cast",   "order": 21},
       {"name": "rooms",  "pos": [0, -260], "sprite": "credit/rooms",  "order": 21},
       {"name": "art",    "pos": [0, -305], "sprite": "credit/art",    "order": 21},
       {"name": "sound",  "pos": [0, -350], "sprite": "credit/sound",  "order": 21},
       {"name": "code",   "pos": [0, -395], "sprite": "credit/code",   "order": 21},
       {"name": "thanks", "pos": [0, -520], "sprite": "credit/thanks", "order": 21}
     ]}
  ]}
]})";

// One picture read back from its file; the name carries the language suffix, so a failed check
// tells which walk it came from.
struct Shot {
    std::string name;
    test::Picture picture;
};

// Plays one session through four states and returns their pictures in the order taken. Checks here
// are EXPECT, since a gtest ASSERT cannot return from a function with a result; where going on is
// impossible the list comes back short, and the test's size check fails.
std::vector<Shot> Walk(SystemLanguage lang, const std::string& suffix) {
    std::vector<Shot> shots;
    // Store, profile and language are set before the window opens, so the second walk does not
    // start with the endings the first one marked.
    KeyValueStore::OpenInMemory();
    UserProfile::ResetInstance();
    Application::OverrideSystemLanguage(lang);
    PlaySession session(test::PhoneWindow());
    std::string error;
    EXPECT_TRUE(session.Open(error)) << error;
    if (session.closed()) return shots;
    std::ostringstream out, err;
    Runner runner(session.engine(), out, err);
    // A failing line is recorded but does not stop the walk. The stream is never emptied, so the
    // message may also hold errors of earlier lines.
    auto run = [&](const std::string& line) {
        EXPECT_EQ(runner.RunLine(line, "endings"), kRunOk) << line << "\n" << err.str();
    };
    // The old file is removed first, so a render that writes nothing cannot pass on a picture from
    // an earlier run.
    auto shot = [&](const std::string& name) {
        const fs::path png = test::ShotDir() / (name + suffix + ".png");
        fs::remove(png);
        const std::string file = png.string();
        EXPECT_TRUE(session.Render(&file)) << name;
        shots.push_back({name + suffix, test::LoadPicture(png)});
    };
    for (const char* line : {"wait 4", "new", "wait 0.4", "close", "step 3", "goto 2", "wait 0.4"}) run(line);

    // Looked up only after the room is entered, because the roll is hung under this stage.
    GameObject* stage = GameController::FindStageObject();
    EXPECT_TRUE(stage);
    if (!stage) return shots;
    // The roll's time counts from here: the first picture comes at 15 seconds, the second at 15 +
    // 14 = 29.
    Instantiate(*Templates::FromJson(Json::parse(kCreditE), "credit_e"), stage);
    run("wait 15");  // the cast leaving at the top, the team below it
    shot("credit_roll_e");
    run("wait 14");  // the roll's end: not all came out, so the panel reads game over
    shot("ending_over");

    UIController* ui = UIController::Find();
    EXPECT_TRUE(ui);
    if (!ui) return shots;
    // The roll's end left the panel up; it is put away so that the next call shows it anew for a
    // reached ending.
    ui->goGameOver->SetActive(false);
    ui->ShowGameOver(Config::END_TYPE_D);
    run("wait 2");
    shot("ending_type_d");

    // Written to the profile before the list is opened, so that it has marks to draw.
    for (int k : {Config::END_TYPE_A, Config::END_TYPE_C}) UserProfile::Instance().SetEndingAchievement(k, true);
    ui->goGameOver->SetActive(false);
    // The end list is reached through the menu, so the menu needs its wait before the second tap.
    for (const char* line : {"goto 1", "wait 0.4", "tap-handler OnButtonMenu", "wait 0.5", "tap-handler OnClickEndList",
                             "wait 0.8"})
        run(line);
    shot("end_list_marked");
    Application::ClearSystemLanguageOverride();
    return shots;
}

TEST(WindowEndingsTest, CreditRollPanelAndEndListAreDrawnInBothLanguages) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    std::vector<Shot> en = Walk(SystemLanguage::English, "");
    std::vector<Shot> ja = Walk(SystemLanguage::Japanese, "_ja");
    // Equal sizes matter beyond the count: the last loop indexes both lists with one index.
    ASSERT_EQ(en.size(), 4u);
    ASSERT_EQ(ja.size(), en.size());
    for (const auto* set : {&en, &ja})
        for (const Shot& s : *set) {
            ASSERT_EQ(s.picture.w, 360) << s.name;
            // The set keeps each colour once, so a blank or single-fill window gives a handful and
            // fails.
            std::set<uint32_t> colours(s.picture.pixels.begin(), s.picture.pixels.end());
            EXPECT_GT(colours.size(), 100u) << s.name;
        }
    // The same state in two languages differs in its words only, hence the low bar: of 360 x 640 =
    // 230400 pixels, 0.003 is about 691. Different states must differ ten times as much, about
    // 6912. Starting at i + 1 compares each English pair once, six for four pictures.
    for (std::size_t i = 0; i < en.size(); ++i) {
        EXPECT_GT(test::Differ(en[i].picture.pixels, ja[i].picture.pixels), 0.003) << en[i].name << ": its words";
        for (std::size_t j = i + 1; j < en.size(); ++j)
            EXPECT_GT(test::Differ(en[i].picture.pixels, en[j].picture.pixels), 0.03) << en[i].name << " vs " << en[j].name;
    }
}

}  // namespace
}  // namespace vemra
