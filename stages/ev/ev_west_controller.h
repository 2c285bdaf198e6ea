#pragma once
// The west elevator: one tall strip holds the halls of 2F, 4F, 5F, 6F and the
// roof. A ride scrolls the strip behind the car and rewrites the hall and the
// car's level in the record on the spot, without a stage change or a step.
#include <vector>

#include "core/stage_object.h"
#include "engine/tween.h"

namespace vemra {

class Animator;
class AnimationPlayer;
class Collider2D;

class ev_west_controller : public StageObject {
    VEMRA_COMPONENT(ev_west_controller)
public:
    Handle<GameObject> goFg;     // the strip of halls
    Handle<GameObject> goCargo;  // the car; rides never move it
    std::vector<Handle<GameObject>> goCargoButtons;        // call: 0 up, 1 down, 2 left
    std::vector<Handle<GameObject>> goCargoButtons_Rapid;  // hurry: 0 up, 1 down, 2 left
    std::vector<Handle<Collider2D>> colDisableTargetColliders;
    Handle<AnimationPlayer> aniLED;
    Handle<AnimationPlayer> aniIndicator;
    Handle<GameObject> goArrow_9R;
    Handle<Animator> animLockBar;

    // The halls; also the rides' ways out.
    int STAGE_ID_2F = 15;
    int STAGE_ID_4F = 35;
    int STAGE_ID_5F = 45;
    int STAGE_ID_6F = 55;
    int STAGE_ID_9R = 85;

    Vec2 VIEW_POS_2F{0, 720};
    Vec2 VIEW_POS_4F{0, 360};
    Vec2 VIEW_POS_5F_R{0, 165};
    Vec2 VIEW_POS_5F_L{180, 165};
    Vec2 VIEW_POS_6F{0, 0};
    Vec2 VIEW_POS_9R{180, -540};

    static constexpr float EV_MOVE_SPEED = 3.0f;
    static constexpr float EV_MOVE_SPEED_HALF = 1.5f;
    static constexpr float EV_MOVE_SPEED_QUAD = 0.75f;
    static constexpr float CALL_OFFSET = 180.0f;
    static constexpr int SOUND_LOCK_BAR = 98;
    static constexpr int SOUND_CALL = 44;

    enum Button { UP = 0, DOWN = 1, LEFT = 2 };

    void OnClickLockbar();
    void OnClickUp() { Move(UP); }
    void OnClickDown() { Move(DOWN); }
    void OnClickLeft() { Move(LEFT); }
    void OnClickUpRapid() { Hurry(UP); }
    void OnClickDownRapid() { Hurry(DOWN); }
    void OnClickLeftRapid() { Hurry(LEFT); }

    // Whether a ride is under way (its strip still moving or its finish pending).
    bool moving() const { return moving_; }

    // Transient view state of the running move.
    Vec2 current_destination;
    TweenRef twDelay;

protected:
    void _Start() override;
    void _Destroy() override;
    void OnDisable() override;
    void OnEnable() override;

private:
    // The hall of a stage id: its level and view position; false for no hall.
    bool HallOf(int stage_id, int& level, Vec2& view) const;
    void SetupButtons();
    void CallCargo();
    void Move(Button button);
    void Hurry(Button button);
    void FinishMove();
    void StopCar();

    SequenceRef strip_move_;
    bool moving_ = false;
    bool calling_ = false;
    Vec2 car_place_;
    // A move or call cut short by the room being switched off, finished when it
    // is switched on again.
    bool interrupted_ = false;
    bool current_destination_set_ = false;
};

}  // namespace vemra
