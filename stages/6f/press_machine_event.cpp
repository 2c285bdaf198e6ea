/*
 * Shows on the press what the lever has already recorded: the lump goes, the key appears and the
 * lamp is lit again after the charge was reduced. Nothing here writes the record.
 */
#include "stages/6f/press_machine_event.h"

#include "engine/animator.h"
#include "engine/rumble.h"
#include "inventory/battery_indicator_controller.h"
#include "sound/audio_manager.h"

namespace vemra {

VEMRA_REGISTER(PressMachineEvent) {
    VEMRA_FIELDS(PressMachineEvent, goItem_IronKey, goItem_GoldKey, goAmalgam, goGold, animRasenBar,
                 scBatteryIndicator, trBase);
    VEMRA_METHODS(PressMachineEvent, PressOver, PlaySound, PlayRasenBar, TiltBase);
}

namespace {

// Swaps what lay on the base for the key pressed from it.
void Stamp(const Handle<GameObject>& from, const Handle<GameObject>& to) {
    GameObject* lump = from.get();
    // An inactive lump means that metal was not laid, so of the two calls in PressOver only the
    // matching one yields a key.
    if (!lump || !lump->activeSelf()) return;
    lump->SetActive(false);
    if (GameObject* key = to.get()) key->SetActive(true);
}

}  // namespace

void PressMachineEvent::PressOver() {
    Stamp(goAmalgam, goItem_IronKey);
    Stamp(goGold, goItem_GoldKey);
    if (BatteryIndicatorController* lamp = scBatteryIndicator.get()) lamp->Lit();
}

void PressMachineEvent::PlaySound(int nSound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(nSound);
}

void PressMachineEvent::PlayRasenBar(std::string id) {
    PlaySound(SOUND_RASEN_BAR);
    // The id is used as an animator trigger, so it must match one on the bar.
    if (Animator* bar = animRasenBar.get()) bar->SetTrigger(id);
}

void PressMachineEvent::TiltBase() { StartRumble(trBase, TILT_DEPTH, TILT_TIME, TILT_FLASHES); }

}  // namespace vemra
