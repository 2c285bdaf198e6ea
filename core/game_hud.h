#pragma once
// What the step engine and the stage changer call on the HUD. The HUD
// (UIController) lives above core; the controller finds it by the tag "ui".
#include <functional>

namespace vemra {

class GameHud {
public:
    virtual ~GameHud() = default;
    virtual void UpdateStep(int step_count) = 0;
    virtual void EnableQuickLoadButton(bool enable) = 0;
    virtual void UpdateGirlLife(int girl_id) = 0;
    // The quit confirmation with the menu text "dialog_quit"; cancel may be empty.
    virtual void ShowQuitInfoDialog(std::function<void()> ok, std::function<void()> cancel) = 0;
    virtual void InterceptInput(bool on) = 0;
};

}  // namespace vemra
