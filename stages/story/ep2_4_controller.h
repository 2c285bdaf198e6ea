#pragma once
// Episode 2, the end: the open sea under the morning sky. Ending B is recorded
// as the scene wakes, and the ending panel follows the fade.
#include <vector>

#include "engine/components.h"
#include "engine/routine.h"
#include "stages/story/epilogue_scene.h"

namespace vemra {

class ep2_4_Controller : public EpilogueScene {
    VEMRA_COMPONENT(ep2_4_Controller)
public:
    Handle<GameObject> goFade;
    Handle<GameObject> goTanaka;
    std::vector<Handle<GameObject>> goSeaBlock;
    Handle<SpriteRenderer> srSeaShore;

protected:
    void Awake() override;
    void _Start() override;
    void OnDisable() override;

private:
    Routine Play();
};

}  // namespace vemra
