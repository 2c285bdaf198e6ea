#pragma once
// Fits the view to narrow screens: the designed width always stays visible.
#include "engine/registry.h"

namespace vemra {

class CameraController : public Component {
    VEMRA_COMPONENT(CameraController)
public:
    static constexpr float DESIGN_ASPECT = 0.5625f;  // 9:16 portrait

    // The factor for the orthographic size on a screen of w x h pixels.
    static float ViewFactor(int w, int h);

protected:
    void Awake() override;
};

}  // namespace vemra
