/*
 * Runs the modal windows from opening to answer. The maker calls init with the callbacks or the
 * item, Start plays the opening pop, and a button handler takes the first answer, runs its
 * callback and destroys the window. The windows built on HWButtonWindow share is_attached, which
 * also decides whether detaching hides them; PodConfirmEvent stands apart and waits briefly before
 * it reports the chosen girl. Callbacks may destroy the window that called them, so the handlers
 * check a handle before touching it again.
 */
#include "ui/dialogs.h"

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "inventory/inventory_controller.h"
#include "inventory/item_controller.h"
#include "inventory/item_manager.h"
#include "ui/girl_heart.h"

namespace vemra {

VEMRA_REGISTER(ConfirmEvent) {
    t.field("is_attached", &ConfirmEvent::is_attached);
    t.method("OnClickYes", &ConfirmEvent::OnClickYes);
    t.method("OnClickNo", &ConfirmEvent::OnClickNo);
    t.method("AttachHWButton", &ConfirmEvent::AttachHWButton);
    t.method("DetachHWButton", &ConfirmEvent::DetachHWButton);
}

VEMRA_REGISTER(NoticeInfo) {
    t.field("is_attached", &NoticeInfo::is_attached);
    t.method("OnClickOK", &NoticeInfo::OnClickOK);
    t.method("AttachHWButton", &NoticeInfo::AttachHWButton);
    t.method("DetachHWButton", &NoticeInfo::DetachHWButton);
}

VEMRA_REGISTER(ItemInfoController) {
    t.field("is_attached", &ItemInfoController::is_attached);
    t.method("OnClickYes", &ItemInfoController::OnClickYes);
    t.method("OnClickNo", &ItemInfoController::OnClickNo);
    t.method("AttachHWButton", &ItemInfoController::AttachHWButton);
    t.method("DetachHWButton", &ItemInfoController::DetachHWButton);
}

VEMRA_REGISTER(GirlInfoController) {
    t.field("is_attached", &GirlInfoController::is_attached);
    t.method("OnClickYes", &GirlInfoController::OnClickYes);
    t.method("OnClickNo", &GirlInfoController::OnClickNo);
    t.method("AttachHWButton", &GirlInfoController::AttachHWButton);
    t.method("DetachHWButton", &GirlInfoController::DetachHWButton);
}

VEMRA_REGISTER(PodConfirmEvent) {
    t.field("goButton", &PodConfirmEvent::goButton);
    t.field("spGirlButtonAlt", &PodConfirmEvent::spGirlButtonAlt);
    t.method("OnClickChar", &PodConfirmEvent::OnClickChar);
    t.method("OnClickCancel", &PodConfirmEvent::OnClickCancel);
}

namespace {
// The window's "Image/Thumb" picture.
void SetThumb(GameObject& window, const SpriteRef& sprite) {
    // A window without this child or without an Image on it simply keeps its look.
    if (GameObject* thumb = window.Find("Image/Thumb"))
        if (auto* img = thumb->GetComponent<Image>()) img->sprite = sprite;
}

void AppearOn(GameObject& window) {
    Handle<GameObject> target(&window);
    // Scales up to 1.1 in 0.05 seconds, then settles at 1.0 in another 0.1. The handle lets the
    // tween refer to a window that may be closed before the pop ends.
    Tweens::Sequence().Append(Tweens::Scale(target, 1.1f, 0.05f)).Append(Tweens::Scale(target, 1.0f, 0.1f));
}
}  // namespace

// ---- hardware-button registration ----

void HWButtonWindow::AttachHWButton() {
    if (!is_attached) is_attached = true;
}

void HWButtonWindow::DetachHWButton() {
    // Closing detaches first and OnDestroy detaches again; the flag makes that second call do
    // nothing.
    if (!is_attached) return;
    gameObject().SetActive(false);
    is_attached = false;
}

void HWButtonWindow::Close() {
    // Hiding comes before destruction, which waits for the end of the frame, so the window cannot
    // be seen or tapped in between.
    DetachHWButton();
    Destroy(&gameObject());
}

void HWButtonWindow::PlayAppear() { AppearOn(gameObject()); }

// ---- ConfirmEvent ----

void ConfirmEvent::init(std::function<void()> actOk, std::function<void()> actCancel,
                        std::function<void()> actClose) {
    OnOk = std::move(actOk);
    OnCancel = std::move(actCancel);
    OnClose = std::move(actClose);
}

void ConfirmEvent::Start() {
    HWButtonWindow::Start();
    PlayAppear();
}

// Both buttons share Answer, which gets a pointer to the member holding the callback, so the guard
// and the order of closing are written once.
void ConfirmEvent::OnClickYes() { Answer(&ConfirmEvent::OnOk); }
void ConfirmEvent::OnClickNo() { Answer(&ConfirmEvent::OnCancel); }

void ConfirmEvent::Answer(std::function<void()> ConfirmEvent::*which) {
    if (answered_) return;  // one answer per window, however fast the taps
    answered_ = true;
    DetachHWButton();
    // The callback may end the scene (quick load) or destroy this window itself.
    Handle<GameObject> self(&gameObject());
    // The callback is copied before the call, so it stays alive even if it destroys the window
    // that owns the member.
    if (auto fn = this->*which) fn();
    if (GameObject* o = self.get()) Destroy(o);
}

void ConfirmEvent::OnDestroy() {
    // This override replaces the base version, so it has to detach by itself.
    DetachHWButton();
    // After a button, OnClose therefore follows OnOk or OnCancel. Destroyed from outside, the
    // window reports neither of those, only OnClose.
    if (auto fn = OnClose) fn();
}

// ---- NoticeInfo ----

void NoticeInfo::Start() {
    HWButtonWindow::Start();
    PlayAppear();
}

void NoticeInfo::OnClickOK() { Close(); }

// ---- ItemInfoController ----

void ItemInfoController::init(int item, GameObject* item_object) {
    item_id = item;
    go_item = item_object;
    if (ItemManager* m = ItemManager::Instance()) SetThumb(gameObject(), m->GetItemThumb(item));
}

void ItemInfoController::OnClickYes() {
    if (answered_) return;
    // Set before anything else happens, so a second tap on either button cannot acquire the item
    // again.
    answered_ = true;
    // An item already in a slot is not acquired again, and its object in the room is left alone;
    // the window closes either way.
    if (InventoryController* inv = InventoryController::Instance(); inv && !inv->IsSlotIn(item_id)) {
        inv->Acquire(item_id);
        // Only an item that really went into a slot leaves the room: with every
        // slot full it would otherwise be gone from both.
        if (inv->IsSlotIn(item_id))
            if (GameObject* o = go_item.get())
                if (auto* item = o->GetComponent<ItemController>()) item->OnAcquire();
    }
    Close();
}

void ItemInfoController::OnClickNo() {
    if (answered_) return;
    answered_ = true;
    Close();
}

// ---- GirlInfoController ----

void GirlInfoController::init(int, std::function<void(bool)> act, int thumb) {
    event_rescue = std::move(act);
    // Without a GirlThumb instance the template's picture stays, and the window still works.
    if (GirlThumb* t = GirlThumb::Instance()) SetThumb(gameObject(), t->GetThumb(thumb));
}

void GirlInfoController::OnClickYes() { Answer(true); }
void GirlInfoController::OnClickNo() { Answer(false); }

void GirlInfoController::Answer(bool rescue) {
    if (answered_) return;
    answered_ = true;
    // The room decides in the callback, while the window is still up.
    Handle<GirlInfoController> self(this);
    // Called on a copy, so the function outlives the window if the callback destroys it. The
    // handle then tells whether there is still a window to close.
    if (auto fn = event_rescue) fn(rescue);
    if (GirlInfoController* me = self.get()) me->Close();
}

// ---- PodConfirmEvent ----

void PodConfirmEvent::init(std::function<void(int)> select, std::function<void()> cancel) {
    OnSelect = std::move(select);
    OnCancel = std::move(cancel);
}

void PodConfirmEvent::UseAltSprite(int girl) {
    // Both lists are indexed by girl id and may differ in length, so a girl missing from either
    // keeps her normal picture.
    if (girl >= static_cast<int>(goButton.size()) || girl >= static_cast<int>(spGirlButtonAlt.size())) return;
    if (GameObject* b = goButton[girl].get())
        if (auto* img = b->GetComponent<Image>()) img->sprite = spGirlButtonAlt[girl];
}

void PodConfirmEvent::Start() {
    AppearOn(gameObject());
    const UserStatus& s = UserProfile::Instance().user_status;
    // Strictly more than the limit: at exactly ACID_EXPOSE_SORE the normal picture stays.
    if (s.expose_acid_to_body > Config::ACID_EXPOSE_SORE)
        UseAltSprite(Girl::UTSUNOMIYA);
    if (s.is_k16)
        UseAltSprite(Girl::KANAMORI);
    // Kako never rides the pod.
    for (int girl = 1; girl < Girl::MAX_GIRL_COUNT && girl < static_cast<int>(goButton.size()); ++girl)
        if (s.girl_rescued[girl])
            if (GameObject* b = goButton[girl].get()) b->SetActive(true);
}

void PodConfirmEvent::OnClickChar(int girl) {
    // The id comes from the template's tap binding, so it is checked against the range before it
    // is passed on. An id out of range leaves chosen_ false and the picker open.
    if (chosen_ || girl < 0 || girl >= Girl::MAX_GIRL_COUNT) return;
    chosen_ = true;
    StartRoutine(*this, SelectAfterDelay(girl));
}

Routine PodConfirmEvent::SelectAfterDelay(int girl) {
    // During these 0.1 seconds chosen_ is already true, so neither another girl nor cancel can get
    // in between.
    co_await Wait(SELECT_DELAY);
    // Owned by this component: a picker destroyed meanwhile selects nobody.
    Handle<GameObject> self(&gameObject());
    if (auto fn = OnSelect) fn(girl);
    if (GameObject* o = self.get()) Destroy(o);
}

void PodConfirmEvent::OnClickCancel() {
    if (chosen_) return;
    // Cancel uses the same flag as a choice, so OnSelect and OnCancel cannot both be called for
    // one picker.
    chosen_ = true;
    Handle<GameObject> self(&gameObject());
    if (auto fn = OnCancel) fn();
    if (GameObject* o = self.get()) Destroy(o);
}

}  // namespace vemra
