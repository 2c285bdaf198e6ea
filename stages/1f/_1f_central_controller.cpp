#include "stages/1f/_1f_central_controller.h"

#include "core/config.h"
#include "engine/animator.h"
#include "engine/particles.h"
#include "engine/tween.h"
#include "sound/audio_single.h"
#include "stages/1f/ground_floor.h"

namespace vemra {

using namespace ground_floor;

VEMRA_REGISTER(_1f_central_controller) {
    t.base<StageObject>();
    t.field("goUpperShaft", &_1f_central_controller::goUpperShaft);
    t.field("goPowerCable", &_1f_central_controller::goPowerCable);
    t.field("goPowerOn", &_1f_central_controller::goPowerOn);
    t.field("psSandSplash", &_1f_central_controller::psSandSplash);
    t.field("trBase", &_1f_central_controller::trBase);
    t.method("OnClickPowerCable", &_1f_central_controller::OnClickPowerCable);
}

namespace {

bool PanelBlackedOut(const UserStatus& s) { return s.blackout_on_solarpanel == Config::BLACKOUT_PANEL_NEW; }

void Show(const Handle<GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void _1f_central_controller::_Start() {
    const UserStatus& s = Status();
    ShowCable(s.central_shaft_cable);
    if (s.central_shaft_cable && s.central_main_power && !PanelBlackedOut(s)) Show(goPowerOn, true);
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW) SetUpperShaft("init_down");
}

void _1f_central_controller::OnDisable() { Tweens::KillAll(); }

void _1f_central_controller::ShowCable(bool attached) {
    if (goPowerCable.size() > 0) Show(goPowerCable[0], !attached);
    if (goPowerCable.size() > 1) Show(goPowerCable[1], attached);
}

void _1f_central_controller::SetUpperShaft(const char* trigger) {
    if (goUpperShaft)
        if (auto* anim = goUpperShaft->GetComponent<Animator>()) anim->SetTrigger(trigger);
}

void _1f_central_controller::OnClickPowerCable() {
    UserStatus& s = Status();
    s.central_shaft_cable = !s.central_shaft_cable;
    const bool attached = s.central_shaft_cable;
    ShowCable(attached);
    PlaySound(SOUND_CABLE);

    // A sunk shaft without power stays where it is whichever way the cable goes.
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW && (!s.central_main_power || PanelBlackedOut(s)))
        return;

    TiltBase();
    if (attached) {
        Show(goPowerOn, true);
        s.central_shaft_pos = Config::MAIN_SHAFT_LEVEL_NORMAL;
        SetUpperShaft("up");
    } else {
        Show(goPowerOn, false);
        s.central_shaft_pos = Config::MAIN_SHAFT_LEVEL_LOW;
        SetUpperShaft("down");
    }
    if (psSandSplash) psSandSplash->Play();

    if (s.cut_yagami_face && !s.blade_pedestal_release && s.IsGirlActive(Girl::YAGAMI)) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundDelay(SOUND_YAGAMI, YAGAMI_SOUND_DELAY);
        if (GameController* gc = GameController::Instance()) gc->GirlDead(Girl::YAGAMI, YAGAMI_DEATH_DELAY);
    }
}

void _1f_central_controller::TiltBase() {
    if (UIController* ui = UIController::Find()) ui->InterceptInput(true);
    Show(goArrow, false);
    if (AudioManager* audio = AudioManager::Instance())
        if (AudioSingle* shaft = audio->GetAudioSingle_shaft()) shaft->PlaySound(1);
    if (!trBase) {
        if (UIController* ui = UIController::Find()) ui->InterceptInput(false);
        Show(goArrow, true);
        return;
    }
    Tweens::Kill(trBase);
    trBase->SetLocalPosition({0, 0});
    Handle<GameObject> base = trBase;
    Handle<GameObject> arrows = goArrow;
    Tweens::MoveY(trBase, TILT_DEPTH, TILT_TIME)
        .SetEase(Ease::Flash, TILT_FLASHES)
        .OnComplete([base, arrows] {
            if (base) base->SetLocalPosition({0, 0});
            if (UIController* ui = UIController::Find()) ui->InterceptInput(false);
            Show(arrows, true);
        });
}

}  // namespace vemra
