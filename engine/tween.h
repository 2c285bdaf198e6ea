#pragma once
// Placeholder until the full system lands.

namespace vemra {

class TweenManager {
public:
    void Update(float dt);
    void KillAll() {}
};

}  // namespace vemra
