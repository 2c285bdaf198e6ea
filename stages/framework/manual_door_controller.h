#pragma once
// A door pushed open by hand: the room changes a moment after it starts to move.
#include "engine/registry.h"

namespace vemra {

class ManualDoorController : public Component {
    VEMRA_COMPONENT(ManualDoorController)
public:
    Handle<GameObject> goDoor;  // carries the door's animator

    void OnClickDoor(int destination_stage);

    static constexpr int SOUND_DOOR = 64;
    static constexpr float CHANGE_DELAY = 0.1f;
};

}  // namespace vemra
