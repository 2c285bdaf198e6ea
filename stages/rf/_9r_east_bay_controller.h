#pragma once
// A bay on the roof's east side. Its emblem is lit by the solar panel at the east
// end, and goes dark while the new blackout cover lies over the panel.
#include "core/stage_object.h"

namespace vemra {

class _9r_east_bay_controller : public StageObject {
    VEMRA_COMPONENT(_9r_east_bay_controller)
public:
    Handle<GameObject> goEmblem_Lit;
    Handle<GameObject> trArrow_right;

protected:
    void _Start() override;
};

}  // namespace vemra
