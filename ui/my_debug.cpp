/*
 * On scene start this writes a fixed late-game state straight into the shared user status and then
 * calls the HUD, so the HUD call comes after the last change.
 */
#include "ui/my_debug.h"

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/log.h"
#include "inventory/inventory_controller.h"
#include "ui/front_end_hud.h"

namespace vemra {

VEMRA_REGISTER(MyDebug) {}

void MyDebug::Start() {
    Debug::Log("DEBUG");
    // With no inventory instance the two items are skipped, but the status below is still set.
    if (InventoryController* inv = InventoryController::Instance()) {
        inv->Acquire(Item::AGATSUMA_KEY_1);
        inv->Acquire(Item::RENATURATION);
    }
    UserStatus& s = UserProfile::Instance().GetUserStatus();
    s.maingate_open = true;
    s.backyard_door_unlock = true;
    s.central_shaft_cable = true;
    s.telepod_server_connect = true;
    s.enable_ev_cargo = true;
    s.central_shaft_pos = 1;
    s.telepod_marker_4f = 3;
    s.telepod_marker_7f = 3;
    s.tanaka_crawl_pos = 3;
    FrontEndHud::UpdateGirlLife(*this);
}

}  // namespace vemra
