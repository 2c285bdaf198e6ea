#pragma once
// Placeholder until the full system lands.

namespace vemra {

class AnimatorSystem {
public:
    void Update(float dt);
};

}  // namespace vemra
