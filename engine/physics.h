#pragma once
// Placeholder until the full system lands.

namespace vemra {

class PhysicsWorld {
public:
    void Update(float dt);
};

}  // namespace vemra
