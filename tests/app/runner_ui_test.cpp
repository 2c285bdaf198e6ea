// The runner's HUD commands against the HUD template alone: window buttons, the
// pod picker, taps by handler name, and the windows, intercept and panel dumps.
#include <gtest/gtest.h>

#include <sstream>

#include "app/runner.h"
#include "core/config.h"
#include "core/user_profile.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "text/system_lang.h"
#include "ui/ui_controller.h"

namespace vemra {
namespace {

class RunnerUiTest : public ::testing::Test {
protected:
    RunnerUiTest() : runner(engine, out, err) {
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        SystemLang::ResetInstance();
        SystemLang::Instance().LoadText();
        Debug::SetEcho(false);
        Instantiate("ui/hud");
        engine.RunFrames(1);
        ui = UIController::Find();
    }
    int Run(const std::string& line) { return runner.RunLine(line, "t.vr:1"); }
    Json Windows() { return runner.Dump()["windows"]; }

    Engine engine;
    std::ostringstream out, err;
    Runner runner;
    UIController* ui = nullptr;
};

TEST_F(RunnerUiTest, ButtonsOfTheTopmostWindow) {
    std::vector<std::string> calls;
    ui->ShowConfirmDialog("first", [&] { calls.push_back("ok 1"); }, [&] { calls.push_back("no 1"); });
    ui->ShowQuitInfoDialog([&] { calls.push_back("ok 2"); }, [&] { calls.push_back("no 2"); });
    EXPECT_EQ(Windows(), Json::parse(R"(["iteminfo", "exitinfo"])"));
    EXPECT_EQ(Run("no"), kRunOk);
    EXPECT_EQ(Windows(), Json::parse(R"(["iteminfo"])"));
    EXPECT_EQ(Run("ok"), kRunScriptError) << "a confirmation has no OK button";
    EXPECT_EQ(Run("yes"), kRunOk);
    EXPECT_EQ(calls, (std::vector<std::string>{"no 2", "ok 1"}));
    EXPECT_EQ(Windows(), Json::array());
    EXPECT_EQ(Run("yes"), kRunScriptError);
    EXPECT_NE(err.str().find("no window is open"), std::string::npos);

    ui->ShowNoticeInfoDialog("note");
    EXPECT_EQ(Run("ok"), kRunOk);
    ui->ShowTutorial();
    engine.RunFrames(1);
    EXPECT_EQ(Run("close"), kRunOk);
    EXPECT_EQ(Run("wait 0.3"), kRunOk);  // the tutorial fades out first
    EXPECT_EQ(Windows(), Json::array());

    // The end list over the menu has a close button of its own: close takes the
    // end list first, then the menu.
    EXPECT_EQ(Run("tap-handler OnButtonMenu"), kRunOk);
    EXPECT_EQ(Run("wait 0.3"), kRunOk);  // the menu's items answer once it is in
    EXPECT_EQ(Run("tap-handler OnClickEndList"), kRunOk);
    EXPECT_EQ(Windows(), Json::parse(R"(["menuinfo", "endlist"])"));
    EXPECT_EQ(Run("close"), kRunOk);
    EXPECT_EQ(Windows(), Json::parse(R"(["menuinfo"])"));
    EXPECT_EQ(Run("close"), kRunOk);
    EXPECT_EQ(Run("wait 0.3"), kRunOk);
    EXPECT_EQ(Windows(), Json::array());
}

TEST_F(RunnerUiTest, PickChoosesARescuedGirlByIdOrName) {
    auto& s = UserProfile::Instance().user_status;
    s.girl_rescued[Girl::LADY] = true;
    s.girl_rescued[Girl::AKUTSU] = true;
    std::vector<int> chosen;
    auto open = [&] {
        ui->ShowPodConfirmDialog([&](int g) { chosen.push_back(g); }, nullptr);
        engine.RunFrames(1);  // its buttons show when it starts
    };
    EXPECT_EQ(Run("pick lady"), kRunScriptError) << "no picker open";
    open();
    EXPECT_EQ(Run("pick kako"), kRunScriptError) << "Kako never rides";
    EXPECT_EQ(Run("pick nobody"), kRunScriptError);
    EXPECT_EQ(Run("pick LADY"), kRunOk);
    EXPECT_EQ(chosen, std::vector<int>{Girl::LADY}) << "pick waits for the selection";
    EXPECT_EQ(Windows(), Json::array());
    open();
    EXPECT_EQ(Run("pick 2"), kRunOk);
    open();
    EXPECT_EQ(Run("pick R.AKUTSU"), kRunOk);
    EXPECT_EQ(chosen, (std::vector<int>{Girl::LADY, Girl::AKUTSU, Girl::AKUTSU}));
}

TEST_F(RunnerUiTest, TapHandlerLooksInWindowsFirstThenTheHud) {
    EXPECT_EQ(Run("tap-handler OnButtonMenu"), kRunOk);
    EXPECT_EQ(Windows(), Json::parse(R"(["menuinfo"])"));
    EXPECT_EQ(Run("tap-handler OnButtonMenu"), kRunOk);
    EXPECT_EQ(Windows(), Json::array()) << "a second press closes the menu";
    EXPECT_EQ(Run("tap-handler OnClickNowhere"), kRunScriptError);
    EXPECT_EQ(Run("tap-handler"), kRunScriptError);

    UserProfile::Instance().user_status.girl_rescued[Girl::LADY] = true;
    std::vector<int> chosen;
    // A button hidden in the window is not tapped.
    ui->ShowPodConfirmDialog([&](int g) { chosen.push_back(g); }, nullptr);
    engine.RunFrames(1);
    EXPECT_EQ(Run("tap-handler OnClickChar 5"), kRunScriptError) << "Yagami's button is hidden";
    EXPECT_EQ(Run("tap-handler OnClickChar 6"), kRunOk);
    EXPECT_EQ(Run("wait 0.2"), kRunOk);
    EXPECT_EQ(chosen, std::vector<int>{Girl::LADY});
}

TEST_F(RunnerUiTest, InterceptDump) {
    EXPECT_EQ(runner.Dump()["intercept"], false);
    ui->InterceptInput(true);
    EXPECT_EQ(runner.Dump()["intercept"], true);
    // The locked step counter is found but takes no tap: nothing opens.
    EXPECT_EQ(Run("tap-handler OnClickStep"), kRunOk);
    EXPECT_EQ(Windows(), Json::array());
}

// The ending panel in the dump: nothing until it is shown, then the title and
// seal it shows (the seal fades in with the title) and whether it takes the
// final tap yet (once it has come up).
void ExpectPanelDump(Engine& engine, Runner& runner, UIController& ui, int type, const Json& title, const Json& seal) {
    EXPECT_TRUE(runner.Dump()["panel"].is_null());
    ui.ShowGameOver(type);
    engine.RunFrames(1);
    Json panel = runner.Dump()["panel"];
    EXPECT_EQ(panel["title"], title);
    EXPECT_EQ(panel["tappable"], false);
    engine.RunFrames(600);
    panel = runner.Dump()["panel"];
    EXPECT_EQ(panel["title"], title);
    EXPECT_EQ(panel["seal"], seal);
    EXPECT_EQ(panel["tappable"], true);
}

TEST_F(RunnerUiTest, PanelDumpOfAnEnding) {
    ExpectPanelDump(engine, runner, *ui, Config::END_TYPE_C, "gameend/title_type", "gameend/type_3");
}

// Game over keeps the panel's own title and shows no seal.
TEST_F(RunnerUiTest, PanelDumpOfGameOver) {
    ExpectPanelDump(engine, runner, *ui, Config::END_TYPE_E, "gameend/title_over", nullptr);
}

}  // namespace
}  // namespace vemra
