/*
 * Runs the boarding and departure of the minecart. A tap fixes the ending type and asks for
 * confirmation; a yes records the departure, locks input and starts the boarding routine. That
 * routine asks the basement rules who rides, walks the riders in one after another, slides the
 * cart out and changes the stage. The ending type must be set before boarding starts, because it
 * helps decide who rides.
 */
#include "stages/b1/_b1_MinecartController.h"

#include "core/config.h"
#include "core/game_controller.h"
#include "sound/audio_loop.h"
#include "sound/audio_manager.h"
#include "stages/b1/basement_rules.h"
#include "stages/b1/ride_minecart_motion.h"
#include "stages/framework/room.h"
#include "text/system_lang.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_b1_MinecartController) {
    t.base<StageObject>();
    VEMRA_FIELDS(_b1_MinecartController, goGirls, goK16, goAgatsumaInjured, goMinecart, goFade, stage_id_ride);
    VEMRA_METHODS(_b1_MinecartController, OnClickMinecart);
    t.exit("stage_id_ride", "immediate");
}

namespace {

AudioLoop* MinecartLoop() {
    AudioManager* audio = Sound();
    return audio ? audio->GetAudioLoop_minecart() : nullptr;
}

}  // namespace

void _b1_MinecartController::_Start() {
    if (Status().depart_minecart) return;
    if (AudioLoop* loop = MinecartLoop()) loop->PlayFade(LOOP_FADE_IN, 0, 1);
}

void _b1_MinecartController::_Destroy() {
    for (int i = 0; i < Girl::MAX_GIRL_COUNT; ++i) KillTweens(At(goGirls, i));
    KillTweens(goAgatsumaInjured);
}

void _b1_MinecartController::OnClickMinecart() {
    // Saving stays blocked from here, even if the ride is turned down.
    UserProfile::Instance().is_disable_save = true;
    const UserStatus& s = Status();
    // Type A needs the syringe unused and type C needs it used, so at most one can hold; with
    // neither, the type keeps its value, 0 at first.
    if (basement::IsTypeA(s)) epilogue_type = Config::END_TYPE_A;
    else if (basement::IsMinecartTypeC(s)) epilogue_type = Config::END_TYPE_C;
    DepartMinecart();
}

void _b1_MinecartController::DepartMinecart() {
    UIController* ui = UIController::Find();
    if (!ui) return;
    // The answer comes later, so the callback keeps a handle and looks the room up again.
    Handle<_b1_MinecartController> self(this);
    ui->ShowConfirmDialog(
        SystemLang::Instance().GetNoticeText("notice_ride_minecart", UserProfile::Instance().GetLanguageCode()),
        [self] {
            if (_b1_MinecartController* room = self.get()) room->Depart();
        },
        nullptr);
}

void _b1_MinecartController::Depart() {
    UserStatus& s = Status();
    s.depart_minecart = true;
    Hide(goArrow);
    // The plain hold: the ride crosses rooms and the ending frees it.
    if (UIController* ui = UIController::Find()) ui->InterceptInput(true);
    StartRoutine(*this, RideAndRun());
    // The syringe also keeps her out of a seat, so this walk replaces her boarding; a type C run
    // skips it.
    if (s.girl_rescued[Girl::AGATSUMA] && s.syringe_injected && epilogue_type != Config::END_TYPE_C)
        StartRoutine(*this, DoAgatsumaInjured());
}

Routine _b1_MinecartController::RideAndRun() {
    UserStatus& s = Status();
    float to_x = FIRST_SEAT_X;
    float move_time = GIRL_RIDEIN_WAIT;
    float ride_span = RIDE_SPAN;
    // The gaps between starts shrink by 0.1 s. With two riders, both ids up to AGATSUMA, the first
    // walks to 18 in 1.0 s; the second sets off at 1.1 s and reaches 39 at 2.6 s. The waits are
    // 1.1, 1.0 and a last 2.0 - 1.0, so the cart leaves at 3.1 s with both seated.
    for (int i = 0; i < Girl::MAX_GIRL_COUNT; ++i) {
        if (!basement::Rides(s, i, epilogue_type)) continue;
        GameObject* figure = At(goGirls, basement::RiderFigure(s, i)).get();
        if (figure) {
            figure->SetActive(true);
            if (auto* motion = figure->GetComponent<RideMinecartMotion>()) motion->Ride(to_x, move_time);
        }
        to_x += basement::RIDER_SPACING;
        if (i <= Girl::AGATSUMA) move_time += MOVE_TIME_STEP;
        ride_span -= RIDE_SPAN_STEP;
        co_await Wait(ride_span);
    }
    if (s.girl_rescued[Girl::KANAMORI] && s.is_k16) {
        Show(goK16);
        Tweens::MoveY(goK16, K16_DROP_Y, K16_DROP_TIME).SetEase(Ease::OutBounce);
        Tweens::Rotate(goK16, -90, K16_FALL_TIME).SetDelay(K16_FALL_DELAY).SetEase(Ease::OutQuad);
        // Her rescue is withdrawn only now, after the tap has fixed the type; the rooms further on
        // read the record without her.
        s.girl_rescued[Girl::KANAMORI] = false;
        if (UIController* ui = UIController::Find()) ui->UpdateGirlLife(Girl::KANAMORI);
    }
    // Negative when nobody boarded: the minecart leaves at once.
    co_await Wait(move_time - ride_span);
    PlaySound(SOUND_DEPART);
    Tweens::MoveX(goMinecart, DEPART_X, DEPART_TIME).SetEase(Ease::InQuad);
    if (AudioLoop* loop = MinecartLoop()) loop->SetFadeVolume(LOOP_DEPART_VOLUME, LOOP_DEPART_FADE);
    co_await Wait(DEPART_TIME);
    if (GameController* gc = GameController::Instance()) gc->ChangeStageImmediately(stage_id_ride);
}

Routine _b1_MinecartController::DoAgatsumaInjured() {
    FadeIn(goAgatsumaInjured, INJURED_FADE_IN);
    co_await NextFrame();
    Animator* anim = goAgatsumaInjured ? goAgatsumaInjured->GetComponent<Animator>() : nullptr;
    // Step 1 goes to (54, 77), step 9 to (22, 45). Nine steps of 3.1 s take about 28 s, longer
    // than the boarding and departure even with seven riders, so the stage change normally cuts
    // the walk short.
    for (int i = 1; i <= INJURED_STEPS; ++i) {
        if (anim) anim->SetBool("walk", true);
        const float step = static_cast<float>(4 * i);
        co_await Done(Tweens::LocalMoveX(goAgatsumaInjured, 58 - step, INJURED_STEP_TIME).SetEase(Ease::InSine));
        co_await Done(Tweens::LocalMoveY(goAgatsumaInjured, 81 - step, INJURED_SINK_TIME));
        if (anim) anim->SetBool("walk", false);
        co_await Wait(INJURED_REST);
    }
}

}  // namespace vemra
