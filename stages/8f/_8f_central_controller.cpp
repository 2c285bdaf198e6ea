/*
 * Joins the servers once a golden key is used, and draws the cable to suit the shaft. With the
 * shaft low the stream follows; at other positions the "_no" triggers play and no stream is shown.
 */
#include "stages/8f/_8f_central_controller.h"

#include "core/config.h"
#include "engine/tween.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_8f_central_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_8f_central_controller, goConnector, goStream, goCableHolder);
    VEMRA_METHODS(_8f_central_controller, OnClickKeyHole);
}

void _8f_central_controller::_Start() {
    const UserStatus& s = Status();
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW) {
        Show(goConnector, true);
        if (s.server_inter_connect) {
            Trigger(goCableHolder, "init");
            Show(goStream);
        }
    } else if (s.server_inter_connect) {
        Trigger(goCableHolder, "init_no");
    }
}

void _8f_central_controller::_Destroy() { Tweens::KillAll(); }

void _8f_central_controller::OnClickKeyHole() {
    UserStatus& s = Status();
    // The flag is tested first, so a hole already joined does not try to use another key.
    if (s.server_inter_connect || !UseSelected(Item::IsGoldenKey)) return;
    // Saved before the delay, so leaving early still shows the stream on return with the shaft
    // low.
    s.server_inter_connect = true;
    PlaySound(SOUND_KEY);
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW) {
        Trigger(goCableHolder, "on");
        StartRoutine(*this, StreamLater());
    } else {
        Trigger(goCableHolder, "on_no");
    }
}

Routine _8f_central_controller::StreamLater() {
    co_await Wait(STREAM_DELAY);
    Show(goStream);
}

}  // namespace vemra
