#pragma once
// Relays that animation clips call at marked frames: show or hide an object,
// enable a collider, start the next animation, free the HUD, play a sound.
#include "engine/registry.h"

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
    // Ends the HUD's input interception and brings the menu button back.
    void UIInteruptFree();
    void PlaySound(int nSound);
    void PlaySoundKeepVolume(int nSound);
};

}  // namespace vemra
