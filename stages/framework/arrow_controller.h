#pragma once
// One group of navigation arrows. Each direction has a target stage, an arrow
// object and a way point (the arrow's tap). Whether a way is open is decided once
// when the group starts, from the arrow object as the room left it in its _Start;
// later changes go through SetActive_… only.
#include <functional>

#include "engine/registry.h"

namespace vemra {

class ArrowController : public Component {
    VEMRA_COMPONENT(ArrowController)
public:
    // 0 or less: the direction leads nowhere.
    int stage_id_by_button_left = 0;
    int stage_id_by_button_right = 0;
    int stage_id_by_button_up = 0;
    int stage_id_by_button_down = 0;

    Handle<GameObject> goArrowLeft;
    Handle<GameObject> goArrowRight;
    Handle<GameObject> goArrowUp;
    Handle<GameObject> goArrowDown;

    bool enable_button_left = false;
    bool enable_button_right = false;
    bool enable_button_up = false;
    bool enable_button_down = false;

    // Master switch for every way point and for OnClickArrow.
    bool enable_all = true;

    // When set, a tap on that way point runs this instead of changing stage.
    std::function<void()> ExtendAction_Left;
    std::function<void()> ExtendAction_Right;
    std::function<void()> ExtendAction_Up;
    std::function<void()> ExtendAction_Down;

    // A faded change to stage_id; only enable_all is checked here.
    virtual void OnClickArrow(int stage_id);

    void OnClickWayPoint_Left();
    void OnClickWayPoint_Right();
    void OnClickWayPoint_Up();
    void OnClickWayPoint_Down();

    // Refused for targets of 0 or less and while a stage change runs.
    void AccessWayPointByButton(int stage_id, const std::function<void()>& actExtend);

    // Open or close a way after the group started; no effect on a direction
    // without an arrow object.
    void SetActive_Left(bool active);
    void SetActive_Right(bool active);
    void SetActive_Up(bool active);
    void SetActive_Down(bool active);
    // SetActive_… of the direction whose arrow object this is; false when none is.
    bool SetActiveArrow(const GameObject& arrow, bool active);

protected:
    void Start() override;

private:
    friend struct ArrowControllerBinding;
    // Template and animation-event forms of SetActive_… (0 or 1).
    void SetActiveLeftFlag(int active) { SetActive_Left(active != 0); }
    void SetActiveRightFlag(int active) { SetActive_Right(active != 0); }
    void SetActiveUpFlag(int active) { SetActive_Up(active != 0); }
    void SetActiveDownFlag(int active) { SetActive_Down(active != 0); }
};

}  // namespace vemra
