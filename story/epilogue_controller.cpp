/*
 * Records the ending a scene reached, clearing the quick save and storing the settings, and later
 * passes the same number to the HUD's ending panel.
 */
#include "story/epilogue_controller.h"

#include "core/user_profile.h"
#include "ui/front_end_hud.h"

namespace vemra {

VEMRA_REGISTER(EpilogueController) {
    t.field("ending_type", &EpilogueController::ending_type);
    t.method("init", &EpilogueController::init);
    t.method("ShowEndType", &EpilogueController::ShowEndType);
}

void EpilogueController::init(int nEndType) {
    // Kept because ShowEndType takes no argument and reads the number from here.
    ending_type = nEndType;
    UserProfile& profile = UserProfile::Instance();
    profile.DeleteQuickSave();
    FrontEndHud::InterceptInput(*this, false);
    profile.SetEndingAchievement(nEndType, true);
    profile.save_config();
}

void EpilogueController::ShowEndType() { FrontEndHud::ShowGameOver(*this, ending_type); }

}  // namespace vemra
