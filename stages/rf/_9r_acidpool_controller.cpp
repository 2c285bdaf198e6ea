/*
 * Rebuilds the pool from the status on entry, then handles the two things the player can do here:
 * turn the valve and set the copper board. Each handler writes its flag at once and leaves the
 * delayed loop and bubbles to a routine, so leaving early loses no progress and the next _Start
 * shows the result. The drain level is only read here, and the surface is placed only on entry, so
 * it does not sink while the player watches.
 */
#include "stages/rf/_9r_acidpool_controller.h"

#include "core/config.h"
#include "engine/components.h"
#include "sound/audio_loop.h"
#include "sound/audio_manager.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_9r_acidpool_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_9r_acidpool_controller, goAcid, goCopper, goEFX_stable, goEFX_drain, goEFX_react,
                 goEFX_drain_shallow, goEFX_react_shallow, goValveHandle, animContainer, goItemCopper, goItemKey,
                 trArrow_left, spPoolShallow);
    VEMRA_METHODS(_9r_acidpool_controller, OnClickHandle, OnClickCopperSocket);
}

namespace {

AudioLoop* DrainLoop() {
    AudioManager* audio = Sound();
    return audio ? audio->GetAudioLoop_pool_draining() : nullptr;
}

AudioLoop* ReactLoop() {
    AudioManager* audio = Sound();
    return audio ? audio->GetAudioLoop_acid_react() : nullptr;
}

void FadeIn(AudioLoop* loop, float seconds) {
    if (loop) loop->PlayFade(seconds, 0, 1);
}

void ShowPicture(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.get())
        if (auto* picture = o->GetComponent<SpriteRenderer>()) picture->SetEnabled(shown);
}

bool Shows(const Handle<GameObject>& object) {
    const GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

}  // namespace

// At DRAIN_LEVEL_MAX the quotient is the full depth, so the surface stands at 14.5 + 8 = 22.5.
// Below that it drops in whole units, and neighbouring levels can share a height.
float _9r_acidpool_controller::SurfaceY(int level) {
    // Truncated toward zero: level 9 stands 2 units above the bottom, not 2.77.
    return DREIN_Y_BOTTOM + static_cast<float>(static_cast<int>(static_cast<float>(level) * DREIN_Y_DEPTH /
                                                                 static_cast<float>(Config::DRAIN_LEVEL_MAX)));
}

void _9r_acidpool_controller::_Start() {
    const UserStatus& s = Status();
    const int level = s.acid_pool_drain_level;
    // Out of reach: the copper until the container opens, the key under the acid.
    EnableCollider(goItemCopper, false);
    EnableCollider(goItemKey, false);
    ShowPicture(goCopper, s.set_copper_board);

    if (s.drain_acid_pool) {
        Trigger(animContainer, "init");
        EnableCollider(goValveHandle, false);
        if (Shows(goItemCopper)) EnableCollider(goItemCopper, true);
        // At level 0 the surface is hidden, from 1 to 8 it keeps its place and takes the shallow
        // picture, and from 9 up it is moved to SurfaceY.
        if (level <= 0) {
            Hide(goAcid);
        } else if (level > POOL_LEVEL_SHALLOW) {
            if (GameObject* acid = goAcid.get()) acid->SetPosition({acid->position().x, SurfaceY(level)});
        } else if (GameObject* acid = goAcid.get()) {
            if (auto* picture = acid->GetComponent<SpriteRenderer>()) picture->sprite = spPoolShallow;
        }
        if (level > 0) FadeIn(DrainLoop(), LOOP_FADE_IN);
        // Level 0 passes this test too, so the key stays within reach in an empty pool until it is
        // taken.
        if (level <= POOL_LEVEL_SHALLOW && !s.IsAcquisitionItem(Item::GOLDEN_KEY_3)) EnableCollider(goItemKey, true);
    }

    // The board goes before the draining: with both flags set only the reaction's bubbles show,
    // while the drain loop started above plays on beside the react loop.
    if (s.set_copper_board) {
        if (level > 0) {
            Hide(goEFX_stable);
            ShowReaction(level);
            FadeIn(ReactLoop(), LOOP_FADE_IN);
        }
    } else if (s.drain_acid_pool && level > 0) {
        Hide(goEFX_stable);
        Show(level <= POOL_LEVEL_SHALLOW ? goEFX_drain_shallow : goEFX_drain);
    }

    if (s.central_shaft_pos != Config::MAIN_SHAFT_LEVEL_LOW)
        if (GameObject* arrow = trArrow_left.get()) arrow->SetPosition({arrow->position().x, 0});
}

void _9r_acidpool_controller::ShowReaction(int level) {
    Show(level <= POOL_LEVEL_SHALLOW ? goEFX_react_shallow : goEFX_react);
}

void _9r_acidpool_controller::_Destroy() {
    for (AudioLoop* loop : {DrainLoop(), ReactLoop()})
        if (loop && loop->IsLoopPlaying()) loop->FadeOutLoop(LOOP_FADE_OUT);
}

void _9r_acidpool_controller::OnClickHandle() {
    UserStatus& s = Status();
    if (s.drain_acid_pool) return;
    Trigger(goValveHandle, "on");
    EnableCollider(goValveHandle, false);
    EnableCollider(goItemCopper, true);
    Trigger(animContainer, "on");
    s.drain_acid_pool = true;
    StartRoutine(*this, StartDraining());
}

Routine _9r_acidpool_controller::StartDraining() {
    co_await Wait(DRAIN_EFFECT_DELAY);
    FadeIn(DrainLoop(), DRAIN_FADE_IN);
    // Asked after the wait, not before it. A board set 0.6 s after the valve has its flag by the 1
    // s mark, though its bubbles come only at 1.1 s; the draining bubbles are then skipped and
    // StartReaction makes the change alone.
    if (!Status().set_copper_board) {
        Hide(goEFX_stable);
        Show(goEFX_drain);
    }
}

void _9r_acidpool_controller::OnClickCopperSocket() {
    if (!UseSelected(Item::COPPER)) return;
    ShowPicture(goCopper, true);
    PlaySound(SOUND_COPPER);
    Status().set_copper_board = true;
    StartRoutine(*this, StartReaction());
}

Routine _9r_acidpool_controller::StartReaction() {
    co_await Wait(REACT_DELAY);
    // Either the stable or a draining effect may be showing, depending on whether the valve was
    // turned, so all of them are hidden before the reaction shows.
    Hide(goEFX_stable);
    Hide(goEFX_drain);
    Hide(goEFX_drain_shallow);
    ShowReaction(Status().acid_pool_drain_level);
    FadeIn(ReactLoop(), LOOP_FADE_IN);
}

}  // namespace vemra
