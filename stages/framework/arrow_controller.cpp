/*
 * Turns taps on up to four arrows into stage changes or into actions the room has set. Start works
 * out one open flag per direction, the SetActive_ methods change flag and arrow together, and the
 * way point handlers test that flag and enable_all. A tap that passes goes to
 * AccessWayPointByButton, which makes the last checks and either runs the room's action or asks
 * the game controller for the change. OnClickArrow is a separate entry that takes its stage id
 * from the caller and skips the direction flags and the actions.
 */
#include "stages/framework/arrow_controller.h"

#include "core/game_controller.h"

namespace vemra {

// A friend of the controller, because the int setters bound below are private.
struct ArrowControllerBinding {
    static void Describe(TypeBuilder<ArrowController>& t) {
        VEMRA_FIELDS(ArrowController, stage_id_by_button_left, stage_id_by_button_right, stage_id_by_button_up,
                     stage_id_by_button_down, goArrowLeft, goArrowRight, goArrowUp, goArrowDown, enable_all);
        // A direction without an arrow object is a way the room never has.
        t.optional({"goArrowLeft", "goArrowRight", "goArrowUp", "goArrowDown"});
        // A group's arrows are its children named for their directions.
        t.fallback("goArrowLeft", "left").fallback("goArrowRight", "right");
        t.fallback("goArrowUp", "up").fallback("goArrowDown", "down");
        VEMRA_METHODS(ArrowController, OnClickArrow, OnClickWayPoint_Left, OnClickWayPoint_Right, OnClickWayPoint_Up,
                      OnClickWayPoint_Down);
        // Registered under the name of the public bool setter, but bound to the int form: a call
        // with 1 reaches SetActive_Left(true), and one with 0 closes the way.
        t.method("SetActive_Left", &ArrowController::SetActiveLeftFlag);
        t.method("SetActive_Right", &ArrowController::SetActiveRightFlag);
        t.method("SetActive_Up", &ArrowController::SetActiveUpFlag);
        t.method("SetActive_Down", &ArrowController::SetActiveDownFlag);
        t.exit("OnClickArrow", "direction|elevator");
    }
};

VEMRA_REGISTER(ArrowController) { ArrowControllerBinding::Describe(t); }

namespace {

// Open at start only when the arrow is there, shown by itself and leads somewhere.
bool OpenAtStart(const Handle<GameObject>& arrow, int stage_id) {
    // A shown arrow with stage id 0 starts closed, and so does a hidden arrow with a valid id.
    return arrow && arrow->activeSelf() && stage_id > 0;
}

// With no arrow object the flag stays as Start left it, which is false. The target is not looked
// at here, since AccessWayPointByButton refuses an id of 0 or less at the tap.
void SetWay(const Handle<GameObject>& arrow, bool& enable, bool active) {
    if (!arrow) return;
    enable = active;
    arrow->SetActive(active);
}

}  // namespace

// Overwrites all four flags. A SetActive_ call made earlier still counts through the arrow's
// active state, provided the target is above 0. Hiding an arrow object directly after this point
// leaves its flag true.
void ArrowController::Start() {
    enable_button_left = OpenAtStart(goArrowLeft, stage_id_by_button_left);
    enable_button_right = OpenAtStart(goArrowRight, stage_id_by_button_right);
    enable_button_up = OpenAtStart(goArrowUp, stage_id_by_button_up);
    enable_button_down = OpenAtStart(goArrowDown, stage_id_by_button_down);
}

void ArrowController::OnClickArrow(int stage_id) {
    if (!enable_all) return;
    if (GameController* gc = GameController::Instance()) gc->ChangeStage(stage_id, 0);
}

// Target and action are passed on together, and the choice between them is made in
// AccessWayPointByButton.
void ArrowController::OnClickWayPoint_Left() {
    if (enable_button_left && enable_all) AccessWayPointByButton(stage_id_by_button_left, ExtendAction_Left);
}

void ArrowController::OnClickWayPoint_Right() {
    if (enable_button_right && enable_all)
        AccessWayPointByButton(stage_id_by_button_right, ExtendAction_Right);
}

void ArrowController::OnClickWayPoint_Up() {
    if (enable_button_up && enable_all) AccessWayPointByButton(stage_id_by_button_up, ExtendAction_Up);
}

void ArrowController::OnClickWayPoint_Down() {
    if (enable_button_down && enable_all) AccessWayPointByButton(stage_id_by_button_down, ExtendAction_Down);
}

void ArrowController::AccessWayPointByButton(int stage_id, const std::function<void()>& actExtend) {
    // Tested before the action, so a direction with an ExtendAction also needs a target above 0,
    // even though the action replaces the stage change.
    if (stage_id <= 0) return;
    GameController* gc = GameController::Instance();
    // Covers actions as well as stage changes. Without a game controller an action still runs, and
    // only the stage change is dropped.
    if (gc && gc->is_scene_transition()) return;
    if (actExtend) {
        actExtend();
        return;
    }
    if (gc) gc->ChangeStage(stage_id, 0);
}

void ArrowController::SetActive_Left(bool active) { SetWay(goArrowLeft, enable_button_left, active); }
void ArrowController::SetActive_Right(bool active) { SetWay(goArrowRight, enable_button_right, active); }
void ArrowController::SetActive_Up(bool active) { SetWay(goArrowUp, enable_button_up, active); }
void ArrowController::SetActive_Down(bool active) { SetWay(goArrowDown, enable_button_down, active); }

// Compares object addresses, so an unset direction cannot match. If two directions shared one
// arrow object, only the first in the order left, right, up, down would change.
bool ArrowController::SetActiveArrow(const GameObject& arrow, bool active) {
    if (goArrowLeft.get() == &arrow) SetActive_Left(active);
    else if (goArrowRight.get() == &arrow) SetActive_Right(active);
    else if (goArrowUp.get() == &arrow) SetActive_Up(active);
    else if (goArrowDown.get() == &arrow) SetActive_Down(active);
    else return false;
    return true;
}

}  // namespace vemra
