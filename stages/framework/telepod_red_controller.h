#pragma once
// The red telepod that stands in the 4F pod's place late in the game: always
// powered, humming with the pod-crash loop, its gate leading out of the building.
#include <vector>

#include "engine/registry.h"
#include "engine/sprite.h"

namespace vemra {

class Animator;

class TelepodRedController : public Component {
    VEMRA_COMPONENT(TelepodRedController)
public:
    Handle<GameObject> goButton;
    std::vector<SpriteRef> spButtonSymbol;  // the red pod cycles no marker; its button keeps one symbol
    Handle<GameObject> goStep;
    Handle<Animator> animGate;

    static constexpr int SOUND_BUTTON = 92;
    static constexpr float HUM_FADE = 0.5f;

    void OnClickButton();
    void OnClickGate();

protected:
    void Start() override;
    void OnDisable() override;
};

}  // namespace vemra
