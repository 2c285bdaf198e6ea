/*
 * Rebuilds the vase room from the saved record on entry, then handles two taps: one breaks the
 * vase with the hammer, the other asks to rescue the Lady. Breaking saves broken_vase at once and
 * changes the scene directly. Later entries reach the broken vase through _Start, which shows
 * goLadyEvacuation where the tap showed goLadyRescue, so the rescue callback hides both.
 */
#include "stages/3f/_3f_evil_plant_controller.h"

#include <cstddef>

#include "core/config.h"
#include "engine/ease.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_3f_evil_plant_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_3f_evil_plant_controller, goTsuta, goTsubo, goLadyHead, goLadyBody, goLadyRescue, goLadyEvacuation,
                 goPieces, trPieces);
    VEMRA_METHODS(_3f_evil_plant_controller, OnClickTsubo, OnClickGirl);
}

void _3f_evil_plant_controller::_Start() {
    const UserStatus& s = Status();
    const bool lady_dead = s.girl_dead[Girl::LADY];
    // If this fails, say because she is alive or in the pod, the test below can still show the
    // reaching ivy.
    if (s.flower_pot_fell && s.plant_glow_step >= Config::POT_FLOWER_GROW_LV3 && lady_dead &&
        s.pod_ride_girl != Girl::LADY) {
        Show(At(goTsuta, IVY_OVER_HER));
        Hide(goLadyHead);
    } else if (s.flower_pot_fell && s.plant_glow_step >= IVY_REACHES_STEP) {
        Show(At(goTsuta, IVY_REACHING));
    }
    if (s.broken_vase) {
        ShowOneOf(goTsubo, VASE_BROKEN);
        Hide(goLadyHead);
        // Once she is rescued or riding the pod, the broken vase stands without her.
        if (!s.girl_rescued[Girl::LADY] && s.pod_ride_girl != Girl::LADY)
            Show(lady_dead ? goLadyBody : goLadyEvacuation);
    }
}

void _3f_evil_plant_controller::OnClickTsubo() {
    if (!UseSelected(Item::HAMMER)) return;
    UserStatus& s = Status();
    PlaySound(SOUND_BREAK);
    s.broken_vase = true;
    ShowOneOf(goTsubo, VASE_BROKEN);

    // The shards jump up and bounce back where they lie.
    for (std::size_t i = 0; i < trPieces.size() && i < std::size(SHARDS); ++i) {
        GameObject* shard = trPieces[i].get();
        if (!shard) continue;
        // The resting place is read before the shard is displaced, since the tween must end there:
        // shard 0 starts at rest + (5, 10) and is back after 0.3 seconds.
        const Vec2 rest = shard->localPosition();
        shard->SetLocalPosition(rest + SHARDS[i].offset);
        Tweens::LocalMove(trPieces[i], rest, SHARDS[i].fall_time).SetEase(Ease::OutBounce);
        if (SHARDS[i].spin_time > 0) Tweens::LocalRotate(trPieces[i], 360, SHARDS[i].spin_time);
    }

    Hide(goLadyHead);
    Show(s.girl_dead[Girl::LADY] ? goLadyBody : goLadyRescue);
}

void _3f_evil_plant_controller::OnClickGirl() {
    AskRescue<_3f_evil_plant_controller>(*this, Girl::LADY, -1, [](_3f_evil_plant_controller& room) {
        Hide(room.goLadyRescue);
        Hide(room.goLadyEvacuation);
    });
}

}  // namespace vemra
