#pragma once
// The ball thrown at the scissors: one push when it appears, then physics; it
// goes once it has dropped out of the room.
#include "engine/registry.h"

namespace vemra {

class BallThrowController : public Component {
    VEMRA_COMPONENT(BallThrowController)
public:
    static constexpr float THROW_FORCE_X = 350.0f;
    static constexpr float THROW_FORCE_Y = 700.0f;
    static constexpr float OUT_OF_ROOM_Y = -128.0f;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace vemra
