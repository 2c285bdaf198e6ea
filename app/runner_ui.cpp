// Runner commands of the HUD and its windows: the buttons of the topmost window,
// the pod picker, taps by handler name, and the `windows`, `intercept` and
// `panel` parts of `dump`. Every press goes through the input system like a
// finger's, so whatever covers a button takes the tap instead.
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/runner.h"
#include "core/config.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "text/girl_info.h"
#include "ui/dialogs.h"
#include "ui/game_end_controller.h"
#include "ui/ui_controller.h"

namespace vemra {

namespace {

bool IsWindowTag(const std::string& tag) {
    for (std::string_view t : UIController::kWindowTags)
        if (tag == t) return true;
    return false;
}

// Open windows in drawing order: the topmost last.
std::vector<GameObject*> OpenWindows() {
    // The list keeps the order of Visit, and callers rely on it: back() is taken as the topmost
    // window, and reverse iteration goes from top to bottom. A window already waiting to be
    // destroyed is left out, so a closing window does not hide the one beneath.
    std::vector<GameObject*> out;
    SceneManager::activeScene().Visit([&](GameObject& o) {
        if (o.activeInHierarchy() && !o.isDestroyPending() && IsWindowTag(o.tag())) out.push_back(&o);
    });
    return out;
}

// An object without a Selectable has nothing to lock it and counts as ready.
bool Interactable(const GameObject& o) {
    auto* s = o.GetComponent<Selectable>();
    return !s || s->IsInteractable();
}

// The first object under root whose tap handler is bound to one of the methods
// (and to arg, when one is given) and could take a tap now.
GameObject* FindBound(GameObject& root, std::initializer_list<std::string_view> methods,
                      const std::string* arg) {
    // The visitor has no way to end the walk, so once `found` is set the remaining calls return at
    // once. This keeps the first match in visiting order; the order of names in `methods` plays no
    // part.
    GameObject* found = nullptr;
    root.Visit([&](GameObject& o) {
        if (found || !o.activeInHierarchy() || o.isDestroyPending()) return;
        // An object may carry several tap handlers. One and the same handler must be enabled and
        // match both the method and the argument.
        for (auto* h : o.GetComponents<TapHandler>()) {
            if (!h->isActiveAndEnabled()) continue;
            if (std::find(methods.begin(), methods.end(), h->method) == methods.end()) continue;
            if (arg && h->arg != *arg) continue;
            if (!Interactable(o)) continue;
            found = &o;
            return;
        }
    });
    return found;
}

// A frame has run by the time this returns, and the press may have led to the target's
// destruction. Callers must not use the target or its window afterwards without a handle.
void Press(Runner& r, GameObject& target) {
    Vec2 p;
    Input::ScreenPointOf(target, p);
    r.engine().input().PointerDown(p);
    r.engine().input().PointerUp(p);
    r.AdvanceFrames(1);
}

// Only the topmost window is searched, so a matching button in a window beneath it gives an error
// and not a press. `command` serves the messages alone.
int PressWindowButton(Runner& r, const Runner::Args& a, const std::string& command,
                      std::initializer_list<std::string_view> methods) {
    if (!a.empty()) return r.Fail(kRunScriptError, command + " takes no argument");
    auto windows = OpenWindows();
    if (windows.empty()) return r.Fail(kRunScriptError, command + ": no window is open");
    GameObject* top = windows.back();
    GameObject* button = FindBound(*top, methods, nullptr);
    if (!button)
        return r.Fail(kRunScriptError, command + ": the window '" + top->name() + "' (" + top->tag() +
                                           ") has no such button");
    Press(r, *button);
    return kRunOk;
}

int CmdYes(Runner& r, const Runner::Args& a) { return PressWindowButton(r, a, "yes", {"OnClickYes"}); }
int CmdNo(Runner& r, const Runner::Args& a) { return PressWindowButton(r, a, "no", {"OnClickNo"}); }
int CmdOk(Runner& r, const Runner::Args& a) { return PressWindowButton(r, a, "ok", {"OnClickOK"}); }
int CmdClose(Runner& r, const Runner::Args& a) {
    // Windows name their closing method differently, so any of these four will do.
    return PressWindowButton(r, a, "close", {"OnClickClose", "OnButtonClose", "OnCloseWindow", "OnClickCancel"});
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, and char may be signed, hence the
    // cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A girl id from "3", a displayed name ("N.AGATSUMA") or a surname ("agatsuma").
int ParseGirl(const std::string& word) {
    // A single digit is always taken as an id: one that is too large gives -1 without trying the
    // names.
    if (word.size() == 1 && std::isdigit(static_cast<unsigned char>(word[0]))) {
        int id = word[0] - '0';
        return id < Girl::MAX_GIRL_COUNT ? id : -1;
    }
    const std::string want = Lower(word);
    const auto& names = GirlInfo::Instance().girl_name;
    for (int g = 0; g < Girl::MAX_GIRL_COUNT; ++g) {
        std::string name = Lower(names[g]);
        // Takes what follows the first dot: for "x.yz" the dot is at 1, so the surname starts at 2
        // and is "yz". A name without a dot is used whole.
        std::string surname = name.substr(name.find('.') == std::string::npos ? 0 : name.find('.') + 1);
        // If two names share a surname, the lower id wins; the full name tells them apart.
        if (want == name || want == surname) return g;
    }
    return -1;
}

int CmdPick(Runner& r, const Runner::Args& a) {
    if (a.size() != 1) return r.Fail(kRunScriptError, "pick needs a girl (id or name)");
    int girl = ParseGirl(a[0]);
    if (girl < 0) return r.Fail(kRunScriptError, "pick: no girl '" + a[0] + "'");
    auto windows = OpenWindows();
    GameObject* picker = nullptr;
    // Searches from the top down for a window with a PodConfirmEvent, so the picker is found even
    // when it is not the topmost.
    for (auto it = windows.rbegin(); it != windows.rend() && !picker; ++it)
        if ((*it)->GetComponent<PodConfirmEvent>()) picker = *it;
    if (!picker) return r.Fail(kRunScriptError, "pick: the pod picker is not open");
    // Handler arguments are compared as text, so the id is turned back into a string.
    const std::string arg = std::to_string(girl);
    GameObject* button = FindBound(*picker, {"OnClickChar"}, &arg);
    if (!button) return r.Fail(kRunScriptError, "pick: the picker shows no button for girl " + arg);
    // The handle must be taken before the press, because the raw pointer may dangle once frames
    // run. The wait ends when the window is gone or marked for destruction, and after 60 frames at
    // the latest; running out of frames is not reported as an error.
    Handle<GameObject> window(picker);
    Press(r, *button);
    // The choice is delivered a moment later; wait for it, so the next line sees it.
    for (int i = 0; i < 60 && window.get() && !window->isDestroyPending(); ++i) r.AdvanceFrames(1);
    // The loop can stop while the window is only marked for destruction, so one more frame runs
    // before the next script line.
    r.AdvanceFrames(1);
    return kRunOk;
}

// Without a second word any argument matches. An explicit "" is different: it asks for a handler
// whose argument is empty.
int CmdTapHandler(Runner& r, const Runner::Args& a) {
    if (a.empty() || a.size() > 2) return r.Fail(kRunScriptError, "tap-handler needs a method name and maybe an argument");
    const std::string& name = a[0];
    const std::string* arg = a.size() == 2 ? &a[1] : nullptr;
    std::vector<GameObject*> roots;
    auto windows = OpenWindows();
    // Reversed so that the search follows what lies on top: windows from the topmost down, then
    // the HUD, then the stage. Only the first match is pressed.
    roots.insert(roots.end(), windows.rbegin(), windows.rend());
    Scene& scene = SceneManager::activeScene();
    if (GameObject* hud = scene.FindWithTag("ui")) roots.push_back(hud);
    if (GameObject* stage = scene.FindWithTag("stage")) roots.push_back(stage);
    for (GameObject* root : roots)
        if (GameObject* o = FindBound(*root, {name}, arg)) {
            Press(r, *o);
            return kRunOk;
        }
    return r.Fail(kRunScriptError, "tap-handler: nothing active is bound to " + name +
                                       (arg ? "(" + *arg + ")" : std::string()));
}

// Lists tags in drawing order, so the last entry is the topmost window.
Json DumpWindows(Runner&) {
    Json out = Json::array();
    for (GameObject* w : OpenWindows()) out.push_back(w->tag());
    return out;
}

// The ending panel while it is up: the title and seal it shows (game over has no
// seal) and whether it takes the final tap yet.
Json DumpPanel(Runner&) {
    // Any missing link, from the controller to an inactive panel, ends in null for the whole
    // section.
    UIController* ui = UIController::Find();
    GameObject* panel = ui ? ui->goGameOver.get() : nullptr;
    auto* end = panel && panel->activeInHierarchy() ? panel->GetComponent<GameEndController>() : nullptr;
    if (!end) return nullptr;
    // An image with zero alpha counts as not shown, even if a sprite is set.
    auto shown = [](const Image* img) -> Json {
        if (!img || !img->sprite || img->color.a == 0) return nullptr;
        return img->sprite->name;
    };
    GameObject* title = end->goTitle.get();
    const GameEndEvent* ev = title ? title->GetComponent<GameEndEvent>() : nullptr;
    const Image* screen = ev ? ev->imgScreen.get() : nullptr;
    Json out = Json::object();
    out["title"] = shown(title ? title->GetComponent<Image>() : nullptr);
    out["seal"] = shown(end->imgType.get());
    // False also when there is no title object, event or screen image to take the tap.
    out["tappable"] = screen && screen->raycastTarget;
    return out;
}

Json DumpIntercept(Runner&) {
    UIController* ui = UIController::Find();
    // Without a UI controller the answer is false, not null.
    return ui && ui->IsMainIntercept();
}

// Runs at static initialization; Dump later calls the three section functions by key.
[[maybe_unused]] const bool kRegistered = [] {
    Runner::AddCommand("yes", CmdYes, "yes   (press Yes on the topmost window)");
    Runner::AddCommand("no", CmdNo, "no   (press No on the topmost window)");
    Runner::AddCommand("ok", CmdOk, "ok   (press OK on the topmost window)");
    Runner::AddCommand("close", CmdClose, "close   (press the topmost window's close or cancel button)");
    Runner::AddCommand("pick", CmdPick, "pick GIRL   (id 0-7 or name; waits for the selection)");
    Runner::AddCommand("tap-handler", CmdTapHandler, "tap-handler NAME [ARG]");
    Runner::AddDumpSection("intercept", DumpIntercept);
    Runner::AddDumpSection("panel", DumpPanel);
    Runner::AddDumpSection("windows", DumpWindows);
    return true;
}();

}  // namespace

}  // namespace vemra
