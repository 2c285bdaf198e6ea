/*
 * Runs a telepod's button, step and gate. Start works out from the user status whether the pod has
 * power, switches button and step to match, then draws the saved marker. Button clicks advance
 * that marker in the status itself, so it outlives the room.
 */
#include "stages/framework/telepod_controller.h"

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/animator.h"
#include "engine/components.h"
#include "sound/audio_manager.h"

namespace vemra {

VEMRA_REGISTER(TelepodController) {
    VEMRA_FIELDS(TelepodController, goButton, spButtonSymbol, goStep, animGate, nFloor);
    VEMRA_METHODS(TelepodController, OnClickButton, OnClickGate);
}

namespace {

void TriggerOn(GameObject* o, const char* trigger) {
    if (!o) return;
    if (auto* anim = o->GetComponent<Animator>()) anim->SetTrigger(trigger);
}

void EnableStep(GameObject* step, bool on) {
    if (!step) return;
    if (auto* col = step->GetComponent<Collider2D>()) col->SetEnabled(on);
}

}  // namespace

// The server connection is needed in both cases; beyond it, either a filled tub at 7F or a low
// shaft with the servers interconnected is enough.
bool TelepodController::is_available(const UserStatus& s) {
    return s.telepod_server_connect &&
           ((s.blood_tub_location == Config::BLOOD_TUB_LOCATION_7F && s.blood_tub_type != Config::BLOOD_TUB_TYPE_EMPTY) ||
            (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW && s.server_inter_connect));
}

bool TelepodController::is_available() const { return is_available(UserProfile::Status()); }

// A template starts every collider on, so an unpowered pod is switched off here
// rather than left as drawn.
void TelepodController::Start() {
    // is_start picks the "_init" triggers in place of "on" and "off".
    SupplyPower(is_available(), true);
    SetMarker(false);
}

void TelepodController::SupplyPower(bool fOn, bool is_start) { SupplyPower(goButton.get(), goStep.get(), fOn, is_start); }

void TelepodController::SupplyPower(GameObject* button, GameObject* step, bool fOn, bool is_start) {
    if (button) button->SetActive(fOn);
    EnableStep(step, fOn);
    TriggerOn(step, fOn ? (is_start ? "on_init" : "on") : (is_start ? "off_init" : "off"));
}

// On 4F the marker runs 0, 1, 2, 3 and back to 0. Otherwise it wraps from 6 to 3, so from 0 it
// passes 1 and 2 once and then stays within 3 to 6.
int TelepodController::NextMarker(int marker, bool floor_4f) {
    ++marker;
    if (floor_4f) return marker >= 4 ? 0 : marker;
    return marker >= 7 ? 3 : marker;
}

void TelepodController::SetMarker(bool fNext) {
    UserStatus& s = UserProfile::Status();
    const bool floor_4f = nFloor == 4;
    // A reference, so advancing it writes to the status. Any nFloor other than 4 uses the 7F
    // marker.
    int& marker = floor_4f ? s.telepod_marker_4f : s.telepod_marker_7f;
    if (fNext) marker = NextMarker(marker, floor_4f);
    // The marker has already advanced by now; without a button or a symbol for it, only the
    // picture stays as it was.
    if (!goButton || marker < 0 || marker >= static_cast<int>(spButtonSymbol.size())) return;
    if (auto* sr = goButton->GetComponent<SpriteRenderer>()) sr->sprite = spButtonSymbol[static_cast<std::size_t>(marker)];
}

void TelepodController::OnClickButton() {
    SetMarker(true);
    PlayEffect(SOUND_BUTTON);
    TriggerOn(goButton.get(), "on");
}

void TelepodController::OnClickGate() {
    // Within this class only SupplyPower switches the step's collider on again.
    EnableStep(goStep.get(), false);
    TriggerOn(goStep.get(), "step");
    if (animGate) animGate->SetTrigger("on");
}

}  // namespace vemra
