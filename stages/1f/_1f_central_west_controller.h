#pragma once
// West of the central hall: three dolls on chairs, one of them Kanamori, and the
// backyard door barred by a bar that the hand pushes away. At the shaft's first
// low level the sunk 3F stairs end here.
#include <vector>

#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class Animator;

class _1f_central_west_controller : public StageObject {
    VEMRA_COMPONENT(_1f_central_west_controller)
public:
    Handle<GameObject> goLockBar;          // with a sprite and a collider
    Handle<Animator> animDoor;             // the backyard door
    std::vector<Handle<GameObject>> goK16; // the dolls 0 to 2, each with an animator and particles below
    Handle<GameObject> goArrowUp;
    Handle<GameObject> goStairsBlockOverlay;

    static constexpr int SOUND_LOCK_BAR = 110;
    static constexpr int SOUND_INHALANT = 111;
    static constexpr float BAR_MOVE_TIME = 1.0f;
    static constexpr float BAR_FADE_DELAY = 0.5f;
    static constexpr float BAR_FADE_TIME = 0.5f;
    // Where the pushed bar slides to, off the door to the lower left.
    static constexpr Vec2 BAR_PUSHED_TO{-98.5f, -36.0f};

    void OnClickLockBar();
    void OnClickDoor(int nStage);
    void OnClickGirl(int nDollIndex);

protected:
    void _Start() override;
    void _Destroy() override;

private:
    Routine PushBarAway();
};

}  // namespace vemra
