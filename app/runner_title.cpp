// Runner commands of the title: `title`, and `new` / `continue`, which press
// Start / Continue on the title screen and run until the main scene plays.
#include <string>

#include "app/runner.h"
#include "core/config.h"
#include "core/game_controller.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "ui/title_controller.h"
#include "ui/title_manager.h"

namespace vemra {

namespace {

// Game time the title may take: the splash, the caution and its fade, the load.
constexpr long kTitleFrameLimit = 60 * 10;

// Tests pred before each frame and once more after the last, so a state reached in the final frame
// still counts. The limit applies to each wait separately: 600 frames, or 10 seconds of game time.
template <class Pred>
bool RunUntil(Runner& r, Pred pred, long limit = kTitleFrameLimit) {
    for (long i = 0; i < limit && !r.quitRequested(); ++i) {
        if (pred()) return true;
        r.AdvanceFrames(1);
    }
    return pred();
}

// The title screen shown and nothing left over it (the caution fades first).
bool TitleReady() {
    // A missing caution object counts as gone.
    TitleManager* m = TitleManager::Instance();
    if (!m || m->screen_status != TitleManager::TITLE) return false;
    GameObject* caution = m->goCaution.get();
    return !caution || !caution->activeInHierarchy();
}

// Loads the title only if it is not already there, so a title that is part way through its opening
// is waited for and not restarted.
int OpenTitle(Runner& r) {
    if (SceneManager::activeSceneIndex() != Config::TITLE_SCENE_ID || !TitleManager::Instance()) {
        SceneManager::LoadScene(Config::TITLE_SCENE_ID);
        r.AdvanceFrames(1);
    }
    if (!RunUntil(r, TitleReady)) return r.Fail(kRunScriptError, "the title screen did not show");
    return kRunOk;
}

// The scene index alone is not enough: the controller must exist, have finished its transition and
// have a stage in place, or the next script line could act too early.
bool MainScenePlays() {
    GameController* gc = GameController::Instance();
    return SceneManager::activeSceneIndex() == Config::MAIN_SCENE_ID && gc && !gc->is_scene_transition() &&
           GameController::FindStageObject();
}

// Taps a title button through the input system, as a finger would.
int PressAndPlay(Runner& r, Handle<GameObject> TitleController::*button, const char* what) {
    // `button` is a pointer to member that picks which handle of TitleController to press, so
    // Start and Continue share this code.
    if (int status = OpenTitle(r); status != kRunOk) return status;
    // Instance() needs no check here: OpenTitle succeeds only when TitleReady has just found it,
    // and no frame has run since.
    GameObject* title = TitleManager::Instance()->goTitle.get();
    TitleController* tc = title ? title->GetComponentInChildren<TitleController>(true) : nullptr;
    if (!tc) return r.Fail(kRunScriptError, "the title scene has no TitleController");
    GameObject* b = (tc->*button).get();
    if (!b || !b->activeInHierarchy()) return r.Fail(kRunScriptError, std::string("no ") + what + " button on the title");
    Vec2 p;
    Input::ScreenPointOf(*b, p);
    r.engine().input().PointerDown(p);
    r.engine().input().PointerUp(p);
    r.AdvanceFrames(1);
    if (!RunUntil(r, MainScenePlays)) {
        std::string why;
        // The log lines are added to the error because they may say why the scene did not come up.
        for (const auto& line : Debug::Lines()) why += "\n  " + line;
        return r.Fail(kRunScriptError, "the main scene showed no stage" + why);
    }
    return kRunOk;
}

// Loads the scene even if the title is already showing, so the command starts it afresh, unlike
// OpenTitle alone.
int CmdTitle(Runner& r, const Runner::Args& a) {
    if (!a.empty()) return r.Fail(kRunScriptError, "title takes no argument");
    SceneManager::LoadScene(Config::TITLE_SCENE_ID);
    r.AdvanceFrames(1);
    return OpenTitle(r);
}

int CmdNew(Runner& r, const Runner::Args& a) {
    if (!a.empty()) return r.Fail(kRunScriptError, "new takes no argument");
    return PressAndPlay(r, &TitleController::goStart, "Start");
}

int CmdContinue(Runner& r, const Runner::Args& a) {
    if (!a.empty()) return r.Fail(kRunScriptError, "continue takes no argument");
    // The text is used only in the failure message, where it suggests why the button may be
    // missing.
    return PressAndPlay(r, &TitleController::goContinue, "Continue (no stored game)");
}

// Runs at static initialization and adds these commands to the table in Runner.
[[maybe_unused]] const bool kRegistered = [] {
    Runner::AddCommand("title", CmdTitle, "title   (load the title scene and wait for the title screen)");
    Runner::AddCommand("new", CmdNew, "new   (press Start on the title, then run until the main scene plays)");
    Runner::AddCommand("continue", CmdContinue,
                       "continue   (press Continue on the title, then run until the main scene plays)");
    return true;
}();

}  // namespace

}  // namespace vemra
