#include "stages/framework/animation_event.h"

#include "engine/animator.h"
#include "engine/components.h"
#include "sound/audio_manager.h"
#include "ui/ui_controller.h"

namespace vemra {

VEMRA_REGISTER(AnimationEvent) {
    t.field("goActive", &AnimationEvent::goActive);
    t.field("goDeactive", &AnimationEvent::goDeactive);
    t.field("colToEnable", &AnimationEvent::colToEnable);
    t.method("ActiveObject", &AnimationEvent::ActiveObject);
    t.method("DeactiveObject", &AnimationEvent::DeactiveObject);
    t.method("EnableCollider", &AnimationEvent::EnableCollider);
    t.method("StartAnimation", &AnimationEvent::StartAnimation);
    t.method("UIInteruptFree", &AnimationEvent::UIInteruptFree);
    t.method("PlaySound", &AnimationEvent::PlaySound);
    t.method("PlaySoundKeepVolume", &AnimationEvent::PlaySoundKeepVolume);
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
    if (!goActive || !goActive->activeSelf()) return;
    if (auto* anim = goActive->GetComponent<Animator>()) anim->SetTrigger("on");
}

void AnimationEvent::UIInteruptFree() {
    if (UIController* ui = UIController::Find()) {
        ui->InterceptInput(false);
        ui->EnableMenuButton(true);
    }
}

void AnimationEvent::PlaySound(int nSound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(nSound);
}

void AnimationEvent::PlaySoundKeepVolume(int nSound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundKeepVolume(nSound);
}

}  // namespace vemra
