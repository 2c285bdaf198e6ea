#include "app/game.h"

#include <cstdio>

#include "app/main_scene.h"
#include "app/title_scene.h"
#include "core/config.h"
#include "core/user_profile.h"
#include "engine/engine.h"

namespace vemra {

void StartGame(Engine& engine, GameMode) {
    RegisterTitleScene();
    RegisterMainScene();
    // The title is the entry point: splash, caution, then Start or Continue.
    engine.LoadSceneNow(Config::TITLE_SCENE_ID);
}

bool StoreProgress() {
    // The quit dialog's saving branch only: a game that may not be saved is left
    // running as it is, not replaced by the stored one.
    UserProfile& profile = UserProfile::Instance();
    if (!profile.CanSave()) return false;
    if (!profile.save_status(0).empty()) return true;
    // The window is going away or to the background: the HUD tells the player when
    // it is back, if it is.
    profile.NoteUnsavedProgress();
    return false;
}

}  // namespace vemra
