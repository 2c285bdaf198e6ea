/*
 * Drives the blade machine from two separate flags in the record, use_laser_blade and
 * blade_pedestal_release, so the lever and the keyhole can be worked in either order. The lever
 * reads the pedestal flag to decide whether the face is cut, saves the outcome, starts the
 * animations and hands over to SlowDown, which brings gears and chains to rest. On a later entry
 * _Start restores the saved outcome with "init" triggers in place of the "on" ones.
 */
#include "stages/4f/_4f_laser_blade_controller.h"

#include "core/config.h"
#include "engine/animator.h"
#include "engine/time.h"
#include "sound/audio_manager.h"
#include "sound/audio_single.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_4f_laser_blade_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_4f_laser_blade_controller, goBlade, goLever, goChain, goGear, goBlood, animBladeTrail, goKao,
                 goKao_skin, animPowerCable, goPedestal, goGirl, animFaceInflame, coKeyHole, goKaoFall, goMiraiDoor,
                 goArrow_Door, goFade);
    VEMRA_METHODS(_4f_laser_blade_controller, OnCliclLever, OnClickKeyHole, OnClickGirl);
}

namespace {

bool YagamiGone(const UserStatus& s) { return s.girl_rescued[Girl::YAGAMI] || s.pod_ride_girl == Girl::YAGAMI; }

// Gives null when there is no audio manager, so callers test the result before using it.
AudioSingle* BladeChannel() {
    AudioManager* audio = Sound();
    return audio ? audio->GetAudioSingle_blade() : nullptr;
}

}  // namespace

void _4f_laser_blade_controller::_Start() {
    const UserStatus& s = Status();
    // She can be spoken to only once the pedestal has lowered her.
    EnableCollider(goGirl, false);
    if (s.blade_pedestal_release) {
        Trigger(goPedestal, "init");
        if (YagamiGone(s)) {
            Hide(goGirl);
        } else {
            Trigger(goGirl, "release_init");
            EnableCollider(goGirl, true);
        }
    }
    if (s.use_laser_blade) {
        Trigger(animPowerCable, "init");
        Trigger(goLever, "init");
        Hide(goMiraiDoor);
        Show(goArrow_Door);
    }
    if (s.cut_yagami_face) {
        Show(goBlood);
        Trigger(goBlood, "init");
        // The blood stays after she has gone, but her face is restored only while she is still
        // here; if she is dead, the skin and the fallen face replace it.
        if (!YagamiGone(s)) {
            if (!s.girl_dead[Girl::YAGAMI]) {
                Trigger(goKao, "init");
            } else {
                Show(goKao_skin);
                Hide(goKao);
                Show(goKaoFall);
                Trigger(animFaceInflame, "on");
            }
        }
    }
}

void _4f_laser_blade_controller::_Destroy() {
    if (AudioSingle* blade = BladeChannel()) blade->FadeSound(BLADE_FADE);
}

void _4f_laser_blade_controller::OnCliclLever() {
    UserStatus& s = Status();
    // The lever works once: the saved flag turns later pulls away, in this visit and after a
    // return.
    if (s.use_laser_blade) return;
    if (goMiraiDoor) Trigger(goMiraiDoor, "on");
    OpenWay(goArrow_Door);
    // The keyhole is off while the machine runs, so the pedestal cannot be released in the middle
    // of a cut; SlowDown switches it on again at the end.
    if (coKeyHole) coKeyHole->SetEnabled(false);

    s.use_laser_blade = true;
    const bool on_pedestal = !s.blade_pedestal_release;
    // The cut is saved separately, because releasing the pedestal afterwards must not undo it on
    // the next entry.
    if (on_pedestal) s.cut_yagami_face = true;

    Trigger(goLever, "on");
    Trigger(goBlade, "cut");
    for (const auto& gear : goGear) Trigger(gear, "on");
    for (const auto& chain : goChain) Trigger(chain, "on");
    Trigger(animBladeTrail, "on");

    if (on_pedestal) {
        Trigger(goKao, "on");
        Show(goBlood);
        Trigger(goBlood, "on");
    }
    if (AudioSingle* blade = BladeChannel()) blade->PlaySound(1);
    StartRoutine(*this, SlowDown());
}

void _4f_laser_blade_controller::SetMachineSpeed(float speed) {
    // The list holds pointers, so the two vectors are not copied on each frame of the run-down.
    for (const auto* list : {&goGear, &goChain})
        for (const auto& o : *list)
            if (GameObject* g = o.get())
                if (auto* anim = g->GetComponent<Animator>()) anim->speed = speed;
}

Routine _4f_laser_blade_controller::SlowDown() {
    co_await Wait(CABLE_DELAY);
    Trigger(animPowerCable, "on");
    co_await Wait(RUN_DOWN_DELAY);
    // Speed falls in a straight line: 1.5 seconds in, it is 1 - 1.5 / 3 = 0.5. The loop ends
    // without ever setting exactly zero, hence the explicit stop after it.
    for (float t = 0; t < RUN_DOWN_TIME; t += Time::deltaTime()) {
        SetMachineSpeed(1 - t / RUN_DOWN_TIME);
        co_await NextFrame();
    }
    SetMachineSpeed(0);
    co_await NextFrame();
    if (!Status().blade_pedestal_release) PlaySound(SOUND_STOPPED);
    if (coKeyHole) coKeyHole->SetEnabled(true);
}

void _4f_laser_blade_controller::OnClickKeyHole() {
    UserStatus& s = Status();
    // The flag is tested first, so a key is not used on a pedestal already released.
    if (s.blade_pedestal_release || !UseSelected(Item::IsAgatsumaKey)) return;
    Trigger(goPedestal, "on");
    s.blade_pedestal_release = true;
    EnableCollider(goGirl, true);
}

void _4f_laser_blade_controller::OnClickGirl() {
    // The keyhole enables her collider whether or not she lives, so a tap on her body has to be
    // turned away here.
    if (Status().girl_dead[Girl::YAGAMI]) return;
    AskRescue<_4f_laser_blade_controller>(*this, Girl::YAGAMI, -1,
                                          [](_4f_laser_blade_controller& room) { Hide(room.goGirl); });
}

}  // namespace vemra
