/*
 * On foot, entering only lowers the minecart loop if it is playing. During the ride the room plays
 * itself: the riders are seated, the fence is smashed on a timer, and the end of the cart's slide
 * changes the stage. The ending type must be known before the seating.
 */
#include "stages/b1/_b1_itabari_controller.h"

#include "core/config.h"
#include "core/game_controller.h"
#include "engine/audio.h"
#include "sound/audio_loop.h"
#include "sound/audio_manager.h"
#include "stages/b1/basement_rules.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_b1_itabari_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_b1_itabari_controller, goMinecart, goItabari, goGirls, stage_id_ride);
    t.exit("stage_id_ride", "immediate");
}

void _b1_itabari_controller::_Start() {
    const UserStatus& s = Status();
    // Only type A changes who is seated, so no other type is worked out here.
    if (basement::IsTypeA(s)) epilogue_type = Config::END_TYPE_A;
    AudioManager* audio = Sound();
    AudioLoop* loop = audio ? audio->GetAudioLoop_minecart() : nullptr;
    if (!s.depart_minecart) {
        if (loop && loop->IsLoopPlaying()) loop->SetFadeVolume(LOOP_VOLUME, LOOP_WALK_FADE);
        return;
    }
    Hide(goArrow);
    SetGirlsToRide();
    PlaySound(SOUND_RIDE);
    Handle<GameObject> fence = goItabari;
    // The crash comes at 0.75 s and the fence is gone at 0.85 s, well inside the 2-second pass.
    Tweens::DelayedCall(
        SMASH_AT,
        [fence] {
            PlaySound(SOUND_SMASH);
            Tweens::DelayedCall(FENCE_GONE_AFTER, [fence] { Hide(fence); }, fence);
        },
        fence);
    const int to = stage_id_ride;
    Tweens::MoveX(goMinecart, PASS_X, PASS_TIME).SetEase(Ease::Linear).OnComplete([to] {
        if (GameController* gc = GameController::Instance()) gc->ChangeStageImmediately(to);
    });
    if (AudioSource* source = loop ? loop->GetAudioSource() : nullptr) {
        // The departure asks for a 3-second fade but changes the stage after 2, so a tween left on
        // the source must go before the volume is set.
        Tweens::Kill(source);
        source->SetVolume(1);
        Tweens::Fade(Handle<AudioSource>(source), LOOP_VOLUME, LOOP_FADE);
    }
}

void _b1_itabari_controller::SetGirlsToRide() {
    basement::SeatRiders(goGirls, Status(), epilogue_type);
}

}  // namespace vemra
