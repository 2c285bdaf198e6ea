#pragma once
// Placeholder until the full system lands.

namespace vemra {

class AudioSystem {
public:
    void Update(float dt);
};

}  // namespace vemra
