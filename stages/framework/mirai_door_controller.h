#pragma once
// The sliding doors of the west elevator halls. A hall's door closes behind the
// player who has just come through it from the paired room.
#include <array>
#include <utility>

#include "engine/registry.h"

namespace vemra {

class MiraiDoorController : public Component {
    VEMRA_COMPONENT(MiraiDoorController)
public:
    Handle<GameObject> goMiraiDoor;  // carries the door's animator
    int stage_id = 0;                // the stage this door stands in

    // (previous stage, this door's stage): the door closes on arrival.
    static constexpr std::array<std::pair<int, int>, 3> CLOSING_PAIRS{{{54, 55}, {34, 35}, {12, 15}}};
    static bool ClosesOnArrival(int previous_stage_id, int door_stage_id);

    // Opens the door; the room changes once it has slid open. No sound.
    void OnClickDoor(int destination_stage);

    static constexpr float CHANGE_DELAY = 0.6f;

protected:
    void Start() override;

private:
    void Trigger(const char* name) const;
};

}  // namespace vemra
