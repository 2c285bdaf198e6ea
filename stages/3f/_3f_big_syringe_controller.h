#pragma once
// Agatsuma bound beside a big syringe. Turning its handle drives the needle into
// her arm, and from then on she bleeds with every step through the floor onto the
// 2F plate, where a tub may catch it; the scissors cut her ropes. The slide of the
// syringe's cover bares a golden key.
#include <vector>

#include "core/stage_object.h"
#include "engine/routine.h"
#include "engine/sprite_library.h"

namespace vemra {

class Animator;

class _3f_big_syringe_controller : public StageObject {
    VEMRA_COMPONENT(_3f_big_syringe_controller)
public:
    Handle<GameObject> goHandle;
    Handle<GameObject> goNeedle;
    Handle<GameObject> goCover;
    Handle<Animator> animGear;
    SpriteRef spGirl_pained;  // her look once the needle is in; the binding's animator turns to it
    Handle<GameObject> goGirl_bind;  // with an animator: "on" the needle goes in, "init" it is in
    Handle<GameObject> goBloodStream;
    Handle<GameObject> goBloodNeedle;
    Handle<GameObject> goGirl_free;
    Handle<GameObject> goGirl_free_escape;
    Handle<GameObject> goRope_cut;
    std::vector<Handle<GameObject>> goRope_bind;  // two ropes
    Handle<GameObject> goGirl_free_injured;
    Handle<GameObject> goGirl_dead;
    Handle<GameObject> goGirl_free_dead;
    Handle<GameObject> goBlood_floor;
    Handle<GameObject> goItemKey;

    // Where the needle and the cover stand once the handle has been turned.
    static constexpr Vec2 NEEDLE_EXPANDED{-32.5f, -26.0f};
    static constexpr Vec2 COVER_EXPANDED{14.0f, -9.0f};
    static constexpr float HANDLE_TURN = 540.0f;  // a turn and a half
    static constexpr float TURN_TIME = 2.0f;
    static constexpr int SOUND_HANDLE = 30;
    static constexpr int SOUND_NEEDLE = 29;
    static constexpr int SOUND_ROPE = 62;
    static constexpr int SOUND_FALL_DEAD = 81;
    static constexpr float NEEDLE_SOUND_DELAY = 1.5f;
    static constexpr float NEEDLE_IN_DELAY = 1.6f;
    static constexpr float STREAM_DELAY = 2.5f;
    static constexpr float STREAM_HIDE_DELAY = 1.0f;
    static constexpr float STREAM_FADE_TIME = 1.0f;
    static constexpr float FALL_DEAD_DELAY = 0.2f;
    // The stream still pours while she has lost no more than two steps of blood.
    static constexpr int STREAM_BLOOD_LEVEL = 58;

    void OnClickHandle();
    void OnClickBindRope();
    void OnClickGirl();

protected:
    void _Start() override;
    void OnDisable() override;

private:
    // The needle reaches her and the blood starts to run.
    Routine Inject();
    // Cut free after she bled out: she slumps to the floor.
    Routine FallDead();
    Routine HideStream();
    void StartStreamLoop();
};

}  // namespace vemra
