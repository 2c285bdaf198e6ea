/*
 * Runs the credit rolls, each as one routine begun in Start. A, D and E record their ending
 * through init before rolling, while B and C record none. The rolls end differently: A and D open
 * the ending panel, B changes the stage, E does one or the other, and C only raises a flag. The
 * pictures fade on their own tweens, so the waits in the routines have to match the fade lengths.
 */
#include "story/credit_controllers.h"

#include "core/config.h"
#include "core/game_controller.h"
#include "core/user_profile.h"
#include "engine/components.h"
#include "engine/tween.h"
#include "sound/audio_manager.h"

namespace vemra {

VEMRA_REGISTER(CreditA_Controller) {
    t.base<EpilogueController>();
    VEMRA_FIELDS(CreditA_Controller, goCredit);
}

VEMRA_REGISTER(CreditB_Controller) {
    VEMRA_FIELDS(CreditB_Controller, goFade, goKako, next_stage_id);
    t.exit("next_stage_id", "immediate");
}

VEMRA_REGISTER(CreditC_Controller) {
    VEMRA_FIELDS(CreditC_Controller, goCredit);
}

VEMRA_REGISTER(CreditD_Controller) {
    t.base<EpilogueController>();
    VEMRA_FIELDS(CreditD_Controller, goCredit, goLast, goKakoHead);
    // The roll's texts ride on the object itself; a list of them is kept only
    // for scenes that fade some apart.
    t.optional({"goCredit"});
}

VEMRA_REGISTER(CreditE_Controller) {
    t.base<EpilogueController>();
    VEMRA_FIELDS(CreditE_Controller, goFade, next_stage_id);
    t.exit("next_stage_id", "immediate");
}

namespace {

SpriteRenderer* Picture(const Handle<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->GetComponent<SpriteRenderer>() : nullptr;
}

// White (or the picture's own colour) with alpha 0, shown.
void ShowClear(const Handle<GameObject>& o, bool white) {
    GameObject* g = o.get();
    if (!g) return;
    // Alpha is cleared before the object is activated, so the picture cannot flash up at its old
    // opacity.
    if (SpriteRenderer* sr = g->GetComponent<SpriteRenderer>())
        sr->color = white ? Color{1, 1, 1, 0} : Color{sr->color.r, sr->color.g, sr->color.b, 0};
    g->SetActive(true);
}

TweenRef FadeTo(const Handle<GameObject>& o, float alpha, float seconds) {
    SpriteRenderer* sr = Picture(o);
    return sr ? Tweens::Fade(Handle<SpriteRenderer>(sr), alpha, seconds) : TweenRef{};
}

// Moves the roll's own object up to the height, evenly, and waits for it.
Routine RollTo(Component& self, float y, float seconds) {
    TweenRef roll = Tweens::MoveY(Handle<GameObject>(&self.gameObject()), y, seconds).SetEase(Ease::Linear);
    co_await Done(roll);
}

void ChangeStageNow(int stage_id) {
    if (GameController* gc = GameController::Instance()) gc->ChangeStageImmediately(stage_id);
}

void PlayMusic(int n) {
    if (AudioManager* am = AudioManager::Instance()) am->PlayMusic(n);
}

}  // namespace

// Returns at once; the rest runs in tween callbacks over 1 + hold + 1 seconds, so a caller that
// needs the end must wait that long itself.
void FadeCreditInAndOut(const Handle<GameObject>& credit, float hold) {
    if (!credit) return;
    ShowClear(credit, true);
    // The handle and the hold are captured by value because the callbacks run long after this call
    // has returned.
    FadeTo(credit, 1, 1).OnComplete([credit, hold] {
        FadeTo(credit, 0, 1).SetDelay(hold).OnComplete([credit] {
            if (GameObject* g = credit.get()) g->SetActive(false);
        });
    });
}

// A: recorded when the roll starts, before anything of it shows.
void CreditA_Controller::Start() {
    init(Config::END_TYPE_A);
    StartRoutine(*this, Roll());
}

Routine CreditA_Controller::Roll() {
    co_await Wait(FIRST_WAIT);
    for (size_t i = 0; i < goCredit.size(); ++i) {
        FadeCreditInAndOut(goCredit[i], HOLD);
        // A picture takes 1 + 3 + 1 = 5 seconds, the same as NEXT_WAIT, so one is gone as the next
        // begins. The last skips this wait and gets LAST_WAIT instead, 18 seconds from its start.
        if (i + 1 < goCredit.size()) co_await Wait(NEXT_WAIT);
    }
    co_await Wait(LAST_WAIT);
    ShowEndType();
}

void CreditB_Controller::Start() { StartRoutine(*this, Roll()); }

Routine CreditB_Controller::Roll() {
    co_await RollTo(*this, ROLL_TO, ROLL_TIME);
    // Hidden before the white starts to come up, not under it.
    if (GameObject* kako = goKako.get()) kako->SetActive(false);
    ShowClear(goFade, true);
    TweenRef fade = FadeTo(goFade, 1, FADE_TIME).SetEase(Ease::Linear);
    // The stage changes only once the white is complete.
    co_await Done(fade);
    ChangeStageNow(next_stage_id);
}

void CreditC_Controller::Start() { StartRoutine(*this, Roll()); }

Routine CreditC_Controller::Roll() {
    co_await Wait(FIRST_WAIT);
    for (size_t i = 0; i < goCredit.size(); ++i) {
        FadeCreditInAndOut(goCredit[i], HOLD);
        // Again equal to one picture's length, 1 + 2 + 1 = 4 seconds.
        if (i + 1 < goCredit.size()) co_await Wait(NEXT_WAIT);
    }
    // The last one's fade in, hold and fade out.
    co_await Wait(1 + HOLD + 1);
    // Set even for an empty list, after FIRST_WAIT and the final wait: 5 + 4 = 9 seconds.
    finished_ = true;
}

void CreditD_Controller::Start() {
    init(Config::END_TYPE_D);
    PlayMusic(MUSIC);
    // Both pictures start as clear white, the state from which Roll fades them in.
    for (const auto& o : {goLast, goKakoHead})
        if (SpriteRenderer* sr = Picture(o)) sr->color = Color{1, 1, 1, 0};
    StartRoutine(*this, Roll());
}

Routine CreditD_Controller::Roll() {
    co_await RollTo(*this, ROLL_TO, ROLL_TIME);
    // The deaths come after the roll and before the panel is opened.
    if (GameController* gc = GameController::Instance()) {
        gc->GirlDeadWithoutVoice(Girl::TANAKA, 0);
        gc->GirlDeadWithoutVoice(Girl::YAGAMI, 0);
        gc->GirlDeadWithoutVoice(Girl::AGATSUMA, 0);
    }
    if (GameObject* last = goLast.get()) last->SetActive(true);
    for (const auto& o : {goLast, goKakoHead}) {
        // Two tweens share each renderer: the fade in takes the first 3 seconds, and the tint to
        // black waits until 6 and ends at 12, so they do not overlap.
        FadeTo(o, 1, LAST_FADE).SetEase(Ease::InQuad);
        if (SpriteRenderer* sr = Picture(o))
            Tweens::Tint(Handle<SpriteRenderer>(sr), Color::Black(), BLACK_TIME)
                .SetEase(Ease::Linear)
                .SetDelay(BLACK_DELAY);
    }
    // Not held back for those tweens, which have only just started.
    ShowEndType();
}

bool CreditE_Controller::ContinuesToEpisode() {
    const UserStatus& s = UserProfile::Status();
    // All four conditions must hold. The exposure limit is inclusive: 5 still goes on, 6 does not.
    return s.GetRescueCount() == Girl::MAX_GIRL_COUNT && s.girl_rescued[Girl::AGATSUMA] && s.syringe_injected &&
           s.expose_acid_to_body <= EXPOSURE_LIMIT;
}

void CreditE_Controller::Start() {
    init(Config::END_TYPE_E);
    PlayMusic(MUSIC);
    StartRoutine(*this, Roll());
}

Routine CreditE_Controller::Roll() {
    co_await RollTo(*this, ROLL_TO, ROLL_TIME);
    // Asked only after the 25-second roll, so the record as it stands then decides.
    if (!ContinuesToEpisode()) {
        ShowEndType();
        co_return;
    }
    co_await Wait(FADE_DELAY);
    // Keeps the picture's own colour, where B's fade forces white.
    ShowClear(goFade, false);
    TweenRef fade = FadeTo(goFade, 1, FADE_TIME);
    co_await Done(fade);
    ChangeStageNow(next_stage_id);
}

}  // namespace vemra
