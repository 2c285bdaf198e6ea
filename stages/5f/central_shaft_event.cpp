/*
 * Gives the shaft's clip two calls: one enables both cable colliders, the other plays the sound
 * number it is handed. Unset colliders and an absent audio manager are skipped.
 */
#include "stages/5f/central_shaft_event.h"

#include "engine/components.h"
#include "sound/audio_manager.h"

namespace vemra {

VEMRA_REGISTER(CentralShaftEvent) {
    VEMRA_FIELDS(CentralShaftEvent, colCableAttach, colCableDetach);
    VEMRA_METHODS(CentralShaftEvent, EnableCollider, PlaySound);
}

void CentralShaftEvent::EnableCollider() {
    if (colCableAttach) colCableAttach->SetEnabled(true);
    if (colCableDetach) colCableDetach->SetEnabled(true);
}

void CentralShaftEvent::PlaySound(int nSound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(nSound);
}

}  // namespace vemra
