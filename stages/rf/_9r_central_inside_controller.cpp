/*
 * Runs the pod room before and after the launch, with launched_pod telling the two apart. A tap on
 * the ladder locks the input and opens the picker; the choice writes the status, and a chain of
 * routines then plays the ride and the lift-off and switches to the launch view. The input lock
 * travels along: held_ is moved into the view, and the view hands its lock back into carried_ for
 * _Start to pass to the fade.
 */
#include "stages/rf/_9r_central_inside_controller.h"

#include "core/config.h"
#include "core/game_controller.h"
#include "engine/animator.h"
#include "engine/components.h"
#include "engine/rumble.h"
#include "engine/tween.h"
#include "stages/framework/room.h"
#include "stages/rf/_9r_central_launch_controller.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_9r_central_inside_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_9r_central_inside_controller, goFade, goEngineActiveLED, psEngineIgnite, goEngineFire, goPod, goHead,
                 srHeadLamp, goNozzle, goNozzleFire, goLadder, goFuleLED, goGirls, goItemKey, launch_view_stage_id);
    VEMRA_METHODS(_9r_central_inside_controller, OnClickLadder);
    t.exit("launch_view_stage_id", "immediate");
}

namespace {

// Taken from the lift-off rumble of the whole room: a fine vibration, 60 times.
constexpr float LIFT_OFF_DEPTH = -1;
constexpr float LIFT_OFF_TIME = 3;
constexpr int LIFT_OFF_FLASHES = 60;

}  // namespace

// The result is an index into goGirls: 8 for the burned Utsunomiya, 9 for the K16 Kanamori,
// otherwise the girl's own number. An exposure of exactly ACID_EXPOSE_SORE still gives Utsunomiya
// her own figure.
int _9r_central_inside_controller::RiderFigure(int girl) {
    const UserStatus& s = Status();
    if (girl == Girl::UTSUNOMIYA && s.expose_acid_to_body > Config::ACID_EXPOSE_SORE) return 8;
    if (girl == Girl::KANAMORI && s.is_k16) return 9;
    return girl;
}

bool _9r_central_inside_controller::Ready() const {
    const UserStatus& s = Status();
    return s.set_west_scissors && s.set_east_chaincutter;
}

void _9r_central_inside_controller::_Start() {
    const UserStatus& s = Status();
    // The key under the pod is out of reach until the pod has gone.
    EnableCollider(goItemKey, false);
    if (s.launched_pod) {
        // Only a return straight from the launch view fades in; a later visit just finds the pod
        // gone.
        if (UserProfile::Instance().previous_stage_id == launch_view_stage_id) {
            // The launch view's hold goes on until the room has faded back in.
            InputLock lock = carried_.held() ? std::move(carried_) : LockInput();
            StartRoutine(*this, FadeInAfterLaunch(std::move(lock)));
        }
        if (!s.IsAcquisitionItem(Item::AGATSUMA_KEY_1)) EnableCollider(goItemKey, true);
        Hide(goPod);
        Trigger(goLadder, "init");
    } else {
        Show(goFuleLED);
    }
    if (Ready()) {
        Show(goEngineActiveLED, true);
    } else {
        Trigger(goLadder, "init");
        if (GameObject* head = goHead.get()) head->SetLocalPosition({0, HEAD_CLOSED_Y});
    }
}

void _9r_central_inside_controller::_Destroy() {
    KillTweens(goPod);
    KillTweens(goBase);
}

Routine _9r_central_inside_controller::FadeInAfterLaunch(InputLock lock) {
    Show(goFade);
    auto* fade = goFade ? goFade->GetComponent<SpriteRenderer>() : nullptr;
    if (fade) {
        fade->color.a = 1;
        co_await Done(Tweens::Fade(Handle<SpriteRenderer>(fade), 0, RETURN_FADE_TIME).SetEase(Ease::InQuad));
    }
    Hide(goFade);
    // Saving first: the header's buttons come back only when it is allowed again.
    UserProfile::Instance().is_disable_save = false;
    lock.Release();
}

void _9r_central_inside_controller::OnClickLadder() {
    // The test of held_ keeps a second tap from opening another picker. The lock is taken only
    // once the UI has been found, so the early returns leave the input as it was.
    if (Status().launched_pod || !Ready() || held_.held()) return;
    UIController* ui = UIController::Find();
    if (!ui) return;
    Hide(goArrow);
    held_ = LockInput();
    // The callbacks keep a handle instead of a bare pointer, so they do nothing if the room is
    // gone by the time the dialog answers.
    Handle<_9r_central_inside_controller> self(this);
    ui->ShowPodConfirmDialog(
        [self](int girl) {
            if (auto* room = self.get()) room->RideInGirl(girl);
        },
        [self] {
            if (auto* room = self.get()) {
                Show(room->goArrow);
                room->held_.Release();
            }
        });
}

void _9r_central_inside_controller::RideInGirl(int nGirl) {
    UserStatus& s = Status();
    s.pod_ride_girl = nGirl;
    s.launched_pod = true;
    s.central_shaft_pos = Config::MAIN_SHAFT_LEVEL_BOTTOM;
    if (!held_.held()) held_ = LockInput();
    // The status already counts the pod as launched, so saving stays off through the whole
    // sequence until FadeInAfterLaunch allows it again.
    UserProfile::Instance().is_disable_save = true;
    StartRoutine(*this, GirlRideIntoPod(nGirl));
}

Routine _9r_central_inside_controller::GirlRideIntoPod(int nGirl) {
    // Showing the figure starts its walk or throw.
    Show(At(goGirls, RiderFigure(nGirl)));
    co_await Wait(GIRL_RIDEIN_WAIT);
    co_await LaunchPod();
}

// The waits add up to 5 s: the burn starts at 2 s, lift-off at 3.5 s, the climb at 4.5 s and the
// change of room at 5 s. The tweens are not awaited, so a changed wait shifts every later step
// against them.
Routine _9r_central_inside_controller::LaunchPod() {
    auto ignite = [this](int i) {
        if (i < static_cast<int>(psEngineIgnite.size())) Play(psEngineIgnite[static_cast<std::size_t>(i)]);
        PlaySound(SOUND_IGNITE);
    };
    auto ignite_twice = [this, ignite](float gap) {
        ignite(0);
        Tweens::DelayedCall(gap, [ignite] { ignite(1); }, this);
    };

    Show(At(goEngineFire, 0));
    co_await Wait(0.5f);

    // The head closes over the rider and the nozzle comes out under the pod.
    Handle<SpriteRenderer> lamp = srHeadLamp;
    Tweens::LocalMoveY(goHead, HEAD_CLOSED_Y, 2).OnComplete([lamp] {
        if (SpriteRenderer* sr = lamp.get()) {
            sr->color = Color{1, 1, 1, 170 / 255.0f};
            Tweens::Fade(lamp, 0, 1);
        }
    });
    Handle<GameObject> nozzle_fire = goNozzleFire;
    // Started at 0.5 s and 1.5 s long, this ends at about 2 s, so the nozzle's fire appears as the
    // burn begins.
    Tweens::LocalMoveY(goNozzle, NOZZLE_OUT_Y, 1.5f).OnComplete([nozzle_fire] { Show(nozzle_fire); });
    ignite_twice(0.2f);
    co_await Wait(0.5f);

    Trigger(goLadder, "on");
    co_await Wait(0.5f);

    ignite_twice(0.1f);
    co_await Wait(0.5f);

    PlaySound(SOUND_BURN);
    Hide(At(goEngineFire, 0));
    Show(At(goEngineFire, 1));
    co_await Wait(1.5f);

    PlaySound(SOUND_LIFT_OFF);
    Hide(At(goEngineFire, 1));
    Show(At(goEngineFire, 2));
    StartRumble(goBase, LIFT_OFF_DEPTH, LIFT_OFF_TIME, LIFT_OFF_FLASHES);
    co_await Wait(1);

    // The climb takes 1.5 s but the room is left after 0.5 s, so the pod is still rising when the
    // launch view takes over.
    Tweens::MoveY(goPod, POD_GONE_Y, 1.5f);
    co_await Wait(0.5f);

    GameController* gc = GameController::Instance();
    if (!gc) co_return;
    // The switch has to come before the search below, which must find the launch view and not this
    // room.
    gc->ChangeStageImmediately(launch_view_stage_id);
    // This room goes at the end of the frame; the launch view holds the taps on.
    if (GameObject* next = GameController::FindStageObject())
        if (auto* view = next->GetComponent<_9r_central_launch_controller>()) view->CarryInput(std::move(held_));
}

}  // namespace vemra
