#pragma once
// The modal windows of the main scene. The HUD (or the menu) makes a window,
// writes its message and hands it the callbacks; the window waits for one button,
// calls the matching callback and destroys itself.
//
// Window templates (data/ui/pf*.json): a full-screen root that swallows taps
// around the window, carrying the window component and its tag; its child
// "Image" is the panel, holding the message text (the first Text of the window),
// the "Thumb" picture in the item and girl windows, and the buttons, each bound
// by "tap" to the component's handler (OnClickYes, OnClickNo, OnClickOK,
// OnClickChar(girl), OnClickCancel).
#include <functional>
#include <vector>

#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/sprite.h"

namespace vemra {

// Registration with the hardware buttons. Detaching hides the window at once, so
// it vanishes in the frame of the tap although destruction waits for the frame's end.
class HWButtonWindow : public Component {
public:
    bool is_attached = false;
    void AttachHWButton();
    void DetachHWButton();

protected:
    void Start() override { AttachHWButton(); }
    void OnDestroy() override { DetachHWButton(); }
    // Hides and destroys the window (the button handlers' last step).
    void Close();
    // The small pop of a window that opens.
    void PlayAppear();
};

class ConfirmEvent : public HWButtonWindow {
    VEMRA_COMPONENT(ConfirmEvent)
public:
    std::function<void()> OnOk, OnCancel, OnClose;

    void init(std::function<void()> actOk, std::function<void()> actCancel,
              std::function<void()> actClose);
    void OnClickYes();
    void OnClickNo();

protected:
    void Start() override;
    // Destroyed by a button or from outside: only OnClose, after detaching.
    void OnDestroy() override;

private:
    void Answer(std::function<void()> ConfirmEvent::*which);
    bool answered_ = false;
};

class NoticeInfo : public HWButtonWindow {
    VEMRA_COMPONENT(NoticeInfo)
public:
    void OnClickOK();

protected:
    void Start() override;
};

class ItemInfoController : public HWButtonWindow {
    VEMRA_COMPONENT(ItemInfoController)
public:
    Handle<GameObject> go_item;
    int item_id = 0;

    void init(int item_id, GameObject* go_item);
    void OnClickYes();
    void OnClickNo();

private:
    bool answered_ = false;
};

class GirlInfoController : public HWButtonWindow {
    VEMRA_COMPONENT(GirlInfoController)
public:
    std::function<void(bool)> event_rescue;

    // girl is not used: the picture is chosen by thumb.
    void init(int girl, std::function<void(bool)> act, int thumb);
    void OnClickYes();
    void OnClickNo();

private:
    void Answer(bool rescue);
    bool answered_ = false;
};

class PodConfirmEvent : public Component {
    VEMRA_COMPONENT(PodConfirmEvent)
public:
    static constexpr float SELECT_DELAY = 0.1f;

    std::vector<Handle<GameObject>> goButton;  // by girl id, hidden in the template
    std::vector<SpriteRef> spGirlButtonAlt;    // by girl id
    std::function<void(int)> OnSelect;
    std::function<void()> OnCancel;

    void init(std::function<void(int)> select, std::function<void()> cancel);
    void OnClickChar(int girl);
    void OnClickCancel();
    // A girl was chosen and her selection is on its way: other taps do nothing.
    bool isChoosing() const { return chosen_; }

protected:
    void Start() override;

private:
    [[nodiscard]] Routine SelectAfterDelay(int girl);
    void UseAltSprite(int girl);
    bool chosen_ = false;
};

}  // namespace vemra
