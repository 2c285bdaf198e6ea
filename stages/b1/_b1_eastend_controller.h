#pragma once
// Basement east end: where the stairs from the central hall come down, beside
// the minecart room. The minecart's rumble is quieter here.
#include "core/stage_object.h"

namespace vemra {

class _b1_eastend_controller : public StageObject {
    VEMRA_COMPONENT(_b1_eastend_controller)
public:
    static constexpr float LOOP_VOLUME = 0.5f;
    static constexpr float LOOP_FADE = 0.5f;

protected:
    void _Start() override;
};

}  // namespace vemra
