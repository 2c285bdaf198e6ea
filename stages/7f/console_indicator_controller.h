#pragma once
// The two CPU bar graphs on the medicine machine's console: the first fills with
// the first six runs, the second with the next; with the servers of 7F and 8F
// joined both graphs rise together, two runs a bar.
#include <vector>

#include "engine/registry.h"
#include "engine/sprite.h"

namespace vemra {

class SpriteRenderer;
class UserStatus;

class console_indicator_controller : public Component {
    VEMRA_COMPONENT(console_indicator_controller)
public:
    std::vector<SpriteRef> spGraph;                 // bars, [0] empty to [6] full
    std::vector<Handle<SpriteRenderer>> srCpu;      // graph 0 and graph 1

    static constexpr int FULL_BAR = 6;

    // The shaft low and the key hole of 8F joined: each run counts twice.
    static bool IsDoubled(const UserStatus& s);
    // One run of the machine: the progress goes on and the graphs follow.
    void Progress();

protected:
    void Start() override;

private:
    void Draw(int graph, int bar);
};

}  // namespace vemra
