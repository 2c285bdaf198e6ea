#pragma once
// 6F central: the shaft's compartment on this floor. A ladder up to 7F is cranked
// up by its handle once the lock pin is out (an Agatsuma key turns it); the red
// battery rests on a stretch of rail that leads east, or down the west to the 5F
// power room while the shaft is low.
#include <vector>

#include "core/stage_object.h"

namespace vemra {

class Animator;

class _6f_central_controller : public StageObject {
    VEMRA_COMPONENT(_6f_central_controller)
public:
    Handle<GameObject> scArrow;  // the Up arrow, shown with the ladder up
    Handle<GameObject> goLadder;
    Handle<Animator> goLockPin;
    Handle<GameObject> gohandle;
    std::vector<Handle<GameObject>> goNextRails;  // [0] shaft low, [1] shaft normal
    Handle<GameObject> goRedBattery;

    static constexpr float LADDER_POS_UP = 79.0f;
    static constexpr float LADDER_POS_DOWN = -26.0f;
    static constexpr float BATTERY_WEST_X = -220.0f;
    static constexpr float BATTERY_EAST_X = 140.0f;
    static constexpr float ROLL_TIME = 1.0f;
    static constexpr float JIGGLE_TIME = 0.1f;
    static constexpr float CRANK_TIME = 1.0f;
    static constexpr float HANDLE_JIGGLE_DEG = 15.0f;
    static constexpr int SOUND_ROLL = 67;
    static constexpr int SOUND_SEATED = 69;
    static constexpr int SOUND_LADDER_UP = 72;
    static constexpr int SOUND_JAMMED = 73;
    static constexpr int SOUND_KEY = 87;

    void OnClickBattery();
    void OnClickKeyHole();
    void OnClickLadderHandle();

protected:
    void _Start() override;
    void _Destroy() override;

private:
    // The ladder and the handle give a little and spring back.
    void Jiggle(float ladder_y, float ladder_rest, float handle_deg);
};

}  // namespace vemra
