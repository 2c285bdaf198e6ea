#pragma once
// Where the red telepod sets the player down, out in the storm: the run is cut
// off here. Saving stops, the inventory is gone, and four of the rescued girls
// fade from their hearts. One way on, through the opening in the white.
#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class Animator;

class ep4_1_Controller : public StageObject {
    VEMRA_COMPONENT(ep4_1_Controller)
public:
    Handle<GameObject> goFade;
    Handle<GameObject> goExit;  // the way on, with its collider
    Handle<Animator> animAura;  // the glow the red pod leaves
    int exit_stage_id = 0;      // the first walking stage

    static constexpr int TELEPOD_STAGE = 32;
    static constexpr float STORM_FADE_IN = 1.0f;
    static constexpr float STORM_VOLUME = 0.33f;
    static constexpr float STORM_FADE_OUT = 1.0f;
    static constexpr float EXIT_FADE = 1.0f;

    void OnClickExit();

protected:
    void _Start() override;
    void OnDisable() override;

private:
    Routine WhiteOut();
};

}  // namespace vemra
