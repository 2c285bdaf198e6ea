/*
 * Brings the program from launch to the title and on into the main scene. Awake loads the texts
 * and the profile, Start applies the volume and begins a routine that waits out the splash, and
 * then the caution or the title is shown. screen_status makes sure the caution is left just once.
 * The title buttons come back here through LoadScene, which runs the loading as a second routine.
 */
#include "ui/title_manager.h"

#include <cstdio>

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite_library.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "text/system_lang.h"

namespace vemra {

VEMRA_REGISTER(TitleManager) {
    t.field("goCaution", &TitleManager::goCaution);
    t.field("imgCaution", &TitleManager::imgCaution);
    t.field("goTitle", &TitleManager::goTitle);
    t.field("goFade", &TitleManager::goFade);
    t.field("goIntercept", &TitleManager::goIntercept);
    t.method("SkipCaution", &TitleManager::SkipCaution);
    t.method("LoadScene", &TitleManager::LoadScene);
}

void TitleManager::Awake() {
    RegisterInstance(this);
    Application::SetVSyncCount(0);
    Application::SetTargetFrameRate(Config::SCREEN_FRAME_RATE);
    SystemLang::Instance().LoadText();
    // Loaded in Awake because Start, here and in TitleController, already reads the profile.
    UserProfile::Instance().InitialLoad();
}

void TitleManager::Start() {
    UserProfile& profile = UserProfile::Instance();
    AudioListener::SetVolume(profile.GetMasterVolumeReal());
    if (Image* img = imgCaution.get())
        if (SpriteRef s = SpriteLibrary::Get("vemra/sprite/" + profile.GetLanguageCode() + "/z_caution"))
            img->sprite = s;
    StartRoutine(*this, SplashWait());
}

Routine TitleManager::SplashWait() {
    Debug::Log("<--- Showing splash screen");
    while (!Application::isSplashFinished()) co_await NextFrame();
    Debug::Log("<--- Finished splash screen");
    ShowFirstScreen();
}

void TitleManager::ShowFirstScreen() {
    if (GameObject* o = goIntercept.get()) o->SetActive(false);
    UserProfile& profile = UserProfile::Instance();
    // The flag is kept in the profile rather than in this component, so coming back to the title
    // with the same profile skips the caution.
    if (profile.is_caution_shown) {
        screen_status = TITLE;
        if (GameObject* o = goCaution.get()) o->SetActive(false);
        if (GameObject* o = goTitle.get()) o->SetActive(true);
        return;
    }
    screen_status = CAUTION;
    profile.is_caution_shown = true;
    // The timer and the SkipCaution method registered above lead to the same place, so the caution
    // ends by itself if nobody skips it.
    Tweens::DelayedCall(CAUTION_TIME, [this] { SkipCaution(); }, this);
}

void TitleManager::SkipCaution() {
    // Whichever call comes first moves on to the title; a later one, such as the timer after a
    // skip, finds TITLE and does nothing.
    if (screen_status != CAUTION) return;
    screen_status = TITLE;
    // The title is switched on before the caution starts to fade, so it is already there as the
    // caution disappears.
    if (GameObject* o = goTitle.get()) o->SetActive(true);
    GameObject* caution = goCaution.get();
    if (!caution) return;
    // The callback holds a handle, not the raw pointer, because the object may be gone by the time
    // the fade ends.
    Handle<GameObject> keep(caution);
    auto* group = caution->GetComponent<CanvasGroup>();
    if (!group) {
        caution->SetActive(false);
        return;
    }
    Tweens::Fade(Handle<CanvasGroup>(group), 0, CAUTION_FADE_TIME).OnComplete([keep] {
        if (GameObject* o = keep.get()) o->SetActive(false);
    });
}

void TitleManager::LoadScene() { StartRoutine(*this, DoLoadScene(Config::MAIN_SCENE_ID)); }

std::string TitleManager::ProgressLine(float progress) {
    char buf[32];
    // %g drops trailing zeros, so 0.5 prints as "0.5" and 1 as "1"; its six significant digits fit
    // the buffer easily.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(progress));
    return std::string("Loading progress: ") + buf;
}

Routine TitleManager::DoLoadScene(int nSceneIndex) {
    auto op = SceneManager::LoadSceneAsync(nSceneIndex);
    while (!op->isDone()) {
        Debug::Log(ProgressLine(op->progress()));
        // Gives the frame back between checks, so the screen keeps running and progress is logged
        // once a frame.
        co_await NextFrame();
    }
}

void TitleManager::Update() {
    if (Input::GetKeyDownBack()) Application::Quit();
}

// Some delayed calls capture this, so they must not outlive the component; KillAll also stops
// tweens that other components started.
void TitleManager::OnDisable() { Tweens::KillAll(); }

void TitleManager::OnDestroy() { ClearInstance(this); }

}  // namespace vemra
