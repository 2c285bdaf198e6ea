/*
 * Powers the red pod as soon as it starts, through the same static rule the normal pods use but
 * with the power fixed on, and keeps the crash hum going until the component is disabled. A tap on
 * the button only gives a sound and an animation; no marker is read or written.
 */
#include "stages/framework/telepod_red_controller.h"

#include "engine/animator.h"
#include "engine/components.h"
#include "sound/audio_loop.h"
#include "sound/audio_manager.h"
#include "stages/framework/telepod_controller.h"

namespace vemra {

VEMRA_REGISTER(TelepodRedController) {
    VEMRA_FIELDS(TelepodRedController, goButton, spButtonSymbol, goStep, animGate);
    VEMRA_METHODS(TelepodRedController, OnClickButton, OnClickGate);
}

namespace {

AudioLoop* Hum() {
    AudioManager* audio = AudioManager::Instance();
    return audio ? audio->GetAudioLoop_podcrash() : nullptr;
}

}  // namespace

void TelepodRedController::Start() {
    TelepodController::SupplyPower(goButton.get(), goStep.get(), true, true);
    if (AudioLoop* hum = Hum()) hum->PlayFade(HUM_FADE, 0, 1);
}

void TelepodRedController::OnDisable() {
    if (AudioLoop* hum = Hum()) hum->FadeOutLoop(HUM_FADE);
}

void TelepodRedController::OnClickButton() {
    PlayEffect(SOUND_BUTTON);
    if (goButton)
        if (auto* anim = goButton->GetComponent<Animator>()) anim->SetTrigger("on");
}

void TelepodRedController::OnClickGate() {
    if (goStep) {
        // The collider goes off before the step animates, so a second tap cannot trigger the gate
        // again. Nothing in this class turns it back on.
        if (auto* col = goStep->GetComponent<Collider2D>()) col->SetEnabled(false);
        if (auto* anim = goStep->GetComponent<Animator>()) anim->SetTrigger("step");
    }
    if (animGate) animGate->SetTrigger("on_red");
}

}  // namespace vemra
