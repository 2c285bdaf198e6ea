/*
 * Passes events from windows and endings on to the UIController of the caller's scene. Each call
 * looks the controller up afresh through Hud, so no pointer is kept that could outlive a scene,
 * and a null result drops the call silently.
 */
#include "ui/front_end_hud.h"

#include "engine/object.h"
#include "engine/scene.h"
#include "ui/ui_controller.h"

namespace vemra {

namespace {

UIController* Hud(const Component& from) {
    Scene* scene = from.gameObject().scene();
    // A window that goes with its scene has nobody left to tell.
    if (!scene || scene->tearingDown()) return nullptr;
    // The tag alone is not enough: a tagged object without an active, enabled UIController is
    // passed over and the search goes on.
    for (GameObject* o : scene->FindGameObjectsWithTag("ui"))
        if (auto* ui = o->GetComponent<UIController>(); ui && ui->isActiveAndEnabled()) return ui;
    return nullptr;
}

}  // namespace

void FrontEndHud::OnMenuClose(const Component& from) {
    if (UIController* ui = Hud(from)) ui->OnMenuClose();
}
void FrontEndHud::OnTipsClose(const Component& from) {
    if (UIController* ui = Hud(from)) ui->OnTipsClose();
}
void FrontEndHud::InterceptInput(const Component& from, bool on) {
    if (UIController* ui = Hud(from)) ui->InterceptInput(on);
}
void FrontEndHud::ShowGameOver(const Component& from, int ending_type) {
    if (UIController* ui = Hud(from)) ui->ShowGameOver(ending_type);
}
void FrontEndHud::UpdateGirlLife(const Component& from) {
    if (UIController* ui = Hud(from)) ui->UpdateGirlLife();
}

}  // namespace vemra
