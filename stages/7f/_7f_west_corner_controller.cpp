/*
 * Toggles the telepod's cable and passes the result on to the pod. The choice is kept in
 * telepod_server_connect, from which _Start() restores the plug; the arrival glow plays only when
 * the previous stage was the paired pod's.
 */
#include "stages/7f/_7f_west_corner_controller.h"

#include "core/user_profile.h"
#include "engine/animator.h"
#include "stages/framework/room.h"
#include "stages/framework/telepod_controller.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_7f_west_corner_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_7f_west_corner_controller, scTelepod, goConnector, animAura);
    VEMRA_METHODS(_7f_west_corner_controller, OnClickConnector);
}

void _7f_west_corner_controller::_Start() {
    if (Status().telepod_server_connect) ShowOneOf(goConnector, 1);
    if (UserProfile::Instance().previous_stage_id == PAIRED_POD_STAGE) Trigger(animAura, "arrive");
}

void _7f_west_corner_controller::OnClickConnector() {
    UserStatus& s = Status();
    s.telepod_server_connect = !s.telepod_server_connect;
    ShowOneOf(goConnector, s.telepod_server_connect ? 1 : 0);
    PlaySound(SOUND_PLUG);
    TelepodController* pod = scTelepod.get();
    if (!pod) return;
    // Asked after the flag has flipped; the one answer decides both the sound and the power.
    const bool available = pod->is_available();
    if (available) PlaySound(SOUND_POWERED);
    pod->SupplyPower(available, false);
}

}  // namespace vemra
