#pragma once
// Yagami lies on a pedestal under a laser blade. The lever powers the blade, and
// its power opens the Mirai door to the west hall; if she still lies there, the
// blade cuts her face. One of Agatsuma's keys in the pedestal's keyhole lowers
// her out of its reach. The machine runs down once the cable burns through.
#include <vector>

#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class Animator;
class Collider2D;

class _4f_laser_blade_controller : public StageObject {
    VEMRA_COMPONENT(_4f_laser_blade_controller)
public:
    Handle<GameObject> goBlade;
    Handle<GameObject> goLever;
    std::vector<Handle<GameObject>> goChain;  // two chains
    std::vector<Handle<GameObject>> goGear;   // two gears
    Handle<GameObject> goBlood;
    Handle<Animator> animBladeTrail;
    Handle<GameObject> goKao;  // her face
    Handle<GameObject> goKao_skin;
    Handle<Animator> animPowerCable;
    Handle<GameObject> goPedestal;
    Handle<GameObject> goGirl;
    Handle<Animator> animFaceInflame;
    Handle<Collider2D> coKeyHole;
    Handle<GameObject> goKaoFall;
    Handle<GameObject> goMiraiDoor;
    Handle<GameObject> goArrow_Door;
    Handle<GameObject> goFade;

    static constexpr float CABLE_DELAY = 2.0f;    // from the pull to the cable burning through
    static constexpr float RUN_DOWN_DELAY = 0.5f;  // from the cable to the gears slowing
    static constexpr float RUN_DOWN_TIME = 3.0f;
    static constexpr int SOUND_STOPPED = 18;
    static constexpr float BLADE_FADE = 1.0f;

    void OnCliclLever();
    void OnClickKeyHole();
    void OnClickGirl();

protected:
    void _Start() override;
    void _Destroy() override;

private:
    Routine SlowDown();
    void SetMachineSpeed(float speed);
};

}  // namespace vemra
