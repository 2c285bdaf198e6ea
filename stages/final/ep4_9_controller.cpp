/*
 * Plays a fixed timeline of five beats in one routine begun by _Start, with no input from the
 * player. The rumble and the fades are started and not awaited, so they run on across later beats.
 */
#include "stages/final/ep4_9_controller.h"

#include "engine/rumble.h"
#include "engine/time.h"
#include "sound/audio_loop.h"
#include "stages/final/final_episode.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(ep4_9_Controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ep4_9_Controller, goFade, goCredit, goBase_Dark, goBase_Light, goTorch, psSnow);
}

void ep4_9_Controller::_Start() { StartRoutine(*this, LastScene()); }

Routine ep4_9_Controller::LastScene() {
    // Each beat waits for its time from the start, so the beats never drift.
    const double start = Time::time();
    // If the first beat resumes late at 1.02, the rumble still waits for 2.0 and not 3.02. The
    // small tolerance lets a time a rounding error short of t count as reached.
    auto at = [start](double t) { return Until([start, t] { return Time::time() - start >= t - 1e-6; }); };

    Trigger(goBase_Light, "on");
    co_await at(AT_DARK);
    Hide(goBase_Light);
    Show(goBase_Dark);
    Show(goTorch);
    Trigger(goBase_Dark, "on");

    co_await at(AT_RUMBLE);
    PlaySound(SOUND_RUMBLE);
    Trigger(goBase_Dark, "dark");
    // Begun at 2.0 and lasting 3.2 seconds, it runs to 5.2, past the end of the snow but not into
    // the abyss fade.
    StartRumble(goBase, RUMBLE_DEPTH, RUMBLE_TIME, RUMBLE_FLASHES);

    co_await at(AT_SNOW_STOPS);
    for (const auto& snow : psSnow)
        if (ParticleSystem* ps = snow.get()) ps->Stop();
    if (GameObject* torch = goTorch.get())
        if (auto* sr = torch->GetComponent<SpriteRenderer>())
            Tweens::Fade(Handle<SpriteRenderer>(sr), 0, TORCH_FADE).SetEase(Ease::OutQuad);

    co_await at(AT_ABYSS_FADES);
    if (AudioLoop* abyss = final_episode::Abyss()) abyss->FadeOutLoop(ABYSS_FADE);

    // The torch fade (4.5 plus 1.5) and the abyss fade (5.5 plus 0.5) both end at 6.0, half a
    // second before the credit.
    co_await at(AT_CREDIT);
    Show(goCredit);
}

}  // namespace vemra
