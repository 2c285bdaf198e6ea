/*
 * Arrival does its work in _Start: it marks the status, empties the inventory, shuts off saving
 * and brings up the storm loop. A tap on goExit starts WhiteOut, which raises goFade to opaque
 * white before the stage changes. The storm loop belongs to the audio manager and not to this
 * room, so OnDisable has to fade it out.
 */
#include "stages/final/ep4_1_controller.h"

#include "core/config.h"
#include "core/game_controller.h"
#include "inventory/inventory_controller.h"
#include "sound/audio_loop.h"
#include "stages/final/final_episode.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(ep4_1_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep4_1_Controller, goFade, goExit, animAura, exit_stage_id);
    VEMRA_METHODS(ep4_1_Controller, OnClickExit);
    t.exit("exit_stage_id", "immediate");
}

namespace {
// The girls whose hearts go to the lost colour, in the order they are told.
constexpr int kLostGirls[] = {Girl::UTSUNOMIYA, Girl::LADY, Girl::AKUTSU, Girl::KANAMORI};
}  // namespace

void ep4_1_Controller::_Start() {
    UserProfile& profile = UserProfile::Instance();
    if (profile.previous_stage_id == TELEPOD_STAGE) Trigger(animAura, "arrive_red");
    UserStatus& s = Status();
    s.lost_dimension = true;
    UIController* ui = UIController::Find();
    // Girls who were not rescued are skipped. Without a UI no heart is updated, but lost_dimension
    // is still set.
    for (int girl : kLostGirls)
        if (ui && s.girl_rescued[girl]) ui->UpdateGirlLife(girl);
    if (InventoryController* inv = InventoryController::Instance()) inv->DiscardAll();
    if (AudioLoop* storm = final_episode::Storm()) storm->PlayFade(STORM_FADE_IN, 0, STORM_VOLUME);
    profile.is_disable_save = true;
    // Blocking further saves leaves an existing quick save in place, so it is deleted and its load
    // button switched off separately.
    profile.DeleteQuickSave();
    if (ui) ui->EnableQuickLoadButton(false);
}

void ep4_1_Controller::OnDisable() {
    if (AudioLoop* storm = final_episode::Storm()) storm->FadeOutLoop(STORM_FADE_OUT);
}

void ep4_1_Controller::OnClickExit() {
    EnableCollider(goExit, false);  // one tap leaves
    StartRoutine(*this, WhiteOut());
}

Routine ep4_1_Controller::WhiteOut() {
    // White goes from alpha 0 to 1 over one second, and waiting for it keeps the stage change
    // behind the full white.
    co_await Done(final_episode::Fade(goFade, {1, 1, 1, 0}, 1, EXIT_FADE, Ease::OutQuad));
    if (GameController* gc = GameController::Instance()) gc->ChangeStageImmediately(exit_stage_id);
}

}  // namespace vemra
