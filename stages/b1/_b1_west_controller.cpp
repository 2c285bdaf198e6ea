/*
 * Ends the ride and picks what follows. The ending type is worked out on entry; without a
 * departure the room only shows Kako, if she is active, and waits for a tap on her. After a
 * departure the cart slides in with its riders while timers and routines run side by side: the
 * run-over, the loop's fade, and either the credit roll or a fade to a story stage.
 */
#include "stages/b1/_b1_west_controller.h"

#include "core/config.h"
#include "core/game_controller.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "sound/audio_loop.h"
#include "sound/audio_manager.h"
#include "sound/audio_single.h"
#include "stages/b1/basement_rules.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_b1_west_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_b1_west_controller, goKako, goBlood, goMinecart, goItabariPiece, goGirls, goCredit, goFade,
                 stage_id_epilogue_1, stage_id_epilogue_2, stage_id_epilogue_3);
    VEMRA_METHODS(_b1_west_controller, OnClickGirl);
    t.exit("stage_id_epilogue_1", "immediate")
        .exit("stage_id_epilogue_2", "immediate")
        .exit("stage_id_epilogue_3", "immediate");
}

namespace {

void SetKakoOn(const Handle<GameObject>& kako, bool on) {
    if (GameObject* o = kako.get())
        if (auto* anim = o->GetComponent<Animator>()) anim->SetBool("on", on);
}

}  // namespace

void _b1_west_controller::_Start() {
    const UserStatus& s = Status();
    // Read before the run-over starts, so Kako's death during the ride no longer changes the
    // ending.
    epilogue_type = basement::WestEndEpilogueType(s);
    Show(goKako, s.IsGirlActive(Girl::KAKO));
    if (!s.depart_minecart) return;

    Hide(goArrow);
    Show(goItabariPiece);
    SetGirlsToRide();
    PlaySound(SOUND_RIDE);
    Tweens::MoveX(goMinecart, ARRIVE_X, ARRIVE_TIME).SetEase(Ease::Linear);
    // Types D and E start no story stage; the credit roll appears 0.5 s before the cart stops.
    if (epilogue_type == Config::END_TYPE_E || epilogue_type == Config::END_TYPE_D) {
        Handle<GameObject> credit = goCredit;
        Tweens::DelayedCall(CREDIT_AFTER, [credit] { Show(credit); }, goMinecart);
    }
    if (!s.girl_rescued[Girl::KAKO]) StartRoutine(*this, RunOverKako());

    AudioManager* audio = Sound();
    AudioLoop* loop = audio ? audio->GetAudioLoop_minecart() : nullptr;
    if (AudioSource* source = loop ? loop->GetAudioSource() : nullptr) {
        // The tunnel's 3-second fade can outlast its 2-second pass, and it must not pull against
        // the new one, which ends by stopping the source.
        Tweens::Kill(source);
        source->SetVolume(1);
        Handle<AudioSource> src(source);
        Tweens::Fade(src, 0, LOOP_FADE).OnComplete([src] {
            if (AudioSource* s = src.get()) s->Stop();
        });
    }

    if (epilogue_type == Config::END_TYPE_A) StartRoutine(*this, FadeToStory(stage_id_epilogue_1));
    else if (epilogue_type == Config::END_TYPE_B) StartRoutine(*this, FadeToStory(stage_id_epilogue_2));
    else if (epilogue_type == Config::END_TYPE_C) StartRoutine(*this, FadeToStory(stage_id_epilogue_3));
}

void _b1_west_controller::OnDisable() {
    for (int i = 0; i < Girl::MAX_GIRL_COUNT; ++i) KillTweens(At(goGirls, i));
}

void _b1_west_controller::SetGirlsToRide() {
    basement::SeatRiders(goGirls, Status(), epilogue_type);
}

// Counted from entry: the hit at 0.4 s, the body swapped for blood at 0.75, splash and smear at
// 1.0. The smear slides on until 3.0, a second after the cart has stopped.
Routine _b1_west_controller::RunOverKako() {
    co_await Wait(RUN_OVER_AT);
    PlaySound(SOUND_RUN_OVER);
    if (GameController* gc = GameController::Instance()) gc->GirlDead(Girl::KAKO, 0);
    co_await Wait(BODY_GONE_AFTER);
    Hide(goKako);
    Show(At(goBlood, 0));
    co_await Wait(SPLASH_AFTER);
    Show(At(goBlood, 1));
    Show(At(goBlood, 2));
    Tweens::MoveX(At(goBlood, 2), SMEAR_X, SMEAR_TIME);
}

// The stage changes about 5 s after entry (2 waiting, 3 fading), a second after the loop has gone
// silent.
Routine _b1_west_controller::FadeToStory(int stage_id) {
    co_await Wait(FADE_AFTER);
    co_await Done(FadeIn(goFade, FADE_TIME));
    if (GameController* gc = GameController::Instance()) gc->ChangeStageImmediately(stage_id);
}

void _b1_west_controller::OnClickGirl() {
    SetKakoOn(goKako, false);
    if (AudioManager* audio = Sound()) audio->FadeSound(VOICE_FADE);
    // The first callback takes her off the floor; the second switches "on" back, undoing the
    // change above for a Kako who stays.
    AskRescue<_b1_west_controller>(
        *this, Girl::KAKO, -1,
        [](_b1_west_controller& room) {
            Hide(room.goKako);
            if (AudioManager* audio = Sound())
                if (AudioSingle* awake = audio->GetAudioSingle_kako_awake()) awake->PlaySound(1);
        },
        [](_b1_west_controller& room) { SetKakoOn(room.goKako, true); });
}

}  // namespace vemra
