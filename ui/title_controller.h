#pragma once
// The title screen: Start (a new game), Continue (the stored one), the artwork.
// Only the first of the two taps counts.
#include <functional>

#include "engine/handle.h"
#include "engine/registry.h"

namespace vemra {

class Animator;
class SpriteRenderer;
class Image;
class TitleManager;

class TitleController : public Component {
    VEMRA_COMPONENT(TitleController)
public:
    static constexpr float SHUTTER_DELAY = 0.1f;
    static constexpr float FADE_TIME = 0.5f;
    static constexpr float BLINK_TIME = 0.1f;
    static constexpr int BLINK_COUNT = 3;

    Handle<GameObject> goStart;
    Handle<GameObject> goContinue;  // inactive until a stored game is found
    Handle<Animator> animShutter;
    Handle<GameObject> goNowLoading;
    Handle<SpriteRenderer> srSubj;
    Handle<Image> goFade;  // the black fade image
    Handle<TitleManager> scTitle;

    bool is_transition = false;

    void OnClickStart();
    void OnClickContinue();
    void FadeBlack(float wait, std::function<void()> then);

protected:
    void Start() override;

private:
    void ApplyArtwork();
    void LoadMainScene();
};

}  // namespace vemra
