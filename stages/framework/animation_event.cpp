/*
 * Gives animation clips a set of small actions they can call by name, working on the handles set
 * on this component. Each action tests its own target and does nothing when that is unset, so a
 * relay needs only the handles its clips use.
 */
#include "stages/framework/animation_event.h"

#include "engine/animator.h"
#include "engine/components.h"
#include "sound/audio_manager.h"
#include "ui/ui_controller.h"

namespace vemra {

VEMRA_REGISTER(AnimationEvent) {
    VEMRA_FIELDS(AnimationEvent, goActive, goDeactive, colToEnable);
    // A relay is set up for the events its clips call, rarely all three.
    t.optional({"goActive", "goDeactive", "colToEnable"});
    VEMRA_METHODS(AnimationEvent, ActiveObject, DeactiveObject, EnableCollider, StartAnimation, UIInteruptFree,
                  PlaySound, PlaySoundKeepVolume);
}

void AnimationEvent::ActiveObject() {
    if (goActive) goActive->SetActive(true);
}

void AnimationEvent::DeactiveObject() {
    if (goDeactive) goDeactive->SetActive(false);
}

void AnimationEvent::EnableCollider() {
    if (colToEnable) colToEnable->SetEnabled(true);
}

void AnimationEvent::StartAnimation() {
    // ActiveObject and StartAnimation share goActive, so a clip that starts with it hidden must
    // call ActiveObject first, or the trigger is not sent.
    if (!goActive || !goActive->activeSelf()) return;
    if (auto* anim = goActive->GetComponent<Animator>()) anim->SetTrigger("on");
}

void AnimationEvent::UIInteruptFree() {
    input_lock_.Release();
    // The button is enabled whether or not HoldInput had been given a lock.
    if (UIController* ui = UIController::Find()) ui->EnableMenuButton(true);
}

void AnimationEvent::PlaySound(int nSound) {
    PlayEffect(nSound);
}

// Goes straight to the audio manager, where PlaySound goes through PlayEffect; without a manager
// the call is dropped.
void AnimationEvent::PlaySoundKeepVolume(int nSound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundKeepVolume(nSound);
}

}  // namespace vemra
