#pragma once
// The torch of the last scene breaking apart: its five pieces fly, blink out to
// black and fade, and are gone three seconds after it broke.
#include <vector>

#include "engine/registry.h"

namespace vemra {

class TorchBrokeController : public Component {
    VEMRA_COMPONENT(TorchBrokeController)
public:
    std::vector<Handle<GameObject>> goPiece;  // five, each with a rigid body and a picture

    static constexpr int SOUND_BREAK = 145;
    static constexpr float PIECE_FADE = 0.5f;
    static constexpr float PIECES_GONE = 3.0f;

    struct Push {
        float force_x, force_y, torque;
        float darken;  // seconds to opaque black
        int flashes;
    };
    static constexpr Push kPush[] = {
        {-400, 200, -800, 1.0f, 30}, {-200, 400, -400, 1.2f, 35}, {150, 150, 1000, 1.0f, 30},
        {200, 400, 400, 1.2f, 35},   {400, 200, 800, 1.0f, 30},
    };

protected:
    void Start() override;
};

}  // namespace vemra
