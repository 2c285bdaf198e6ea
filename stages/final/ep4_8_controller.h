#pragma once
// The end of the passage. Its torch, once lit, shows Omiyo standing where the
// dark was, and the way on opens in the light; the storm falls silent and the
// abyss is heard instead.
#include "core/stage_object.h"

namespace vemra {

class ep4_8_Controller : public StageObject {
    VEMRA_COMPONENT(ep4_8_Controller)
public:
    Handle<GameObject> goFade;
    Handle<GameObject> goBase_Dark;
    Handle<GameObject> goBase_Light;  // carries the way on
    Handle<GameObject> goOmiyo;

    static constexpr float STORM_FADE_IN = 0.5f;
    static constexpr float STORM_VOLUME = 0.1f;
    static constexpr float ABYSS_VOLUME = 1.0f;
    static constexpr int SOUND_FIRE = 144;

    void OnClickArrow(int next_stage);
    void OnClickTorch();

protected:
    void _Start() override;
};

}  // namespace vemra
