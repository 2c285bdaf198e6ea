/*
 * Sets up the ending panel and leads back to the title. init picks the pictures and the animator
 * trigger from the ending type, OnAnimationEnd makes the screen image accept taps, and
 * OnClickGameOver reloads the status and changes the scene.
 */
#include "ui/game_end_controller.h"

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/animator.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace vemra {

VEMRA_REGISTER(GameEndController) {
    t.field("imgType", &GameEndController::imgType);
    t.field("spTypeAlpha", &GameEndController::spTypeAlpha);
    t.field("goTitle", &GameEndController::goTitle);
    t.field("spTitleType", &GameEndController::spTitleType);
    t.field("is_attached", &GameEndController::is_attached);
    t.method("init", &GameEndController::init);
    t.method("OnClickGameOver", &GameEndController::OnClickGameOver);
    t.method("AttachHWButton", &GameEndController::AttachHWButton);
    t.method("DetachHWButton", &GameEndController::DetachHWButton);
}

VEMRA_REGISTER(GameEndEvent) {
    t.field("imgScreen", &GameEndEvent::imgScreen);
    t.method("OnAnimationEnd", &GameEndEvent::OnAnimationEnd);
}

void GameEndController::init(int nType) {
    GameObject* title = goTitle.get();
    Animator* anim = title ? title->GetComponent<Animator>() : nullptr;
    Image* title_img = title ? title->GetComponent<Image>() : nullptr;
    // The ending's title is laid over the panel's own, which game over shows.
    if (title_img && !title_base_) title_base_ = title_img->sprite;
    if (nType < 1) {
        // title_base_ was saved only once, so game over gets the panel's own title back even after
        // an ending has replaced it.
        if (title_img && title_base_) title_img->sprite = title_base_;
        if (anim) anim->SetTrigger("over");
        return;
    }
    if (Image* img = imgType.get())
        if (nType < static_cast<int>(spTypeAlpha.size()) && spTypeAlpha[static_cast<size_t>(nType)]) {
            img->sprite = spTypeAlpha[static_cast<size_t>(nType)];
            img->color = Color::White();
        }
    if (title_img && spTitleType) title_img->sprite = spTitleType;
    if (anim) anim->SetTrigger("type");
}

void GameEndController::OnClickGameOver() {
    UserProfile& profile = UserProfile::Instance();
    // The status in memory is replaced before the title scene is requested, so the finished run is
    // not carried over.
    profile.user_status = profile.load_status(0);
    SceneManager::LoadScene(Config::TITLE_SCENE_ID);
}

void GameEndEvent::OnAnimationEnd() {
    if (Image* img = imgScreen.get()) img->raycastTarget = true;
}

}  // namespace vemra
