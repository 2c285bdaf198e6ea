/*
 * Holds the medicine progress rules and draws them as two bar graphs. Start() draws the saved
 * count, while Progress() advances it by one or two and redraws what changed. IsDoubled() picks
 * the mode for both and is used by other rooms too.
 */
#include "stages/7f/console_indicator_controller.h"

#include "core/config.h"
#include "engine/components.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(console_indicator_controller) {
    VEMRA_FIELDS(console_indicator_controller, spGraph, srCpu);
}

bool console_indicator_controller::IsDoubled(const UserStatus& s) {
    return s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW && s.server_inter_connect;
}

// Indices outside either list draw nothing.
void console_indicator_controller::Draw(int graph, int bar) {
    if (graph < 0 || graph >= static_cast<int>(srCpu.size()) || bar < 0 || bar >= static_cast<int>(spGraph.size()))
        return;
    if (SpriteRenderer* r = srCpu[static_cast<std::size_t>(graph)].get()) r->sprite = spGraph[static_cast<std::size_t>(bar)];
}

void console_indicator_controller::Start() {
    const UserStatus& s = Status();
    const int p = s.medicine_machine_progress;
    if (IsDoubled(s)) {
        // Integer division: an odd 7 shows 3 bars on each graph.
        Draw(0, p / 2);
        Draw(1, p / 2);
    } else if (p <= FULL_BAR) {
        Draw(0, p);
    } else {
        Draw(0, FULL_BAR);
        // With p = 8, graph 0 is full at 6 and graph 1 shows 2.
        Draw(1, p - FULL_BAR);
    }
}

void console_indicator_controller::Progress() {
    UserStatus& s = Status();
    const int p = s.medicine_machine_progress;
    // At the goal, further runs change nothing.
    if (p >= Config::CREATE_MEDICINE_STEP) return;
    if (IsDoubled(s)) {
        s.medicine_machine_progress = p + 2;
        Draw(0, (p + 2) / 2);
        Draw(1, (p + 2) / 2);
    } else {
        s.medicine_machine_progress = p + 1;
        if (p + 1 <= FULL_BAR)
            Draw(0, p + 1);
        else
            Draw(1, p + 1 - FULL_BAR);
    }
}

}  // namespace vemra
