/*
 * Each window's close handler destroys its own game object. The menu and tips windows report to
 * the UI controller from OnDisable rather than from the button, so the report does not depend on
 * how the window was closed.
 */
#include "ui/stand_in_windows.h"

#include "text/system_lang.h"
#include "ui/ui_controller.h"

namespace vemra {

VEMRA_REGISTER(MenuStandIn) { t.method("OnClickClose", &MenuStandIn::OnClickClose); }

VEMRA_REGISTER(TipsStandIn) {
    t.field("textTips", &TipsStandIn::textTips);
    t.method("ShowTips", &TipsStandIn::ShowTips);
    t.method("OnClickClose", &TipsStandIn::OnClickClose);
}

VEMRA_REGISTER(TutorialStandIn) { t.method("OnButtonClose", &TutorialStandIn::OnButtonClose); }

void MenuStandIn::OnClickClose() { Destroy(&gameObject()); }

void MenuStandIn::OnDisable() {
    if (UIController* ui = UIController::Find()) ui->OnMenuClose();
}

void TipsStandIn::ShowTips(int tips_id) {
    tips_index = tips_id;
    // A stage without a picture name blanks the text instead of leaving the previous name.
    if (Text* text = textTips.get()) text->text = SystemLang::Instance().GetTipsImageID(tips_id).value_or("");
}

void TipsStandIn::OnClickClose() { Destroy(&gameObject()); }

void TipsStandIn::OnDisable() {
    if (UIController* ui = UIController::Find()) ui->OnTipsClose();
}

void TutorialStandIn::OnButtonClose() { Destroy(&gameObject()); }

}  // namespace vemra
