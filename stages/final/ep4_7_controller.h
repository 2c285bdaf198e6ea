#pragma once
// Inside, out of the wind: a cold torch on the wall and stairs back up into the
// storm. The match lights the torch for as long as the player stays.
#include "core/stage_object.h"

namespace vemra {

class ep4_7_Controller : public StageObject {
    VEMRA_COMPONENT(ep4_7_Controller)
public:
    Handle<GameObject> goFade;
    Handle<GameObject> goBase_Dark;
    Handle<GameObject> goBase_Light;

    static constexpr float STORM_FADE_IN = 0.5f;
    static constexpr float STORM_VOLUME = 0.2f;
    static constexpr int SOUND_FIRE = 144;

    void OnClickArrow(int next_stage);
    void OnClickTorch();
    void OnClickStairs();

protected:
    void _Start() override;
};

}  // namespace vemra
