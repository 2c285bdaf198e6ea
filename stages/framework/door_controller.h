#pragma once
// A door that swings open and leads to another room at once.
#include "engine/registry.h"

namespace vemra {

class Animator;

class DoorController : public Component {
    VEMRA_COMPONENT(DoorController)
public:
    Handle<Animator> animDoor;

    void OnOpenDoor(int nStage);
    // The same with the glass door's sound.
    void OnOpenDoor_Glass(int nStage);

    static constexpr int SOUND_DOOR = 3;
    static constexpr int SOUND_GLASS_DOOR = 4;

private:
    void Open(int nStage, int sound);
};

}  // namespace vemra
