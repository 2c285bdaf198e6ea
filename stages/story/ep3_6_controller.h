#pragma once
// Episode 3, the end: the shore in the morning, the family's marker in the sand;
// ending C is recorded as the scene starts, and the ending panel closes it.
#include "engine/routine.h"
#include "stages/story/epilogue_scene.h"

namespace vemra {

class ep3_6_Controller : public EpilogueScene {
    VEMRA_COMPONENT(ep3_6_Controller)
public:
    Handle<GameObject> goFade;
    Handle<GameObject> goShield;
    Handle<GameObject> goBodies;

protected:
    void _Start() override;

private:
    Routine Play();
};

}  // namespace vemra
