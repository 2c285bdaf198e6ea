#pragma once
// Relay on the press head's stamping clip: the screw bar turns, the room shudders
// as the head lands, and what lay on the base comes out as a key.
#include <string>

#include "engine/registry.h"

namespace vemra {

class Animator;
class BatteryIndicatorController;
class GameObject;

class PressMachineEvent : public Component {
    VEMRA_COMPONENT(PressMachineEvent)
public:
    Handle<GameObject> goItem_IronKey;
    Handle<GameObject> goItem_GoldKey;
    Handle<GameObject> goAmalgam;
    Handle<GameObject> goGold;
    Handle<Animator> animRasenBar;
    Handle<BatteryIndicatorController> scBatteryIndicator;
    Handle<GameObject> trBase;

    static constexpr int SOUND_RASEN_BAR = 32;
    static constexpr float TILT_DEPTH = -1.0f;
    static constexpr float TILT_TIME = 0.2f;
    static constexpr int TILT_FLASHES = 2;

    void PressOver();
    void PlaySound(int nSound);
    void PlayRasenBar(std::string id);
    void TiltBase();
};

}  // namespace vemra
