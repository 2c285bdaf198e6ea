/*
 * Opens with the stage move, the fade and the cheer together, then Play starts the timeline and
 * the lights once the three seconds are up. Nothing after that first wait is waited for, so the
 * light effects run side by side.
 */
#include "stages/story/ep1_2_controller.h"

#include "stages/framework/room.h"
#include "stages/story/story_scene.h"

namespace vemra {

using namespace room;
using namespace story;

VEMRA_REGISTER(Ep1_2_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(Ep1_2_Controller, trStage, goStage_Lit, goYagami, srBack, goRay, pdLivehouse, goFade);
}

void Ep1_2_Controller::_Start() {
    Tweens::MoveY(trStage, -12, 3);
    // Starts from the cover's own colour, and from black only when it has no picture.
    FadeFrom(goFade, Picture(goFade) ? Picture(goFade)->color : Color::Black(), 3, Ease::OutQuad);
    PlaySound(SOUND_CHEER);
    StartRoutine(*this, Play());
}

Routine Ep1_2_Controller::Play() {
    co_await Wait(3);
    if (pdLivehouse) pdLivehouse->Play();
    constexpr Color dim = Color32{136, 136, 136, 255};
    // Dimmed before it is shown, or the lit stage would appear at full brightness for a moment.
    SetTint(goStage_Lit, dim);
    SetTint(goYagami, dim);
    Show(goStage_Lit);
    TintTo(goStage_Lit, Color::White(), 1, Ease::OutQuad);
    TintTo(goYagami, Color::White(), 1, Ease::OutQuad);
    if (SpriteRenderer* ray = Picture(goRay)) {
        // The ray starts clear, flares in 0.1 seconds, dies away over 1.5 and is then hidden.
        ray->color.a = 0;
        Show(goRay);
        Handle<GameObject> r = goRay;
        Tweens::Sequence()
            .Append(AlphaTo(goRay, 1, 0.1f, Ease::OutQuad))
            .Append(AlphaTo(goRay, 0, 1.5f, Ease::OutQuad))
            .AppendCallback([r] { Hide(r); })
            .SetTarget(goRay);
    }
    if (srBack) {
        SequenceRef cycle = Tweens::Sequence();
        // Four tints of 3 seconds make a 12-second cycle, so six cycles last 72 seconds.
        for (Color c : {Color{1, 0.5f, 0.5f, 1}, Color{0.5f, 0.5f, 1, 1}, Color{0.5f, 1, 0.5f, 1},
                        Color{1, 0.5f, 0.5f, 1}})
            cycle.Append(Tweens::Tint(srBack, c, 3));
        cycle.SetLoops(BACK_CYCLES).SetTarget(srBack);
    }
}

void Ep1_2_Controller::_Destroy() {
    KillTweensUnder(gameObject());
}

}  // namespace vemra
