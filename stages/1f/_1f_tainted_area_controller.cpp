/*
 * Cleaning the pond swaps the water, saves ground_purified and starts the timed bloom; later
 * visits show the result at once from the saved flag.
 */
#include "stages/1f/_1f_tainted_area_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_1f_tainted_area_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_1f_tainted_area_controller, goFlowerPot, goTsuta, goPond, goArrow_Up, goBud);
    VEMRA_METHODS(_1f_tainted_area_controller, OnClickPond);
}

void _1f_tainted_area_controller::_Start() {
    const UserStatus& s = Status();
    if (s.ground_purified) ShowOneOf(goPond, CLEAN_WATER);
    if (!s.flower_pot_fell) return;
    Show(goFlowerPot);
    const bool grown = s.plant_glow_step >= IVY_GROWN_STEP;
    if (grown) Show(goArrow_Up);
    // Clean ground outranks growth: at step 12 the purified ivy shows instead of the grown one,
    // but the arrow stays, as it depends on growth alone.
    Show(At(goTsuta, s.ground_purified ? IVY_PURIFIED : grown ? IVY_GROWN : IVY_YOUNG));
}

void _1f_tainted_area_controller::OnClickPond() {
    if (!UseSelected(Item::DETERGENT)) return;
    Hide(At(goPond, TAINTED_WATER));
    FadeIn(At(goPond, CLEAN_WATER), POND_FADE_TIME);
    PlaySound(SOUND_POND);
    Status().ground_purified = true;
    StartRoutine(*this, Bloom());
}

Routine _1f_tainted_area_controller::Bloom() {
    co_await Wait(FIRST_BUD_DELAY);
    Trigger(At(goBud, 0), "on");
    // The waits add up, so the second bud opens 1.66 s after the click.
    co_await Wait(SECOND_BUD_DELAY);
    Trigger(At(goBud, 1), "on");
    FadeIn(At(goTsuta, IVY_PURIFIED), IVY_FADE_TIME);
}

}  // namespace vemra
