/*
 * Turns trigger enter and exit into the animator's "in" flag, whichever collider caused them; with
 * no animator set, both do nothing.
 */
#include "stages/story/wave_hit_controller.h"

namespace vemra {

VEMRA_REGISTER(WaveHitController) { VEMRA_FIELDS(WaveHitController, animAgatsuma_UpeerBody); }

void WaveHitController::OnTriggerEnter2D(Collider2D& /*other*/) {
    if (animAgatsuma_UpeerBody) animAgatsuma_UpeerBody->SetBool("in", true);
}

void WaveHitController::OnTriggerExit2D(Collider2D& /*other*/) {
    if (animAgatsuma_UpeerBody) animAgatsuma_UpeerBody->SetBool("in", false);
}

}  // namespace vemra
