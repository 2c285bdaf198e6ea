#pragma once
// Relays that animation clips call at marked frames: show or hide an object,
// enable a collider, start the next animation, free the HUD, play a sound.
#include "engine/registry.h"
#include "ui/input_lock.h"

namespace vemra {

class Collider2D;

class AnimationEvent : public Component {
    VEMRA_COMPONENT(AnimationEvent)
public:
    Handle<GameObject> goActive;
    Handle<GameObject> goDeactive;
    Handle<Collider2D> colToEnable;

    void ActiveObject();
    void DeactiveObject();
    void EnableCollider();
    // Triggers "on" on goActive's animator, if goActive is shown.
    void StartAnimation();
    // Keeps input blocked until a clip calls UIInteruptFree or the relay goes.
    void HoldInput(InputLock lock) { input_lock_ = std::move(lock); }
    // Releases the relay's own hold on input and brings the menu button back;
    // a hold of the room's or anyone else's stays.
    void UIInteruptFree();
    void PlaySound(int nSound);
    void PlaySoundKeepVolume(int nSound);

private:
    InputLock input_lock_;
};

}  // namespace vemra
