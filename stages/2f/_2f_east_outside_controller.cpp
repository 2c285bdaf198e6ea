/*
 * Pushing the pot saves flower_pot_fell and frees the key; on the next entry _Start removes the
 * pot and shows ivy to match the plant's growth and the state of the ground.
 */
#include "stages/2f/_2f_east_outside_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_2f_east_outside_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_2f_east_outside_controller, goFlowerPot, goTsuta, goWither, goArrows, goItem_key);
    VEMRA_METHODS(_2f_east_outside_controller, OnClickFlowerPot);
}

// The header repeats these steps as plain numbers; a change to Config alone stops the build here.
static_assert(_2f_east_outside_controller::IVY_OVER_PARAPET_STEP == Config::POT_FLOWER_GROW_LV1 + 1);
static_assert(_2f_east_outside_controller::IVY_UP_TO_3F_STEP == Config::POT_FLOWER_GROW_LV2 + 1);

void _2f_east_outside_controller::_Start() {
    const UserStatus& s = Status();
    if (!s.flower_pot_fell) {
        // The key lies under the pot: it cannot be taken until the pot has gone.
        EnableCollider(goItem_key, false);
        return;
    }
    if (goFlowerPot) Destroy(goFlowerPot.get());
    if (goItem_key && goItem_key->activeSelf()) EnableCollider(goItem_key, true);
    const int growth = s.plant_glow_step;
    if (growth >= IVY_OVER_PARAPET_STEP) Show(goArrows, true);
    // Step 8 gives -1 for no ivy, 9 gives 0 and 25 gives 1. The same index serves the green and
    // the withered set.
    const int ivy = growth >= IVY_UP_TO_3F_STEP ? 1 : growth >= IVY_OVER_PARAPET_STEP ? 0 : -1;
    Show(At(s.ground_purified ? goWither : goTsuta, ivy));
}

void _2f_east_outside_controller::OnClickFlowerPot() {
    // One push: the pot is on its way down.
    EnableCollider(goFlowerPot, false);
    Trigger(goFlowerPot, "move");
    Status().flower_pot_fell = true;
    EnableCollider(goItem_key, true);
    PlaySound(SOUND_POT);
}

}  // namespace vemra
