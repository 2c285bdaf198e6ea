#pragma once
// Base of the scene components that record an ending and show the ending panel.
#include "engine/registry.h"

namespace vemra {

class EpilogueController : public Component {
    VEMRA_COMPONENT(EpilogueController)
public:
    int ending_type = 0;

    // Records the ending. The order matters: the quick-save ring is gone and the
    // settings are stored before any of the ending plays, so quitting during a
    // credit roll keeps the achievement.
    void init(int nEndType);
    // The HUD's ending panel for ending_type.
    virtual void ShowEndType();

protected:
    EpilogueController() = default;
};

}  // namespace vemra
