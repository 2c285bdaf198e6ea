/*
 * Starts the sound, fade and waves in _Start, and leaves Tanaka's actions to Play. The routine
 * ends by showing the credits and does not change the stage itself.
 */
#include "stages/story/ep2_3_controller.h"

#include "stages/framework/room.h"
#include "stages/story/story_scene.h"

namespace vemra {

using namespace room;
using namespace story;

VEMRA_REGISTER(ep2_3_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep2_3_controller, goFade, goCredit, goTanaka, goRiceBallOnHand, goRiceBall, goSeaBlock,
                 srSeaShore);
}

void ep2_3_controller::Awake() { Cover(goFade); }

void ep2_3_controller::_Start() {
    OwnSourceVolume(0, 1, 3);
    FadeFrom(goFade, Color::Black(), 3, Ease::InQuad);
    DoSeaWave(goSeaBlock, srSeaShore, WAVES_SHORE, true);
    StartRoutine(*this, Play());
}

Routine ep2_3_controller::Play() {
    SetBool(goTanaka, "on", true);
    co_await Done(Tweens::LocalMoveX(goTanaka, -8, 3).SetEase(Ease::Linear));
    co_await Wait(0.5);
    SetBool(goTanaka, "on", false);
    Trigger(goTanaka, "crouch");
    // The loose rice ball takes the place of the held one before they are swapped, so it falls
    // from her hand.
    if (goRiceBall && goRiceBallOnHand) goRiceBall->SetPosition(goRiceBallOnHand->position());
    Hide(goRiceBallOnHand);
    Show(goRiceBall);
    Tweens::MoveY(goRiceBall, -48, 0.5f).SetEase(Ease::OutBounce);
    // Matches the half second of the fall, so she turns only when the ball has settled.
    co_await Wait(0.5);
    FlipX(goTanaka, true);
    SetBool(goTanaka, "on", true);
    co_await Done(Tweens::LocalMoveX(goTanaka, -58, 3).SetEase(Ease::Linear));
    FlipX(goTanaka, false);
    SetBool(goTanaka, "on", false);
    Trigger(goTanaka, "squat");
    // Begins 3 seconds from here and ends at 15; the credits appear at 8, 5 seconds into the move.
    Tweens::MoveY(goBase, -250, 12).SetEase(Ease::InOutSine).SetDelay(3);
    co_await Wait(8);
    Show(goCredit);
}

void ep2_3_controller::OnDisable() { KillTweensUnder(gameObject()); }

}  // namespace vemra
