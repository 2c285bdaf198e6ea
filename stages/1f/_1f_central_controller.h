#pragma once
// The central hall at the foot of the shaft. Its power cable is the shaft's
// switch: plugged in the shaft rises to its normal height, pulled out it sinks one
// level. Moving the shaft while Yagami's face is cut and the blade pedestal still
// holds her kills her.
#include <vector>

#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class ParticleSystem;

class _1f_central_controller : public StageObject {
    VEMRA_COMPONENT(_1f_central_controller)
public:
    Handle<GameObject> goUpperShaft;               // with an animator
    std::vector<Handle<GameObject>> goPowerCable;  // 0 detached, 1 attached
    Handle<GameObject> goPowerOn;
    Handle<ParticleSystem> psSandSplash;
    Handle<GameObject> trBase;  // shaken while the shaft moves

    static constexpr int SOUND_CABLE = 42;
    static constexpr int SOUND_YAGAMI = 147;
    static constexpr float YAGAMI_SOUND_DELAY = 1.5f;
    static constexpr float YAGAMI_DEATH_DELAY = 3.0f;
    static constexpr float TILT_TIME = 3.2f;
    static constexpr int TILT_FLASHES = 60;
    static constexpr float TILT_DEPTH = -1.0f;

    void OnClickPowerCable();

protected:
    void _Start() override;
    void OnDisable() override;

private:
    // Input waits while the room shakes; the arrows come back after.
    Routine TiltBase();
};

}  // namespace vemra
