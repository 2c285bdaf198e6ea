/*
 * Covers the picture and sets the ending in Awake, starts the waves in _Start, and brings up the
 * ending panel from Play.
 */
#include "stages/story/ep2_4_controller.h"

#include "core/config.h"
#include "stages/story/story_scene.h"

namespace vemra {

using namespace story;

VEMRA_REGISTER(ep2_4_Controller) {
    t.base<EpilogueScene>();
    VEMRA_FIELDS(ep2_4_Controller, goFade, goTanaka, goSeaBlock, srSeaShore);
}

void ep2_4_Controller::Awake() {
    Cover(goFade);
    init(Config::END_TYPE_B);
}

void ep2_4_Controller::_Start() {
    DoSeaWave(goSeaBlock, srSeaShore, WAVES_OPEN_SEA, false);
    StartRoutine(*this, Play());
}

Routine ep2_4_Controller::Play() {
    // Waited for in full, so the panel comes only when the sea is in clear view.
    co_await Done(FadeFrom(goFade, Color::Black(), 5, Ease::InQuad));
    ShowEndType();
}

void ep2_4_Controller::OnDisable() { KillTweensUnder(gameObject()); }

}  // namespace vemra
