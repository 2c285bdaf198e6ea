/*
 * Sets up the roof's east end from the status on entry and, on the first visit after a launch,
 * brings about the pod's crash with its deaths, sound and shaking.
 */
#include "stages/rf/_9r_east_controller.h"

#include "core/config.h"
#include "core/game_controller.h"
#include "engine/animator.h"
#include "engine/rumble.h"
#include "engine/tween.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_9r_east_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_9r_east_controller, trArrow_right, goBlackoutSheet);
}

void _9r_east_controller::_Start() {
    const UserStatus& s = Status();
    if (s.central_shaft_pos != Config::MAIN_SHAFT_LEVEL_LOW)
        if (GameObject* arrow = trArrow_right.get()) arrow->SetPosition({arrow->position().x, 0});
    // A launched pod counts as crashed only once the player comes here. RegisterCrash sets
    // pod_crashed, so a later visit does not repeat it.
    if (s.launched_pod && !s.pod_crashed) RegisterCrash();
    if (s.blackout_on_solarpanel == Config::BLACKOUT_PANEL_OLD)
        if (Animator* sheet = goBlackoutSheet.get()) {
            Show(Handle<GameObject>(&sheet->gameObject()));
            Trigger(goBlackoutSheet, "init");
        }
}

void _9r_east_controller::RegisterCrash() {
    // Everything the crash changes is written at once; the shaking only shows it.
    UserStatus& s = Status();
    s.pod_crashed = true;
    PlaySound(SOUND_CRASH);
    StartRoutine(*this, Crash());
    const int rider = s.pod_ride_girl;
    // The rider no longer counts as rescued, the K16 Kanamori included. The range test keeps a
    // number that is no girl's from indexing the array.
    if (rider >= 0 && rider < Girl::MAX_GIRL_COUNT) s.girl_rescued[static_cast<std::size_t>(rider)] = false;
    GameController* gc = GameController::Instance();
    if (s.cut_yagami_face && !s.blade_pedestal_release && s.IsGirlActive(Girl::YAGAMI) && gc)
        gc->GirlDead(Girl::YAGAMI, 0);
    // The K16 Kanamori is not reported dead here; only her life display is refreshed.
    if (rider == Girl::KANAMORI && s.is_k16) {
        if (UIController* ui = UIController::Find()) ui->UpdateGirlLife(Girl::KANAMORI);
    } else if (gc) {
        gc->GirlDeadWithoutVoice(rider, 0);
    }
}

Routine _9r_east_controller::Crash() {
    // Being a local of the routine, the lock lasts through both the shake and the rumble, which
    // run one after the other.
    InputLock lock = LockInput();  // the blow is felt before the player walks on
    Tweens::Kill(goBase);
    co_await Done(Tweens::Shake(goBase, SHAKE_TIME, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, true));
    co_await Rumble(goBase, TREMBLE_DEPTH, TREMBLE_TIME, TREMBLE_FLASHES);
}

void _9r_east_controller::_Destroy() { KillTweens(goBase); }

}  // namespace vemra
