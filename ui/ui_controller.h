#pragma once
// The HUD of the main scene, tagged "ui": the header (step counter with quick load,
// guide and menu buttons, eight hearts, four item-slot toggles), the input
// interceptor, the ending panel, and the "dialog" layer under which every modal
// window is made. Core's GameController drives it as a GameHud, the pickable
// items as an ItemHud; everything else finds it through the tag (Find()).
//
// Open windows are found by their tags each time (FindOpenWindow), never kept.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_hud.h"
#include "engine/registry.h"
#include "engine/singleton.h"
#include "engine/ui.h"
#include "inventory/item_hud.h"
#include "ui/input_lock.h"

namespace vemra {

class Animator;
class GirlHeartController;

class UIBase : public Component {
public:
    virtual std::string GetGameMode() = 0;
};

// The first active window carrying tag that is not about to go away, or nullptr.
GameObject* FindOpenWindow(std::string_view tag);

class UIController : public UIBase, public SceneSingleton<UIController>, public GameHud, public ItemHud {
    VEMRA_COMPONENT(UIController)
public:
    static constexpr std::string_view tag_dialog_object = "iteminfo";
    static constexpr std::string_view dialog_layer = "dialog";
    // The header's shade, shown while a window is open (see Update).
    static constexpr std::string_view header_dim = "header/Dim";
    // The mark on the quick-load icon while quick load cannot be used.
    static constexpr std::string_view quick_load_off = "header/Step/QuickLoad/Off";
    // Tags that mark an object as an open window (runner, `dump`).
    static constexpr std::string_view kWindowTags[] = {"iteminfo", "menuinfo", "exitinfo", "endlist",
                                                      "tips",     "tutorial", "save_confirm"};

    // The HUD of the active scene (the object tagged "ui"), or nullptr.
    static UIController* Find();

    // Window templates (names under data/).
    std::string pfItemInfo, pfGirlInfo, pfNoticeInfo, pfItemFullInfo, pfWarnInfo, pfConfirm,
        pfExitInfo, pfMenuInfo, pfTips, pfPodConfirm, pfTutorial;
    Handle<GameObject> goGameOver;
    Handle<GameObject> goIntercept;
    Handle<Text> textStep;
    Handle<Animator> animStepHop;
    Handle<Image> imgStep;
    Handle<Image> imgQuickLoad;
    Handle<GameObject> goMenuButton;
    Handle<GameObject> goGuide;
    std::vector<Handle<GirlHeartController>> scHearts;
    // The four item-slot toggles (the objects tagged "itemslot_1" ... "itemslot_4"
    // that the inventory draws on), slot 1 first; a change calls SelectItemSlot_k.
    std::vector<Handle<Toggle>> tglItemSlot;

    std::string GetGameMode() override;

    void UpdateStep(int step_count) override;
    void UpdateGirlLife();
    void UpdateGirlLife(int girl_id) override;
    // The plain hold of the interceptor, for the front end, the endings and callers
    // by name: on until turned off, whoever turned it on.
    void InterceptInput(bool on) override;
    // A counted hold for rooms, routines and relays (see InputLock).
    InputLock LockInput();
    bool IsMainIntercept() const;
    // InterceptInput for callers that reach the HUD by method name (a 0/1 flag).
    void InterceptInputFlag(int on) { InterceptInput(on != 0); }
    void EnableHeaderButtons(bool enable);
    void EnableMenuButton(bool enable);
    // For animation events and callers by name (a 0/1 flag).
    void EnableMenuButtonFlag(int enable) { EnableMenuButton(enable != 0); }
    void EnableQuickLoadButton(bool enable) override;
    // Whether the step counter takes taps (quick load shown as available).
    bool IsQuickLoadEnabled() const;
    void SetGuideButtonActive(bool is_active, bool with_animation);

    void SelectItemSlot_1(bool on);
    void SelectItemSlot_2(bool on);
    void SelectItemSlot_3(bool on);
    void SelectItemSlot_4(bool on);

    void OnButtonMenu();
    void OnButtonGuide();
    void OnClickStep();
    void OnMenuClose();
    void OnTipsClose();

    using Action = std::function<void()>;
    void ShowItemInfoDialog(GameObject* target, int item_id) override;
    void ShowGirlInfoDialog(int girl_id, std::function<void(bool)> act, int girl_meta_id);
    void ShowNoticeInfoDialog(const std::string& message);
    void ShowItemFullDialog(const std::string& message) override;
    void ShowWarnInfoDialog(const std::string& message, Action ok, Action cancel);
    void ShowConfirmDialog(const std::string& message, Action ok, Action cancel);
    void ShowQuitInfoDialog(Action ok, Action cancel) override;
    void ShowPodConfirmDialog(std::function<void(int)> select, Action cancel);
    void ShowMenuInfoDialog();
    void ShowTutorial();
    void ShowGameOver(int end_type);

    // The layer under which windows are made.
    GameObject* dialogLayer() const;

protected:
    void Awake() override;
    void Start() override;
    // Keeps the slot highlights and the header's dimming in step with what is shown.
    void Update() override;
    void OnDestroy() override;

private:
    friend class InputLock;
    void SelectItemSlot(int slot, bool on);
    // A selected slot whose item was used up keeps its selection but shows no
    // highlight: there is nothing in it to hold.
    void RefreshSlotMarks();
    // A notice about saving that waits in the profile, once no window is open.
    void ShowPendingSaveNotice();
    // Shows the interceptor while any hold is on, and locks the header with it.
    void ApplyIntercept();
    // Makes a window from pf under the dialog layer: refused (nullptr, nothing
    // played) when guarded and a window tagged "iteminfo" is open; plays sound
    // (none when 0) and writes text into the window's first text element.
    GameObject* OpenWindow(const std::string& pf, bool guarded, int sound, const std::string* text);
    void PlaySound(int clip);
    bool MenuButtonInteractable() const;

    std::array<int, 4> slot_items_seen_{};  // what each slot held when last looked at
    bool plain_intercept_ = false;
    std::shared_ptr<int> input_locks_ = std::make_shared<int>(0);
};

}  // namespace vemra
