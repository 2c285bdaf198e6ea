/*
 * Lets the battery be pushed west from the east end, choosing by the shaft's height between a real
 * move and a bump. Only the real move changes the recorded room; both set the direction.
 */
#include "stages/6f/_6f_central_east_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_6f_central_east_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_6f_central_east_controller, goRedBattery, goNextRail);
    VEMRA_METHODS(_6f_central_east_controller, OnClickBattery);
}

void _6f_central_east_controller::_Start() {
    const UserStatus& s = Status();
    if (s.red_battery_pos == Config::RAIL_ROOM_RIGHT) Show(goRedBattery);
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_NORMAL) Show(goNextRail);
}

void _6f_central_east_controller::_Destroy() { KillTweens(goRedBattery); }

void _6f_central_east_controller::OnClickBattery() {
    if (Tweens::IsTweening(goRedBattery.get())) return;
    UserStatus& s = Status();
    s.red_battery_dir = -1;
    PlaySound(SOUND_ROLL);
    if (s.central_shaft_pos != Config::MAIN_SHAFT_LEVEL_NORMAL) {
        // The bump runs from -30 to -70 in 0.5 s, then back over 1 s; the callback copies the
        // handle so it need not reach through the controller.
        Handle<GameObject> battery = goRedBattery;
        Tweens::MoveX(battery, BUMP_X, BUMP_TIME).SetEase(Ease::InQuad).OnComplete([battery] {
            Tweens::MoveX(battery, BATTERY_INIT_X, BACK_TIME).SetEase(Ease::OutQuad);
        });
        return;
    }
    Tweens::MoveX(goRedBattery, BATTERY_WEST_X, ROLL_TIME).SetEase(Ease::InQuad);
    s.red_battery_pos = Config::RAIL_ROOM_UPPER;
    // A motor waiting in the room the battery enters is pushed on to its joined place.
    if (s.ev_mortor_pos == Config::RAIL_ROOM_UPPER) s.ev_mortor_pos = Config::RAIL_ROOM_LEFT_JOIN;
}

}  // namespace vemra
