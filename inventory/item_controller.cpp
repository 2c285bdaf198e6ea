/*
 * Handles items lying in the rooms: tapping one opens a dialog, OnAcquire removes it from the
 * room, and OnClickItemStore puts back the kinds that allow it. Each subclass overrides OnAcquire
 * to update its own entries in the user record. Items that can return are hidden or left with
 * their collider off, while the base class destroys the object. Putting back works only with the
 * right item selected in the inventory, and it empties that slot.
 */
#include "inventory/item_controller.h"

#include "core/config.h"
#include "core/game_controller.h"
#include "core/user_profile.h"
#include "engine/animator.h"
#include "engine/components.h"
#include "engine/rumble.h"
#include "engine/tween.h"
#include "inventory/battery_indicator_controller.h"
#include "inventory/inventory_controller.h"
#include "inventory/item_hud.h"
#include "sound/audio_manager.h"
#include "text/system_lang.h"

namespace vemra {

VEMRA_REGISTER(ItemController) {
    t.field("item_id", &ItemController::item_id);
    t.method("ClickItem", &ItemController::ClickItem);
}
VEMRA_REGISTER(ReplaceItemController) {
    t.base<ItemController>();
    t.method("OnClickItemStore", &ReplaceItemController::OnClickItemStore);
}
VEMRA_REGISTER(BloodTubController) {
    t.base<ReplaceItemController>();
}
VEMRA_REGISTER(BatteryItemController) {
    t.base<ItemController>();
    t.field("scIndicator", &BatteryItemController::scIndicator);
    t.field("goScissorsOnWall", &BatteryItemController::goScissorsOnWall);
    // Only the dental socket has a lamp and the magnet's scissors beside it.
    t.optional({"scIndicator", "goScissorsOnWall"});
}
VEMRA_REGISTER(BlackoutItemNewController) {
    t.base<ItemController>();
    t.field("goSolarPanel", &BlackoutItemNewController::goSolarPanel);
    t.field("goBase", &BlackoutItemNewController::goBase);
    t.method("OnClickItemStore", &BlackoutItemNewController::OnClickItemStore);
    t.method("PlaySound", &BlackoutItemNewController::PlaySound);
}
VEMRA_REGISTER(BlackoutItemOldController) {
    t.base<ItemController>();
    t.method("OnClickItemStore", &BlackoutItemOldController::OnClickItemStore);
    t.method("PlaySound", &BlackoutItemOldController::PlaySound);
}
VEMRA_REGISTER(ItemBallController) {
    t.base<ItemController>();
}
VEMRA_REGISTER(ItemChaincutterController) {
    t.base<ItemController>();
    t.method("OnClickItemStore", &ItemChaincutterController::OnClickItemStore);
}
VEMRA_REGISTER(ItemController_DistortedKey) {
    t.base<ItemController>();
}
VEMRA_REGISTER(ItemScissorsController) {
    t.base<ItemController>();
}
VEMRA_REGISTER(ScissorsController) {
    t.base<ItemController>();
    t.field("goBloodSplash", &ScissorsController::goBloodSplash);
}
VEMRA_REGISTER(ItemPutBackPlace) {
    t.field("scItem", &ItemPutBackPlace::scItem);
    t.method("OnClickItemStore", &ItemPutBackPlace::OnClickItemStore);
}

namespace {

constexpr int kSoundForceps = 95;
constexpr int kSoundFilling = 107;
constexpr int kSoundBar = 45;
constexpr int kSoundChaincutter = 45;
constexpr int kSoundScissorsBlood = 48;

// Does nothing on an object without an Animator, so callers need not check.
void Trigger(GameObject& o, const char* name) {
    if (auto* anim = o.GetComponent<Animator>()) anim->SetTrigger(name);
}

void EnableCollider(GameObject& o, bool enable) {
    if (auto* col = o.GetComponent<Collider2D>()) col->SetEnabled(enable);
}

}  // namespace

// ---- ItemController ----

void ItemController::Init() {
    // Keeps an item that the record counts as acquired from showing up in the room again.
    if (UserProfile::Status().IsAcquisitionItem(item_id)) gameObject().SetActive(false);
}

// Final for the object: kinds that can be put back must override this and keep it alive.
void ItemController::OnAcquire() {
    Destroy(&gameObject());
}

void ItemController::ClickItem() {
    auto* inventory = InventoryController::Instance();
    ItemHud* ui = ItemHud::Find();
    if (!inventory || !ui) return;
    // The full inventory is caught here, before the item's dialog opens, because Acquire silently
    // ignores an item when no slot is free.
    if (inventory->GetEmptySlot() < 0)
        ui->ShowItemFullDialog(SystemLang::Instance().GetSystemText(
            "dialog_itemfull", UserProfile::Instance().GetLanguageCode()));
    else
        ui->ShowItemInfoDialog(&gameObject(), item_id);
}

bool ItemController::IsOwnItemSelected() const {
    auto* inventory = InventoryController::Instance();
    // The test against 0 matters because GetSelectItemID returns 0 for no selection, which an item
    // without an id would otherwise match.
    return inventory && item_id != 0 && inventory->GetSelectItemID() == item_id;
}

void ItemController::PlaySe(int nSound) {
    PlayEffect(nSound);
}

// ---- put back ----

int ReplaceItemController::StoreSound(int item_id) {
    // 0 stands for no sound, and OnClickItemStore plays only values above it.
    switch (item_id) {
        case Item::DENTAL_FORCEPS:
            return kSoundForceps;
        case Item::AMALGAM:
        case Item::GOLD_FILLING:
            return kSoundFilling;
        case Item::BAR:
            return kSoundBar;
        default:
            return 0;
    }
}

void ReplaceItemController::OnAcquire() {
    gameObject().SetActive(false);
}

void ReplaceItemController::OnClickItemStore() {
    if (!IsOwnItemSelected()) return;
    if (int se = StoreSound(item_id); se > 0) PlaySe(se);
    gameObject().SetActive(true);
    // Used without a null check because IsOwnItemSelected has already found the instance. Status 0
    // also picks the fade for the slot's picture.
    InventoryController::Instance()->Discard(0);
}

void BloodTubController::OnAcquire() {
    // The record is changed before the base version hides the tub.
    UserProfile::Status().blood_tub_location = Config::BLOOD_TUB_LOCATION_NONE;
    ReplaceItemController::OnAcquire();
}

void ItemChaincutterController::OnAcquire() {
    UserProfile::Status().set_east_chaincutter = false;
    gameObject().SetActive(false);
}

void ItemChaincutterController::OnClickItemStore() {
    auto* inventory = InventoryController::Instance();
    // Compares with the fixed id CHAIN_CUTTER and not with this object's item_id.
    if (!inventory || inventory->GetSelectItemID() != Item::CHAIN_CUTTER) return;
    gameObject().SetActive(true);
    EnableCollider(gameObject(), true);
    inventory->Discard(0);
    UserProfile::Status().set_east_chaincutter = true;
    PlaySe(kSoundChaincutter);
}

void ItemPutBackPlace::OnClickItemStore() {
    // By name: each kind of put-back item has its own rule, and plain items none.
    if (ItemController* item = scItem.get()) CallMethod(*item, "OnClickItemStore");
}

// ---- taken ----

void BatteryItemController::OnAcquire() {
    gameObject().SetActive(false);
    UserProfile::Status().battery_location = Config::BATTERY_LOCATION_NONE;
    if (auto* indicator = scIndicator.get()) {
        indicator->Off();
        // Clearing the flag also keeps an alert that is still blinking from lighting the lamp
        // again when it ends, since its callback checks isSetBattery.
        indicator->isSetBattery = false;
    }
    // The scissors get their trigger only while they are active on the wall.
    if (GameObject* scissors = goScissorsOnWall.get(); scissors && scissors->activeSelf())
        Trigger(*scissors, "on");
}

void BlackoutItemNewController::OnAcquire() {
    // The panel appears only after COVERING_WAIT, by which time it may be gone, so the callback
    // keeps a handle and checks it.
    Handle<GameObject> panel = goSolarPanel;
    Tweens::DelayedCall(
        COVERING_WAIT,
        [panel] {
            if (GameObject* p = panel.get()) p->SetActive(true);
        },
        this);
    UserStatus& s = UserProfile::Status();
    s.blackout_on_solarpanel = Config::BLACKOUT_PANEL_NONE;
    // The object stays active for its "off" animation, so the collider is switched off to stop
    // further taps on it.
    EnableCollider(gameObject(), false);
    Trigger(gameObject(), "off");
    // Taking the cover off raises the shaft only from the low level and only with both main power
    // and the cable. The level is then stored as normal, so a repeated call does not move it
    // again.
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW && s.central_main_power &&
        s.central_shaft_cable) {
        MoveShaft();
        s.central_shaft_pos = Config::MAIN_SHAFT_LEVEL_NORMAL;
    }
}

void BlackoutItemNewController::OnClickItemStore() {
    if (!IsOwnItemSelected()) return;
    // Must follow the selection check, because it empties the slot that the check reads.
    InventoryController::Instance()->Store();
    gameObject().SetActive(true);
    // Undoes the switch-off in OnAcquire; without it the item could not be taken a second time.
    EnableCollider(gameObject(), true);
    Trigger(gameObject(), "on");
    Handle<GameObject> panel = goSolarPanel;
    Tweens::DelayedCall(
        COVERING_WAIT,
        [panel] {
            if (GameObject* p = panel.get()) p->SetActive(false);
        },
        this);
    UserStatus& s = UserProfile::Status();
    s.blackout_on_solarpanel = Config::BLACKOUT_PANEL_NEW;
    // Lowering asks only for the normal level, not for power or cable as raising does. A shaft
    // already low stays put, with no sound or shake.
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_NORMAL) {
        MoveShaft();
        s.central_shaft_pos = Config::MAIN_SHAFT_LEVEL_LOW;
    }
}

void BlackoutItemNewController::MoveShaft() {
    if (GameObject* base = goBase.get()) {
        // Also drops a shake still waiting from an earlier move, as the delayed call below is tied
        // to the base. The base then starts again from the origin.
        Tweens::Kill(base);
        base->SetPosition({0, 0});
        Handle<GameObject> hbase = goBase;
        Tweens::DelayedCall(
            SHAFT_SOUND_DELAY,
            [hbase] {
                if (auto* audio = AudioManager::Instance())
                    if (AudioSingle* shaft = audio->GetAudioSingle_shaft()) shaft->PlaySound(SHAFT_SOUND_VOLUME);
                StartRumble(hbase, SHAKE_DEPTH, SHAKE_TIME, SHAKE_FLASHES);
            },
            base);  // on the base, so that stopping its tweens stops this too
    }
    // The moving shaft drags the blade that already cut Yagami's face.
    const UserStatus& s = UserProfile::Status();
    // Runs on moves in both directions and even without a base object. The girl dies only if her
    // face was cut, the blade pedestal has not been released and she is still active.
    if (s.cut_yagami_face && !s.blade_pedestal_release && s.IsGirlActive(Girl::YAGAMI))
        if (auto* game = GameController::Instance()) game->GirlDead(Girl::YAGAMI, 4);
}

void BlackoutItemNewController::OnDisable() {
    // Cancels a shaft sound and shake still waiting on the base when this item is disabled.
    if (GameObject* base = goBase.get()) Tweens::Kill(base);
}

// Unlike the new cover, the old one changes neither the solar panel object nor the shaft; it only
// records that the panel is bare.
void BlackoutItemOldController::OnAcquire() {
    EnableCollider(gameObject(), false);
    Trigger(gameObject(), "off");
    UserProfile::Status().blackout_on_solarpanel = Config::BLACKOUT_PANEL_NONE;
}

void BlackoutItemOldController::OnClickItemStore() {
    if (!IsOwnItemSelected()) return;
    gameObject().SetActive(true);
    EnableCollider(gameObject(), true);
    Trigger(gameObject(), "on");
    InventoryController::Instance()->Store();
    // Recorded as BLACKOUT_PANEL_OLD, which keeps the two covers apart in the record.
    UserProfile::Status().blackout_on_solarpanel = Config::BLACKOUT_PANEL_OLD;
}

void ItemBallController::OnAcquire() {
    UserProfile::Status().ball_item_pos = Config::BALL_POS_NONE;
    gameObject().SetActive(false);
}

void ItemController_DistortedKey::OnAcquire() {
    UserProfile::Status().set_press_base = Config::PRESS_BASE_NONE;
    // The base version destroys this object, so the press is recorded as empty first.
    ItemController::OnAcquire();
}

void ItemScissorsController::OnAcquire() {
    UserProfile::Status().set_west_scissors = false;
    gameObject().SetActive(false);
}

void ScissorsController::OnAcquire() {
    // The splash is a separate object that is switched on before the scissors themselves are
    // destroyed.
    if (GameObject* splash = goBloodSplash.get()) splash->SetActive(true);
    PlaySe(kSoundScissorsBlood);
    ItemController::OnAcquire();
}

}  // namespace vemra
