#pragma once
// Base of the story scenes that close an epilogue: they record an ending or show
// the ending panel, as the credit rolls do, but sit on a stage's root.
#include "core/stage_object.h"

namespace vemra {

class EpilogueScene : public StageObject {
    VEMRA_COMPONENT(EpilogueScene)
public:
    int ending_type = 0;

    void init(int nEndType);
    // The HUD's ending panel for ending_type.
    virtual void ShowEndType();

protected:
    EpilogueScene() = default;
};

}  // namespace vemra
