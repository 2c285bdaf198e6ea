#pragma once
// 7F west corner (stage 63): the 7F telepod, paired with the 4F one (32), and the
// cable connector that joins it to the servers. Plugging or unplugging the cable
// switches the pod's power at once; the pod carries power only while a server runs.
#include <vector>

#include "core/stage_object.h"

namespace vemra {

class Animator;
class TelepodController;

class _7f_west_corner_controller : public StageObject {
    VEMRA_COMPONENT(_7f_west_corner_controller)
public:
    Handle<TelepodController> scTelepod;
    std::vector<Handle<GameObject>> goConnector;  // [0] unplugged, [1] plugged
    Handle<Animator> animAura;                    // the arrival glow

    static constexpr int PAIRED_POD_STAGE = 32;
    static constexpr int SOUND_PLUG = 42;
    static constexpr int SOUND_POWERED = 93;

    void OnClickConnector();

protected:
    void _Start() override;
};

}  // namespace vemra
