/*
 * Ties the chain cutter's collider to the lock clip. The collider starts off and is switched on by
 * a golden key; _Start() repeats that from the saved flags on later visits and shows Tanaka only
 * while her crawl position is the east one.
 */
#include "stages/8f/_8f_east_stairs_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"
#include "stages/8f/zombie_tanaka.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_8f_east_stairs_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_8f_east_stairs_controller, animLockClip, goItem_ChainCutter, goTanaka_roam);
    VEMRA_METHODS(_8f_east_stairs_controller, OnClickKeyHole, OnClickGirl_Tanaka);
}

void _8f_east_stairs_controller::_Start() {
    const UserStatus& s = Status();
    // Clipped to the wall, the cutter cannot be taken.
    EnableCollider(goItem_ChainCutter, false);
    if (s.item_lockclip_release) {
        Trigger(animLockClip, "init");
        // On re-entry an open clip alone is not enough: set_east_chaincutter must hold too.
        if (s.set_east_chaincutter) EnableCollider(goItem_ChainCutter, true);
    }
    if (s.tanaka_crawl_pos == Config::TANAKA_CRAWL_EAST) Show(goTanaka_roam);
}

void _8f_east_stairs_controller::OnClickKeyHole() {
    UserStatus& s = Status();
    if (s.item_lockclip_release || !UseSelected(Item::IsGoldenKey)) return;
    Trigger(animLockClip, "on");
    EnableCollider(goItem_ChainCutter, true);
    s.item_lockclip_release = true;
}

void _8f_east_stairs_controller::OnClickGirl_Tanaka() { TapZombieTanaka(); }

}  // namespace vemra
