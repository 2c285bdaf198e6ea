/*
 * Keeps the table, the tub and the server in step with the saved tub location and type. A click on
 * the table takes a filled or a clean tub; only the filled one leads to the server's timed start.
 * On a later visit _Start() reads the same fields and shows the server already running, with no
 * delays.
 */
#include "stages/7f/_7f_server_west_controller.h"

#include "core/config.h"
#include "inventory/item_controller.h"
#include "stages/7f/console_indicator_controller.h"
#include "stages/7f/server_controller.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_7f_server_west_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_7f_server_west_controller, goTubEmpty, goTubBlood, scServer, goNextConnector, goWallLow,
                 goWallBottom, goArrowRight);
    VEMRA_METHODS(_7f_server_west_controller, OnClickTable);
}

void _7f_server_west_controller::_Start() {
    const UserStatus& s = Status();
    if (console_indicator_controller::IsDoubled(s)) Show(goNextConnector);
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_BOTTOM) {
        Hide(goWallLow);
        Show(goWallBottom);
        Hide(goArrowRight);
    }
    if (s.blood_tub_location != Config::BLOOD_TUB_LOCATION_7F) return;
    // An empty tub on the table leaves the server still.
    if (s.blood_tub_type == Config::BLOOD_TUB_TYPE_EMPTY) {
        Show(goTubEmpty);
        return;
    }
    Show(goTubBlood);
    if (s.item_status[Item::BLOOD_TUB] == 2) FixTubBlood();
    if (ServerController* server = scServer.get()) server->ActivateServerInit();
}

// The pickup would leave the room with an item already used up: the tub keeps its
// picture and loses its pickup.
void _7f_server_west_controller::FixTubBlood() {
    GameObject* tub = goTubBlood.get();
    if (!tub) return;
    if (auto* item = tub->GetComponent<ItemController>()) item->SetEnabled(false);
    EnableCollider(goTubBlood, false);
}

void _7f_server_west_controller::OnClickTable() {
    UserStatus& s = Status();
    // The filled tub is tried first; the clean one is asked for only if that fails.
    if (UseSelected(Item::BLOOD_TUB)) {
        // Disabled before it is shown, so the tub does not appear with a live pickup.
        FixTubBlood();
        Show(goTubBlood);
        PlaySound(SOUND_TUB_BLOOD);
        s.blood_tub_location = Config::BLOOD_TUB_LOCATION_7F;
        StartRoutine(*this, ServerStarts());
    } else if (UseSelected(Item::CLEAN_TUB, Use::Store)) {
        Show(goTubEmpty);
        PlaySound(SOUND_TUB_EMPTY);
        s.blood_tub_location = Config::BLOOD_TUB_LOCATION_7F;
    }
}

Routine _7f_server_west_controller::ServerStarts() {
    co_await Wait(SERVER_START_DELAY);
    if (ServerController* server = scServer.get()) server->ActivateServer();
    // The waits add up: 0.5 s, then 2.0 - 0.5 = 1.5 s, so the sound comes 2 s after the click.
    co_await Wait(SERVER_UP_SOUND_DELAY - SERVER_START_DELAY);
    PlaySound(SOUND_SERVER_UP);
}

}  // namespace vemra
