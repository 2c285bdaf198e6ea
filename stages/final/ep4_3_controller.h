#pragma once
// On along the ridge in the storm. The match lies here, the one light the player
// carries on.
#include "core/stage_object.h"

namespace vemra {

class ep4_3_Controller : public StageObject {
    VEMRA_COMPONENT(ep4_3_Controller)
public:
    Handle<GameObject> goFade;

    static constexpr float STORM_FADE_IN = 1.0f;

    void OnClickArrow(int next_stage);

protected:
    void _Start() override;
};

}  // namespace vemra
