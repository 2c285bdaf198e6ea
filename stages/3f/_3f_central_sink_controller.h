#pragma once
// The 3F compartment sunk to the bottom of the shaft, standing in the 1F centre.
// The way up from the basement arrives here, so the minecart's rumble dies away.
#include "core/stage_object.h"

namespace vemra {

class _3f_central_sink_controller : public StageObject {
    VEMRA_COMPONENT(_3f_central_sink_controller)
public:
    static constexpr float MINECART_FADE_TIME = 1.0f;

protected:
    void _Start() override;
};

}  // namespace vemra
