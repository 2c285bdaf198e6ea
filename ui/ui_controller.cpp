/*
 * Runs the HUD: it updates the header, opens dialog windows, and decides when the player's taps
 * get through. The dialogs are made by OpenWindow under one layer and get their callbacks
 * afterwards; whether one is open is read from the scene by tag or from that layer. Input is held
 * by a plain flag and a lock counter, which ApplyIntercept combines into the blocker and the
 * header lock. The quick-load and guide buttons also depend on the profile, so enabling them is a
 * request that can be turned down. Update polls for changes in the slots and windows, and for a
 * waiting save notice.
 */
#include "ui/ui_controller.h"

#include <utility>

#include "core/config.h"
#include "core/game_controller.h"
#include "core/user_profile.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "inventory/inventory_controller.h"
#include "sound/audio_manager.h"
#include "text/girl_info.h"
#include "text/item_name.h"
#include "text/system_lang.h"
#include "text/text_tags.h"
#include "ui/dialogs.h"
#include "ui/girl_heart.h"

namespace vemra {

VEMRA_REGISTER(UIController) {
    t.field("pfItemInfo", &UIController::pfItemInfo);
    t.field("pfGirlInfo", &UIController::pfGirlInfo);
    t.field("pfNoticeInfo", &UIController::pfNoticeInfo);
    t.field("pfItemFullInfo", &UIController::pfItemFullInfo);
    t.field("pfWarnInfo", &UIController::pfWarnInfo);
    t.field("pfConfirm", &UIController::pfConfirm);
    t.field("pfExitInfo", &UIController::pfExitInfo);
    t.field("pfMenuInfo", &UIController::pfMenuInfo);
    t.field("pfTips", &UIController::pfTips);
    t.field("pfPodConfirm", &UIController::pfPodConfirm);
    t.field("pfTutorial", &UIController::pfTutorial);
    t.field("goGameOver", &UIController::goGameOver);
    t.field("goIntercept", &UIController::goIntercept);
    t.field("textStep", &UIController::textStep);
    t.field("animStepHop", &UIController::animStepHop);
    t.field("imgStep", &UIController::imgStep);
    t.field("imgQuickLoad", &UIController::imgQuickLoad);
    t.field("goMenuButton", &UIController::goMenuButton);
    t.field("goGuide", &UIController::goGuide);
    t.field("scHearts", &UIController::scHearts);
    t.field("tglItemSlot", &UIController::tglItemSlot);
    // The cast picks the overload without arguments, which refreshes the whole row of hearts.
    t.method("UpdateGirlLife", static_cast<void (UIController::*)()>(&UIController::UpdateGirlLife));
    // This name and the next lead to the int versions, so callers by name pass 0 or 1.
    t.method("InterceptInput", &UIController::InterceptInputFlag);
    t.method("EnableMenuButton", &UIController::EnableMenuButtonFlag);
    t.method("OnButtonMenu", &UIController::OnButtonMenu);
    t.method("OnButtonGuide", &UIController::OnButtonGuide);
    t.method("OnClickStep", &UIController::OnClickStep);
    t.method("OnMenuClose", &UIController::OnMenuClose);
    t.method("OnTipsClose", &UIController::OnTipsClose);
    t.method("ShowMenuInfoDialog", &UIController::ShowMenuInfoDialog);
    t.method("ShowTutorial", &UIController::ShowTutorial);
    t.method("ShowGameOver", &UIController::ShowGameOver);
}

namespace {

constexpr Color32 kQuickLoadAvailable{255, 255, 255, 255};
// Alpha 128 of 255 leaves the icon about half transparent.
constexpr Color32 kQuickLoadDimmed{200, 200, 200, 128};

// Sounds of the header and the dialogs (effect clip indices).
constexpr int kSoundItemFull = 4;
constexpr int kSoundNotice = 5;
constexpr int kSoundMenu = 6;
constexpr int kSoundItemAcquire = 7;
constexpr int kSoundGuide = 9;
constexpr int kSoundWarn = 107;

// Looked up on each call, so a text built after a language change uses the new language.
UserProfile& Profile() { return UserProfile::Instance(); }
std::string Lang() { return Profile().GetLanguageCode(); }

// Gives nullptr both for a missing object and for one without the component, so callers need a
// single check.
Animator* AnimatorOf(const Handle<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->GetComponent<Animator>() : nullptr;
}

Button* ButtonOf(const Handle<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->GetComponent<Button>() : nullptr;
}

// Calls a method by name on the first component of the window's root that has it:
// the windows made by the front end and the endings are known here only by name.
void CallOnWindow(GameObject& window, const char* method, const std::string& arg) {
    // Stops at the first component with the method; when none has it, the call is dropped without
    // a message.
    for (const auto& c : window.components())
        if (c->type() && c->type()->FindMethod(method)) {
            CallMethod(*c, method, arg);
            return;
        }
}

// Tells the HUD when a window it opened goes away (the tutorial's close).
class WindowCloseHook : public Component {
public:
    std::function<void()> OnClose;

protected:
    void OnDisable() override {
        // OnClose is emptied before the call, so the callback runs once even if the window is
        // disabled again later.
        if (auto fn = std::exchange(OnClose, nullptr)) fn();
    }
};

}  // namespace

GameObject* FindOpenWindow(std::string_view tag) {
    // A window that is already being destroyed doesn't count, so one can be closed and its
    // successor opened in the same frame.
    for (GameObject* o : SceneManager::activeScene().FindGameObjectsWithTag(tag))
        if (!o->isDestroyPending() && o->activeInHierarchy()) return o;
    return nullptr;
}

UIController* UIController::Find() {
    for (GameObject* o : SceneManager::activeScene().FindGameObjectsWithTag("ui"))
        if (auto* ui = o->GetComponent<UIController>()) return ui;
    return nullptr;
}

std::string UIController::GetGameMode() { return std::string(Config::APP_ID); }

void UIController::Awake() {
    RegisterInstance(this);
    // The toggle group turns the old slot off before the new one on, so the
    // selection ends on the new slot.
    Handle<UIController> self(this);
    // The callbacks hold handles, not pointers, and do nothing for a HUD or slot that no longer
    // exists. k is copied, so each toggle keeps its own index.
    for (int k = 0; k < static_cast<int>(tglItemSlot.size()); ++k)
        if (Toggle* t = tglItemSlot[k].get())
            t->onValueChanged.push_back([self, k, slot = Handle<GameObject>(&t->gameObject())](bool on) {
                if (GameObject* o = slot.get())
                    if (GameObject* mark = o->Find("Selected")) mark->SetActive(on);
                if (UIController* ui = self.get()) ui->SelectItemSlot(k, on);
            });
}

void UIController::Start() {
    // While this flag is set, EnableHeaderButtons(true) and OnMenuClose do nothing, so it must be
    // cleared for the header to come back.
    Profile().is_disable_save = false;
    // Nothing to go back to yet: the step counter stays dimmed until the ring fills.
    EnableQuickLoadButton(true);
}

void UIController::OnDestroy() { ClearInstance(this); }

void UIController::Update() {
    RefreshSlotMarks();
    // An open window dims the room and the footer below it; the header's own dim
    // covers the counter and the hearts, but not the guide and menu buttons, which
    // work over the windows.
    if (GameObject* dim = gameObject().Find(header_dim)) {
        bool open = false;
        if (GameObject* layer = gameObject().Find(dialog_layer))
            for (const auto& w : layer->children())
                open |= w->activeSelf() && !w->isDestroyPending();
        // Switches the shade only when the state differs, not every frame.
        if (dim->activeSelf() != open) dim->SetActive(open);
    }
    // Comes after the dimming, so a notice opened here shades the header from the next Update on.
    ShowPendingSaveNotice();
}

void UIController::ShowPendingSaveNotice() {
    // Over nothing else: a window the player is reading keeps the notice waiting.
    if (Profile().PendingSaveNotice() == SaveNotice::None || pfNoticeInfo.empty()) return;
    if (GameObject* layer = gameObject().Find(dialog_layer))
        for (const auto& w : layer->children())
            if (w->activeSelf() && !w->isDestroyPending()) return;
    // The notice is taken from the profile only after the checks above, so one that can't be shown
    // yet stays pending.
    ShowNoticeInfoDialog(SystemLang::Instance().GetSystemText(
        UserProfile::SaveNoticeTag(Profile().TakeSaveNotice()), Lang()));
}

void UIController::RefreshSlotMarks() {
    InventoryController* inv = InventoryController::Instance();
    if (!inv) return;
    // Bounded by the toggles and by the inventory's slots, whichever are fewer.
    for (int k = 0; k < static_cast<int>(tglItemSlot.size()) && k < InventoryController::MAX_SLOT_COUNT; ++k) {
        const int item = inv->GetSlotItem()[static_cast<size_t>(k)];
        int& before = slot_items_seen_[static_cast<size_t>(k)];
        // An unchanged item leaves the mark as the toggle last set it. The seen values start at 0,
        // the empty slot, so an item present at the first look counts as a change.
        if (item == before) continue;
        // The toggle sets the mark when it is tapped; here the mark follows the item:
        // gone when the selected item is used up or put down, back when one arrives.
        Toggle* t = tglItemSlot[static_cast<size_t>(k)].get();
        // Example for a toggle that stays on: item 12 used up gives 0 and hides the mark; item 5
        // arriving later shows it again without a tap.
        if (GameObject* mark = t ? t->gameObject().Find("Selected") : nullptr)
            mark->SetActive(t->isOn() && item != 0);
        before = item;
    }
}

GameObject* UIController::dialogLayer() const {
    GameObject* layer = gameObject().Find(dialog_layer);
    // Without the layer, windows go directly under the HUD object, where Update's search for open
    // windows doesn't look.
    return layer ? layer : &gameObject();
}

void UIController::PlaySound(int clip) {
    PlayEffect(clip);
}

GameObject* UIController::OpenWindow(const std::string& pf, bool guarded, int sound, const std::string* text) {
    // The guard comes before the sound, so a refused window is silent. The sound in turn comes
    // before the window is made and is heard even if the template fails.
    if (guarded && FindOpenWindow(tag_dialog_object)) return nullptr;
    if (sound > 0) PlaySound(sound);
    GameObject* window = nullptr;
    try {
        window = Instantiate(pf, dialogLayer());
    } catch (const TemplateError& e) {
        // A broken template costs the player that window, not the game: callers get nullptr and
        // must check for it before they set up callbacks.
        Debug::Log(std::string("UIController: ") + e.what());
        return nullptr;
    }
    // With a null text the window keeps the wording of its template.
    if (text)
        if (auto* t = window->GetComponentInChildren<Text>(true)) t->text = *text;
    return window;
}

// ---- step counter, quick load, guide ----

void UIController::UpdateStep(int step_count) {
    std::string digits = std::to_string(step_count);
    // Keeps the last four digits: 12345 shows as "2345" and 10000 as "0000".
    if (digits.size() > 4) digits = digits.substr(digits.size() - 4);
    if (Text* t = textStep.get()) t->text = digits;
    // No hop at 0, where no step has been taken.
    if (step_count > 0)
        if (Animator* a = animStepHop.get()) a->SetTrigger("on");
    SetGuideButtonActive(true, true);
}

void UIController::SetGuideButtonActive(bool is_active, bool with_animation) {
    auto tip = SystemLang::Instance().GetTipsImageID(Profile().user_status.current_stage_id);
    // A stage without a tips image keeps the guide button off even when it is asked to turn on.
    bool on = is_active && tip.has_value();
    if (Button* b = ButtonOf(goGuide)) b->interactable = on;
    if (with_animation)
        if (Animator* a = AnimatorOf(goGuide)) a->SetTrigger(on ? "on" : "off");
}

void UIController::OnButtonGuide() {
    if (Animator* a = AnimatorOf(goGuide)) a->SetTrigger("push");
    // The button is a switch: with the tips open, a tap closes them and plays no sound.
    if (GameObject* tips = FindOpenWindow("tips")) {
        Destroy(tips);
        return;
    }
    PlaySound(kSoundGuide);
    // Quick load stays off while the tips are open; OnTipsClose asks for it back.
    EnableQuickLoadButton(false);
    if (GameObject* w = OpenWindow(pfTips, false, 0, nullptr))
        CallOnWindow(*w, "ShowTips", std::to_string(Profile().user_status.current_stage_id));
}

void UIController::EnableQuickLoadButton(bool enable) {
    // The request alone isn't enough: the profile must also have something to go back to.
    bool available = enable && Profile().IsReadyQuickLoad();
    if (Image* icon = imgQuickLoad.get()) icon->color = available ? kQuickLoadAvailable : kQuickLoadDimmed;
    // Dimming alone is a colour; the mark says it by its shape too.
    if (GameObject* off = gameObject().Find(quick_load_off)) off->SetActive(!available);
    // This flag both lets the counter take taps and serves as the stored state, which
    // IsQuickLoadEnabled reads back.
    if (Image* step = imgStep.get()) step->raycastTarget = available;
}

bool UIController::IsQuickLoadEnabled() const {
    Image* step = imgStep.get();
    return step && step->raycastTarget;
}

void UIController::OnClickStep() {
    if (Animator* a = animStepHop.get()) a->SetTrigger("push");
    // An open quit window takes the tap: it is closed and quick load isn't offered.
    if (GameObject* quit = FindOpenWindow("exitinfo")) {
        Destroy(quit);
        return;
    }
    ShowConfirmDialog(SystemLang::Instance().GetNoticeText(text_tag::NOTICE_QUICK_LOAD, Lang()),
                      [] { UserProfile::Instance().QuickLoad(); }, nullptr);
}

// ---- header lock and interception ----

void UIController::EnableHeaderButtons(bool enable) {
    // Turning on is refused while the menu is open or saving is disabled; turning off always goes
    // through. Callers can therefore ask for the header back without checking these two.
    if (enable && (FindOpenWindow("menuinfo") || Profile().is_disable_save)) return;
    EnableQuickLoadButton(enable);
    SetGuideButtonActive(enable, false);
}

void UIController::EnableMenuButton(bool enable) {
    if (Button* b = ButtonOf(goMenuButton)) b->interactable = enable;
}

bool UIController::MenuButtonInteractable() const {
    Button* b = ButtonOf(goMenuButton);
    return b && b->interactable;
}

void UIController::InterceptInput(bool on) {
    // The plain hold is kept apart from the counter: with two locks out, InterceptInput(false)
    // clears only the flag and input stays blocked.
    plain_intercept_ = on;
    ApplyIntercept();
}

InputLock UIController::LockInput() {
    // Read before the increment, so that only the step from 0 to 1 updates the interceptor;
    // further locks just raise the count.
    const bool was_free = *input_locks_ == 0;
    ++*input_locks_;
    if (was_free) ApplyIntercept();
    return InputLock(Handle<UIController>(this), input_locks_);
}

void UIController::ApplyIntercept() {
    const bool on = plain_intercept_ || *input_locks_ > 0;
    if (GameObject* blocker = goIntercept.get()) blocker->SetActive(on);
    // Releasing the last hold only asks for the header back; an open menu still keeps it locked.
    EnableHeaderButtons(!on);
}

InputLock& InputLock::operator=(InputLock&& o) noexcept {
    if (this != &o) {
        // Gives up the hold this lock already has before taking over the other; otherwise the
        // count would never return to 0. The self-check keeps a lock assigned to itself from
        // losing its hold.
        Release();
        ui_ = std::move(o.ui_);
        count_ = std::move(o.count_);
        o.count_.reset();
    }
    return *this;
}

void InputLock::Release() {
    auto count = count_.lock();
    // Forgetting the counter first makes a second Release do nothing. The same goes for a lock
    // that outlives the HUD, since the counter is then gone.
    count_.reset();
    if (!count) return;
    // Going from 2 to 1 changes nothing on screen; reaching 0 recomputes the interceptor, which
    // stays up if the plain hold is on.
    if (--*count == 0)
        if (UIController* ui = ui_.get()) ui->ApplyIntercept();
}

bool UIController::IsMainIntercept() const {
    GameObject* blocker = goIntercept.get();
    return blocker && blocker->activeSelf();
}

void UIController::OnMenuClose() {
    if (IsMainIntercept() || Profile().is_disable_save) return;
    // Sets the two buttons directly, because EnableHeaderButtons would refuse as long as the
    // closing menu is still found. Open tips keep quick load off.
    if (!FindOpenWindow("tips")) EnableQuickLoadButton(true);
    SetGuideButtonActive(true, false);
}

void UIController::OnTipsClose() {
    // Goes through EnableHeaderButtons, so a menu that is still open keeps the header locked.
    if (!IsMainIntercept()) EnableHeaderButtons(true);
}

// ---- menu ----

void UIController::OnButtonMenu() {
    // The method can also be called by name, past the button itself, so the button's state is
    // checked here.
    if (!MenuButtonInteractable()) return;
    if (GameController* gc = GameController::Instance(); gc && gc->is_scene_transition()) return;
    if (Animator* a = AnimatorOf(goMenuButton)) a->SetTrigger("on");
    // The end list sits over the menu, so it goes first.
    for (std::string_view tag : {"exitinfo", "endlist", "menuinfo"})
        if (GameObject* w = FindOpenWindow(tag)) {
            // One window per tap: with the quit window over the menu, the first tap closes the
            // quit window and the second the menu.
            Destroy(w);
            return;
        }
    ShowMenuInfoDialog();
}

void UIController::ShowMenuInfoDialog() {
    PlaySound(kSoundMenu);
    EnableHeaderButtons(false);
    OpenWindow(pfMenuInfo, false, 0, nullptr);
}

// ---- item slots ----

void UIController::SelectItemSlot(int slot, bool on) {
    // The slot counts from 0 here, while the SelectItemSlot_k names count from 1. Without an
    // inventory the selection is ignored.
    if (InventoryController* inv = InventoryController::Instance()) inv->SelectItem(slot, on);
}

void UIController::SelectItemSlot_1(bool on) { SelectItemSlot(0, on); }
void UIController::SelectItemSlot_2(bool on) { SelectItemSlot(1, on); }
void UIController::SelectItemSlot_3(bool on) { SelectItemSlot(2, on); }
void UIController::SelectItemSlot_4(bool on) { SelectItemSlot(3, on); }

// ---- hearts ----

void UIController::UpdateGirlLife() {
    for (int girl = 0; girl < Girl::MAX_GIRL_COUNT; ++girl) UpdateGirlLife(girl);
}

void UIController::UpdateGirlLife(int girl_id) {
    // Besides bad ids, this skips girls for whom the scene has no heart.
    if (girl_id < 0 || girl_id >= Girl::MAX_GIRL_COUNT || girl_id >= static_cast<int>(scHearts.size())) return;
    GirlHeartController* heart = scHearts[girl_id].get();
    if (!heart) return;
    const UserStatus& s = Profile().user_status;
    // Dead before rescued: a girl with both flags ends rescued, mark still shown.
    heart->SetInit();
    if (s.girl_dead[girl_id]) heart->SetDead();
    if (s.girl_rescued[girl_id]) heart->SetRescue();
}

// ---- dialogs ----

void UIController::ShowItemInfoDialog(GameObject* target, int item_id) {
    std::string text = ItemName::Instance().GetName(item_id) + "\n" +
                       SystemLang::Instance().GetSystemText(text_tag::DIALOG_ACQUIRE, Lang());
    // If an "iteminfo" window is already open, no second one is made and init isn't called for
    // this item.
    if (GameObject* w = OpenWindow(pfItemInfo, true, kSoundItemAcquire, &text))
        if (auto* c = w->GetComponent<ItemInfoController>()) c->init(item_id, target);
}

void UIController::ShowGirlInfoDialog(int girl_id, std::function<void(bool)> act, int girl_meta_id) {
    int speaker = girl_meta_id >= 0 ? girl_meta_id : girl_id;
    // The two differ only when girl_meta_id is 0: with girl_id 3, a meta id of 0 gives speaker 0
    // and thumb 3, -1 gives 3 for both, and 5 gives 5 for both.
    int thumb = girl_meta_id > 0 ? girl_meta_id : girl_id;
    std::string text = GirlInfo::Instance().GetName(speaker) + "\n" +
                       SystemLang::Instance().GetSystemText(text_tag::DIALOG_RESCUE, Lang());
    // act belongs to the window: if opening is refused or fails, it is dropped without being
    // called. The window still gets girl_id itself, whatever the meta id.
    if (GameObject* w = OpenWindow(pfGirlInfo, true, GirlInfo::Instance().GetRescueVoice(speaker), &text))
        if (auto* c = w->GetComponent<GirlInfoController>()) c->init(girl_id, std::move(act), thumb);
}

void UIController::ShowNoticeInfoDialog(const std::string& message) {
    OpenWindow(pfNoticeInfo, true, kSoundNotice, &message);
}

void UIController::ShowItemFullDialog(const std::string& message) {
    OpenWindow(pfItemFullInfo, true, kSoundItemFull, &message);
}

void UIController::ShowWarnInfoDialog(const std::string& message, Action ok, Action cancel) {
    // Guarded, unlike the confirm window: while an "iteminfo" window is open the warning isn't
    // shown, and neither ok nor cancel is called.
    if (GameObject* w = OpenWindow(pfWarnInfo, true, kSoundWarn, &message))
        if (auto* c = w->GetComponent<ConfirmEvent>()) c->init(std::move(ok), std::move(cancel), nullptr);
}

void UIController::ShowConfirmDialog(const std::string& message, Action ok, Action cancel) {
    // Unguarded, so the question also appears while an "iteminfo" window is open.
    if (GameObject* w = OpenWindow(pfConfirm, false, kSoundNotice, &message))
        if (auto* c = w->GetComponent<ConfirmEvent>()) c->init(std::move(ok), std::move(cancel), nullptr);
}

void UIController::ShowQuitInfoDialog(Action ok, Action cancel) {
    std::string text = SystemLang::Instance().GetSystemText(text_tag::DIALOG_QUIT, Lang());
    if (GameObject* w = OpenWindow(pfExitInfo, false, 0, &text))
        if (auto* c = w->GetComponent<ConfirmEvent>()) c->init(std::move(ok), std::move(cancel), nullptr);
}

void UIController::ShowPodConfirmDialog(std::function<void(int)> select, Action cancel) {
    if (GameObject* w = OpenWindow(pfPodConfirm, false, 0, nullptr))
        if (auto* c = w->GetComponent<PodConfirmEvent>()) {
            c->OnSelect = std::move(select);
            c->OnCancel = std::move(cancel);
        }
}

// ---- tutorial and ending panel ----

void UIController::ShowTutorial() {
    // At most one tutorial at a time; a second would add another hook that unlocks the buttons too
    // early.
    if (FindOpenWindow("tutorial")) return;
    GameObject* w = OpenWindow(pfTutorial, false, 0, nullptr);
    // The buttons are locked only once the window exists, because its hook is what unlocks them
    // again.
    if (!w) return;
    EnableMenuButton(false);
    EnableHeaderButtons(false);
    Handle<UIController> self(this);
    // The hook sits on the window itself, so the buttons return however the window goes away. The
    // handle covers the case where the HUD is destroyed first.
    w->AddComponent<WindowCloseHook>()->OnClose = [self] {
        if (UIController* ui = self.get()) {
            ui->EnableMenuButton(true);
            ui->EnableHeaderButtons(true);
        }
    };
}

void UIController::ShowGameOver(int end_type) {
    GameObject* panel = goGameOver.get();
    if (!panel) return;
    // The panel is shown before its init is called by name; end_type travels as text because
    // CallOnWindow passes a string.
    panel->SetActive(true);
    // The ending panel's controller lives with the endings, above this layer.
    CallOnWindow(*panel, "init", std::to_string(end_type));
}

}  // namespace vemra
