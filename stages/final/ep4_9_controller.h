#pragma once
// The last scene: the torch light over the abyss, then the torch breaks, the dark
// comes down with a rumble, the snow stops, and the credit roll of the ending
// begins.
#include <vector>

#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class ParticleSystem;

class ep4_9_Controller : public StageObject {
    VEMRA_COMPONENT(ep4_9_Controller)
public:
    Handle<GameObject> goFade;
    Handle<GameObject> goCredit;  // carries the ending's credit roll
    Handle<GameObject> goBase_Dark;
    Handle<GameObject> goBase_Light;
    Handle<GameObject> goTorch;  // the torch that breaks
    std::vector<Handle<ParticleSystem>> psSnow;

    // Seconds from the start of the scene.
    static constexpr double AT_DARK = 1.0;
    static constexpr double AT_RUMBLE = 2.0;
    static constexpr double AT_SNOW_STOPS = 4.5;
    static constexpr double AT_ABYSS_FADES = 5.5;
    static constexpr double AT_CREDIT = 6.5;
    static constexpr int SOUND_RUMBLE = 146;
    static constexpr float RUMBLE_DEPTH = -0.5f;
    static constexpr double RUMBLE_TIME = 3.2;
    static constexpr int RUMBLE_FLASHES = 60;
    static constexpr float TORCH_FADE = 1.5f;
    static constexpr float ABYSS_FADE = 0.5f;

protected:
    void _Start() override;

private:
    Routine LastScene();
};

}  // namespace vemra
