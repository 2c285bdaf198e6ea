#pragma once
// Marks the elevator car; the hall controller does all the work.
#include "engine/registry.h"

namespace vemra {

class ev_cargo_controller : public Component {
    VEMRA_COMPONENT(ev_cargo_controller)
};

}  // namespace vemra
