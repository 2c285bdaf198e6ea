#pragma once
// The roof's acid pool. Turning the drain valve opens the container beside it
// (the copper board lies inside) and lets the acid run down the pipe that rains
// on Utsunomiya in 8F; the level falls by one each step. The copper board set in
// its socket reacts in the acid and powers the charger next door for as long as
// there is acid left. Once shallow, the golden key on the bottom can be reached.
#include "core/stage_object.h"
#include "engine/routine.h"
#include "engine/sprite_library.h"

namespace vemra {

class Animator;

class _9r_acidpool_controller : public StageObject {
    VEMRA_COMPONENT(_9r_acidpool_controller)
public:
    Handle<GameObject> goAcid;      // the acid's surface
    Handle<GameObject> goCopper;    // the board in its socket, its picture off until set
    Handle<GameObject> goEFX_stable;
    Handle<GameObject> goEFX_drain;
    Handle<GameObject> goEFX_react;
    Handle<GameObject> goEFX_drain_shallow;
    Handle<GameObject> goEFX_react_shallow;
    Handle<GameObject> goValveHandle;  // with an animator and a collider
    Handle<Animator> animContainer;
    Handle<GameObject> goItemCopper;
    Handle<GameObject> goItemKey;
    Handle<GameObject> trArrow_left;
    SpriteRef spPoolShallow;

    static constexpr float DREIN_Y_BOTTOM = 14.5f;
    static constexpr float DREIN_Y_DEPTH = 8.0f;
    static constexpr int POOL_LEVEL_SHALLOW = 8;
    static constexpr int SOUND_COPPER = 66;
    static constexpr float DRAIN_EFFECT_DELAY = 1.0f;
    static constexpr float DRAIN_FADE_IN = 1.0f;
    static constexpr float REACT_DELAY = 0.5f;
    static constexpr float LOOP_FADE_IN = 0.5f;
    static constexpr float LOOP_FADE_OUT = 1.0f;

    // Where the surface stands for a level of 9 and above.
    static float SurfaceY(int level);

    void OnClickHandle();
    void OnClickCopperSocket();

protected:
    void _Start() override;
    void _Destroy() override;

private:
    Routine StartDraining();
    Routine StartReaction();
    // The reaction's bubbles for the level, the shallow ones below 9.
    void ShowReaction(int level);
};

}  // namespace vemra
