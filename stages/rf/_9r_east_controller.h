#pragma once
// The roof's east room, where the old blackout sheet hangs. The first time the
// player comes here after the launch, the pod comes down: the room shakes, the
// rider is lost (a K16 Kanamori lives on, no longer rescued) and a cut Yagami
// still held on her locked pedestal dies with the blow.
#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class Animator;

class _9r_east_controller : public StageObject {
    VEMRA_COMPONENT(_9r_east_controller)
public:
    Handle<GameObject> trArrow_right;
    Handle<Animator> goBlackoutSheet;

    static constexpr int SOUND_CRASH = 104;
    static constexpr float SHAKE_TIME = 1;
    static constexpr float SHAKE_STRENGTH = 2;
    static constexpr int SHAKE_VIBRATO = 20;
    static constexpr float SHAKE_RANDOMNESS = 90;
    // After the shake the floor trembles once more: a unit down and back, five
    // times each way in a second.
    static constexpr float TREMBLE_DEPTH = -1;
    static constexpr float TREMBLE_TIME = 1;
    static constexpr int TREMBLE_FLASHES = 10;

protected:
    void _Start() override;
    void _Destroy() override;

private:
    void RegisterCrash();
    Routine Crash();
};

}  // namespace vemra
