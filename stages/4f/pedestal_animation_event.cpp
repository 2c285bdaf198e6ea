/*
 * Answers the pedestal clip's events: once it is down, the saved death flag picks Yagami's
 * trigger, and sounds are played by number. Without the girl object or her Animator, no trigger is
 * sent.
 */
#include "stages/4f/pedestal_animation_event.h"

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/animator.h"
#include "sound/audio_manager.h"

namespace vemra {

VEMRA_REGISTER(PedestalAnimationEvent) {
    VEMRA_FIELDS(PedestalAnimationEvent, goGirl);
    VEMRA_METHODS(PedestalAnimationEvent, OnPedestalDowned, PlaySound);
}

void PedestalAnimationEvent::OnPedestalDowned() {
    if (!goGirl) return;
    if (auto* anim = goGirl->GetComponent<Animator>())
        anim->SetTrigger(UserProfile::Status().girl_dead[Girl::YAGAMI] ? "dead" : "release");
}

void PedestalAnimationEvent::PlaySound(int nSound) { PlayEffect(nSound); }

}  // namespace vemra
