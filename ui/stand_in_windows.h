#pragma once
// Plain windows that stand in for the menu, the hint viewer and the tutorial
// until those are built: each has its tag's template (data/ui/menu_info, tips,
// tutorial), a close button, and tells the HUD when it goes away, as the real
// ones will.
#include "engine/registry.h"
#include "engine/ui.h"

namespace vemra {

class MenuStandIn : public Component {
    VEMRA_COMPONENT(MenuStandIn)
public:
    void OnClickClose();

protected:
    void OnDisable() override;
};

class TipsStandIn : public Component {
    VEMRA_COMPONENT(TipsStandIn)
public:
    int tips_index = 0;
    Handle<Text> textTips;  // names the stage's hint picture

    void ShowTips(int tips_id);
    void OnClickClose();

protected:
    void OnDisable() override;
};

class TutorialStandIn : public Component {
    VEMRA_COMPONENT(TutorialStandIn)
public:
    void OnButtonClose();
};

}  // namespace vemra
