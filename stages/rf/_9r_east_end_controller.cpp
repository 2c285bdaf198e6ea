/*
 * Picks the figures on show from the saved status when the room starts, then handles the cure and
 * the rescue as two separate clicks. The cure goes into the status at once and Cure lets the
 * figures catch up.
 */
#include "stages/rf/_9r_east_end_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_9r_east_end_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_9r_east_end_controller, goTanaka_roam, goTanaka_fine, goPurifying, goBlackoutSheet, goSolarPanel);
    VEMRA_METHODS(_9r_east_end_controller, OnClickGirl_Tanaka, OnClickGirl_Recover);
}

void _9r_east_end_controller::_Start() {
    const UserStatus& s = Status();
    // She has to have crawled as far as the roof, and be neither rescued nor the pod's rider.
    if (s.tanaka_crawl_pos == Config::TANAKA_CRAWL_ROOF && !s.girl_rescued[Girl::TANAKA] &&
        s.pod_ride_girl != Girl::TANAKA)
        Show(s.tanaka_purified_body ? goTanaka_fine : goTanaka_roam);
    if (s.blackout_on_solarpanel == Config::BLACKOUT_PANEL_NEW) {
        Show(goBlackoutSheet);
        Trigger(goBlackoutSheet, "init");
        Hide(goSolarPanel);
    }
}

// Leaving mid-cure drops the rest of it: she is cured in the record already and
// shows cured on the next visit.
void _9r_east_end_controller::OnDisable() { Tweens::KillAll(); }

void _9r_east_end_controller::OnClickGirl_Tanaka() {
    if (!UseSelected(Item::RENATURATION)) {
        ShowNotice("notice_not_human");
        return;
    }
    Status().tanaka_purified_body = true;
    Show(goPurifying);
    // The sick figure stays visible for CURE_TIME, so without this it could be clicked again and
    // start a second Cure.
    EnableCollider(goTanaka_roam, false);
    PlaySound(SOUND_PURIFY);
    StartRoutine(*this, Cure());
}

Routine _9r_east_end_controller::Cure() {
    co_await Wait(CURE_TIME);
    Hide(goTanaka_roam);
    Show(goTanaka_fine);
    co_await Wait(COME_ROUND_TIME);
    PlaySound(SOUND_COME_ROUND);
    // Comes 4 seconds after the click: 2 of CURE_TIME and 2 of COME_ROUND_TIME.
    Trigger(goTanaka_fine, "on");
}

void _9r_east_end_controller::OnClickGirl_Recover() {
    AskRescue<_9r_east_end_controller>(*this, Girl::TANAKA, -1,
                                       [](_9r_east_end_controller& room) { Hide(room.goTanaka_fine); });
}

}  // namespace vemra
