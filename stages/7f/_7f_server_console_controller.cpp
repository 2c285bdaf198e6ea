/*
 * Runs the medicine machine from two clicks. The data slot takes the disk, records it and starts a
 * one-second routine that lights the button; the button then advances the shared progress through
 * the console indicator until the goal is reached. _Start() rebuilds the matching picture from the
 * saved status, so the work can be spread over several visits.
 */
#include "stages/7f/_7f_server_console_controller.h"

#include "core/config.h"
#include "core/game_controller.h"
#include "engine/components.h"
#include "stages/7f/console_indicator_controller.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_7f_server_console_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_7f_server_console_controller, goButton, goButtonActive, goDataDisk, colDiskSlot, goDiskAlert, goJar,
                 animHead, goAura, scIndicator);
    VEMRA_METHODS(_7f_server_console_controller, OnClickButton, OnClickDataSlot);
}

namespace {

// At or past the goal, since a doubled run adds 2 and may step over the exact value.
bool Ready(const UserStatus& s) { return s.medicine_machine_progress >= Config::CREATE_MEDICINE_STEP; }

Handle<SpriteRenderer> Renderer(const Handle<GameObject>& o) {
    GameObject* object = o.get();
    return Handle<SpriteRenderer>(object ? object->GetComponent<SpriteRenderer>() : nullptr);
}

}  // namespace

void _7f_server_console_controller::_Start() {
    const UserStatus& s = Status();
    // Without the disk the scene's own setup stands, with alert and slot left untouched.
    if (!s.install_medicine_data) return;
    Hide(goDiskAlert);
    EnableCollider(colDiskSlot, false);
    Show(goDataDisk);
    Trigger(goDataDisk, "init");
    if (!Ready(s)) {
        Trigger(animHead, "down_init");
        Show(goButtonActive);
    } else {
        ShowOneOf(goJar, 1);
    }
}

void _7f_server_console_controller::OnDisable() { Tweens::Kill(Renderer(goAura)); }

void _7f_server_console_controller::OnClickDataSlot() {
    if (!UseSelected(Item::DATA_DISK)) return;
    // Saved before the settling delay, so leaving the room early still brings back the settled
    // machine.
    Status().install_medicine_data = true;
    PlaySound(SOUND_DISK_IN);
    Show(goDataDisk);
    Trigger(goDataDisk, "on");
    EnableCollider(colDiskSlot, false);
    StartRoutine(*this, DiskSettles());
}

Routine _7f_server_console_controller::DiskSettles() {
    co_await Wait(DISK_SETTLE_TIME);
    Show(goButtonActive);
    Hide(goDiskAlert);
    PlaySound(SOUND_READY);
    Trigger(animHead, "down");
}

void _7f_server_console_controller::FlashAura() {
    Handle<SpriteRenderer> aura = Renderer(goAura);
    SpriteRenderer* r = aura.get();
    if (!r) return;
    Tweens::Kill(aura);
    r->color = Color{1, 1, 1, AURA_ALPHA};
    Tweens::Fade(aura, 0, AURA_FADE_TIME).SetEase(Ease::InQuad);
}

void _7f_server_console_controller::OnClickButton() {
    Trigger(goButton, "on");
    UserStatus& s = Status();
    if (!s.install_medicine_data || Ready(s)) {
        PlaySound(SOUND_REFUSED);
        return;
    }
    if (console_indicator_controller* indicator = scIndicator.get()) indicator->Progress();
    PlaySound(SOUND_RUN);
    FlashAura();
    // Progress() has just changed the status, so this second check tells whether this run finished
    // the medicine.
    if (Ready(s)) {
        PlaySound(SOUND_READY);
        Trigger(animHead, "up");
        ShowOneOf(goJar, 1);
        Trigger(goButtonActive, "off");
        // Only the finishing run empties the tub, and only when doubled.
        if (console_indicator_controller::IsDoubled(s)) s.blood_tub_type = Config::BLOOD_TUB_TYPE_EMPTY;
    }
    // Refused clicks return earlier and cost no step.
    if (GameController* gc = GameController::Instance()) gc->ProceedStep();
}

}  // namespace vemra
