#pragma once
// The first steps into the storm: the white of the crossing clears, and only
// then the way on shows.
#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class ep4_2_Controller : public StageObject {
    VEMRA_COMPONENT(ep4_2_Controller)
public:
    Handle<GameObject> goFade;

    static constexpr float CLEAR_TIME = 2.0f;
    static constexpr float STORM_FADE_IN = 3.0f;

    void OnClickArrow(int next_stage);

protected:
    void _Start() override;

private:
    Routine ClearWhite();
};

}  // namespace vemra
