#pragma once
// The title scene's start-up: the engine's splash, the caution screen (once per
// run), the title screen, the back key, and the asynchronous load of the game.
#include <string>

#include "engine/handle.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/singleton.h"

namespace vemra {

class Image;

class TitleManager : public Component, public SceneSingleton<TitleManager> {
    VEMRA_COMPONENT(TitleManager)
public:
    enum SCREEN_ID { SPLASH = 0, CAUTION = 1, TITLE = 2 };
    static constexpr float CAUTION_TIME = 2.5f;
    static constexpr float CAUTION_FADE_TIME = 0.5f;

    Handle<GameObject> goCaution;  // carries a CanvasGroup for the fade
    Handle<Image> imgCaution;
    Handle<GameObject> goTitle;
    Handle<GameObject> goFade;
    Handle<GameObject> goIntercept;

    SCREEN_ID screen_status = SPLASH;

    // A tap on the caution screen may call it; the timer calls it too, and only
    // the first call while the caution shows counts.
    void SkipCaution();
    void LoadScene();
    [[nodiscard]] Routine DoLoadScene(int nSceneIndex);

    // "Loading progress: " and the value as the log shows it.
    static std::string ProgressLine(float progress);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine SplashWait();
    void ShowFirstScreen();
};

}  // namespace vemra
