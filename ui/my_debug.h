#pragma once
// A debug preset: placed in the main scene, it sets up a state deep into the game
// (the main gate open, the shaft cable in, the telepods connected, two items held).
// No shipped scene carries it.
#include "engine/registry.h"

namespace vemra {

class MyDebug : public Component {
    VEMRA_COMPONENT(MyDebug)

protected:
    void Start() override;
};

}  // namespace vemra
