#include "stages/1f/_1f_tainted_area_controller.h"

#include "core/config.h"
#include "engine/animator.h"
#include "engine/components.h"
#include "engine/tween.h"
#include "stages/1f/ground_floor.h"

namespace vemra {

using namespace ground_floor;

VEMRA_REGISTER(_1f_tainted_area_controller) {
    t.base<StageObject>();
    t.field("goFlowerPot", &_1f_tainted_area_controller::goFlowerPot);
    t.field("goTsuta", &_1f_tainted_area_controller::goTsuta);
    t.field("goPond", &_1f_tainted_area_controller::goPond);
    t.field("goArrow_Up", &_1f_tainted_area_controller::goArrow_Up);
    t.field("goBud", &_1f_tainted_area_controller::goBud);
    t.method("OnClickPond", &_1f_tainted_area_controller::OnClickPond);
}

namespace {

// Shows the object see-through and fades it in.
void FadeIn(GameObject* o, float duration) {
    if (!o) return;
    o->SetActive(true);
    if (auto* sr = o->GetComponent<SpriteRenderer>()) {
        sr->color.a = 0;
        Tweens::Fade(Handle<SpriteRenderer>(sr), 1, duration);
    }
}

}  // namespace

GameObject* _1f_tainted_area_controller::At(const std::vector<Handle<GameObject>>& list, std::size_t i) const {
    return i < list.size() ? list[i].get() : nullptr;
}

void _1f_tainted_area_controller::OpenBud(std::size_t i) const {
    if (GameObject* bud = At(goBud, i))
        if (auto* anim = bud->GetComponent<Animator>()) anim->SetTrigger("on");
}

void _1f_tainted_area_controller::_Start() {
    const UserStatus& s = Status();
    if (s.ground_purified) {
        if (GameObject* o = At(goPond, 0)) o->SetActive(false);
        if (GameObject* o = At(goPond, 1)) o->SetActive(true);
    }
    if (!s.flower_pot_fell) return;
    if (goFlowerPot) goFlowerPot->SetActive(true);
    const bool grown = s.plant_glow_step >= IVY_GROWN_STEP;
    if (grown && goArrow_Up) goArrow_Up->SetActive(true);
    const std::size_t ivy = s.ground_purified ? 2 : grown ? 1 : 0;
    if (GameObject* o = At(goTsuta, ivy)) o->SetActive(true);
}

void _1f_tainted_area_controller::OnClickPond() {
    if (SelectedItem() != Item::DETERGENT) return;
    UseUpSelected();
    if (GameObject* o = At(goPond, 0)) o->SetActive(false);
    FadeIn(At(goPond, 1), POND_FADE_TIME);
    PlaySound(SOUND_POND);
    Status().ground_purified = true;

    Handle<_1f_tainted_area_controller> self(this);
    auto seq = Tweens::Sequence();
    seq.AppendInterval(FIRST_BUD_DELAY)
        .AppendCallback([self] {
            if (self) self->OpenBud(0);
        })
        .AppendInterval(SECOND_BUD_DELAY)
        .AppendCallback([self] {
            if (!self) return;
            self->OpenBud(1);
            FadeIn(self->At(self->goTsuta, 2), IVY_FADE_TIME);
        })
        .SetTarget(this);
}

}  // namespace vemra
