/*
 * Enlarges the camera's orthographic size once, in Awake, when the screen is narrower than the
 * design.
 */
#include "ui/camera_controller.h"

#include <algorithm>

#include "engine/components.h"

namespace vemra {

VEMRA_REGISTER(CameraController) {}

float CameraController::ViewFactor(int w, int h) {
    if (w <= 0 || h <= 0) return 1;
    // Wider screens are capped to factor 1; 1080 x 2400 has ratio 0.45, giving 0.5625 / 0.45 =
    // 1.25.
    float r = std::min(static_cast<float>(w) / static_cast<float>(h), DESIGN_ASPECT);
    return DESIGN_ASPECT / r;
}

void CameraController::Awake() {
    Camera* cam = Camera::main();
    if (!cam) cam = GetComponent<Camera>();
    if (cam) cam->orthographicSize *= ViewFactor(Screen::width(), Screen::height());
}

}  // namespace vemra
