/*
 * Answers a hit with the fall at once and the smoke a second later.
 */
#include "stages/story/drug_can_controller.h"

#include "engine/animator.h"
#include "engine/tween.h"

namespace vemra {

VEMRA_REGISTER(DrugCanController) { VEMRA_FIELDS(DrugCanController, goSmoke); }

void DrugCanController::OnCollisionEnter2D(const Collision2D& collision) {
    // Contact with a collider that has no rigidbody does not count as a hit.
    if (!collision.rigidbody) return;
    if (auto* anim = gameObject().GetComponent<Animator>()) anim->SetTrigger("on");
    Handle<GameObject> smoke = goSmoke;
    Tweens::DelayedCall(
        SMOKE_DELAY,
        [smoke] {
            // Tested again here, since the smoke may be gone after the delay.
            if (smoke) smoke->SetActive(true);
        },
        &gameObject());
}

}  // namespace vemra
