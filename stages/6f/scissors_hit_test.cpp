/*
 * Turns the first touch, trigger or solid, into a sound and an animation on the parent, then
 * switches its own collider off.
 */
#include "stages/6f/scissors_hit_test.h"

#include "engine/animator.h"
#include "engine/components.h"
#include "engine/object.h"
#include "sound/audio_manager.h"

namespace vemra {

VEMRA_REGISTER(ScissorsHitTest) {}

void ScissorsHitTest::OnTriggerEnter2D(Collider2D& /*other*/) { Hit(); }

void ScissorsHitTest::OnCollisionEnter2D(const Collision2D& /*collision*/) { Hit(); }

void ScissorsHitTest::Hit() {
    auto* collider = gameObject().GetComponent<Collider2D>();
    // A disabled collider marks the sensor as spent, so a second contact reported for the same hit
    // does nothing.
    if (collider && !collider->enabled()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SOUND_HIT);
    if (GameObject* parent = gameObject().parent())
        if (auto* anim = parent->GetComponent<Animator>()) anim->SetTrigger("on");
    if (collider) collider->SetEnabled(false);
}

}  // namespace vemra
