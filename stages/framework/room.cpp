/*
 * Small helpers that look up a controller or component, act on it if it is there and otherwise do
 * nothing or return an empty result. Item use, fades and stage changes are built from the simpler
 * helpers here. The functions keep no state of their own: what they change lives in the objects,
 * the inventory and the controllers they reach.
 */
#include "stages/framework/room.h"

#include "core/game_controller.h"
#include "core/shaft_stage_id.h"
#include "engine/animator.h"
#include "engine/components.h"
#include "engine/particles.h"
#include "inventory/inventory_controller.h"
#include "sound/audio_manager.h"
#include "sound/audio_single.h"
#include "stages/framework/arrow_controller.h"
#include "text/system_lang.h"

namespace vemra::room {

namespace {
constexpr int ITEM_USED_UP = 2;

SpriteRenderer* PictureOf(const Handle<GameObject>& object) {
    GameObject* o = object.get();
    return o ? o->GetComponent<SpriteRenderer>() : nullptr;
}
}  // namespace

int SelectedItem() {
    InventoryController* inv = InventoryController::Instance();
    return inv ? inv->GetSelectItemID() : 0;
}

bool UseSelected(int item_id, Use how) {
    InventoryController* inv = InventoryController::Instance();
    // An item_id of 0 is refused explicitly, since 0 also stands for no selection and would
    // otherwise match an empty one.
    if (!inv || item_id == 0 || inv->GetSelectItemID() != item_id) return false;
    if (how == Use::Discard) inv->Discard(ITEM_USED_UP);
    else inv->Store();
    return true;
}

bool UseSelected(bool (*match)(int item_id), Use how) {
    const int item = SelectedItem();
    // match never sees 0. The other overload then compares the selection again and does the
    // removal.
    return item != 0 && match(item) && UseSelected(item, how);
}

void Show(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

void Show(const Objects& objects, bool shown) {
    for (const auto& o : objects) Show(o, shown);
}

void ShowOneOf(const Objects& objects, int index) {
    // Each object is set in turn, so one listed twice ends as its last position says: {a, a} with
    // index 0 leaves a hidden.
    for (int i = 0; i < static_cast<int>(objects.size()); ++i) Show(objects[static_cast<std::size_t>(i)], i == index);
}

Handle<GameObject> At(const Objects& objects, int index) {
    if (index < 0 || index >= static_cast<int>(objects.size())) return {};
    return objects[static_cast<std::size_t>(index)];
}

void Trigger(const Handle<Animator>& animator, std::string_view trigger) {
    if (Animator* a = animator.get()) a->SetTrigger(std::string(trigger));
}

void Trigger(const Handle<GameObject>& object, std::string_view trigger) {
    if (GameObject* o = object.get())
        if (auto* a = o->GetComponent<Animator>()) a->SetTrigger(std::string(trigger));
}

void EnableCollider(const Handle<GameObject>& object, bool enabled) {
    if (GameObject* o = object.get())
        if (auto* col = o->GetComponent<Collider2D>()) col->SetEnabled(enabled);
}

void Play(const Handle<ParticleSystem>& particles) {
    if (ParticleSystem* ps = particles.get()) ps->Play();
}

// The object is activated before its picture is looked up, so one without a SpriteRenderer appears
// at once and an empty TweenRef comes back.
TweenRef FadeIn(const Handle<GameObject>& object, float seconds) {
    Show(object, true);
    SpriteRenderer* sr = PictureOf(object);
    if (!sr) return {};
    // Clears whatever alpha was left from before, so the fade runs from 0 to 1.
    sr->color.a = 0;
    return Tweens::Fade(Handle<SpriteRenderer>(sr), 1, seconds);
}

// Fades from the current alpha and does not deactivate the object: once clear, it is still active
// until someone hides it.
TweenRef FadeOut(const Handle<GameObject>& object, float seconds) {
    SpriteRenderer* sr = PictureOf(object);
    return sr ? Tweens::Fade(Handle<SpriteRenderer>(sr), 0, seconds) : TweenRef{};
}

void KillTweens(const Handle<GameObject>& object) {
    if (!object) return;
    // The fades above are bound to the SpriteRenderer, not to the object, so killing the object's
    // tweens alone would leave them running.
    Tweens::Kill(object);
    if (SpriteRenderer* sr = PictureOf(object)) Tweens::Kill(sr);
}

void ChangeStage(int stage_id, float delay) {
    if (GameController* gc = GameController::Instance()) gc->ChangeStage(stage_id, delay);
}

void ChangeStageDepShaft(int stage_id, float delay) {
    // The id is converted when this is called, not when the delay is over.
    ChangeStage(ShaftStageID::Instance().ConvertStageID(stage_id), delay);
}

void OpenWay(const Handle<GameObject>& arrow, bool open) {
    GameObject* o = arrow.get();
    if (!o) return;
    // Climbs from the parent to the root and stops at the first group whose SetActiveArrow accepts
    // the arrow. A group that returns false is passed over and the search goes on, also among
    // several groups on one ancestor.
    for (GameObject* up = o->parent(); up; up = up->parent())
        for (auto* group : up->GetComponents<ArrowController>())
            if (group->SetActiveArrow(*o, open)) return;
    // An arrow outside any group only shows.
    o->SetActive(open);
}

AudioManager* Sound() { return AudioManager::Instance(); }

void PlaySound(int clip) { PlayEffect(clip); }

void PlaySoundDelay(int clip, float seconds) {
    if (AudioManager* audio = Sound()) audio->PlaySoundDelay(clip, seconds);
}

void PlayShaft(float volume) {
    if (AudioManager* audio = Sound())
        if (AudioSingle* shaft = audio->GetAudioSingle_shaft()) shaft->PlaySound(volume);
}

InputLock LockInput() {
    UIController* ui = UIController::Find();
    return ui ? ui->LockInput() : InputLock{};
}

void ShowNotice(std::string_view notice_key) {
    if (UIController* ui = UIController::Find())
        ui->ShowNoticeInfoDialog(
            SystemLang::Instance().GetNoticeText(notice_key, UserProfile::Instance().GetLanguageCode()));
}

void GirlDead(int girl_id, float delay_visual) {
    if (GameController* gc = GameController::Instance()) gc->GirlDead(girl_id, delay_visual);
}

namespace detail {

void AskRescue(int girl_id, int meta_id, std::function<void(bool)> answered) {
    // Without a HUD the callback is dropped uncalled, so neither the rescued nor the declined step
    // of the room runs.
    if (UIController* ui = UIController::Find()) ui->ShowGirlInfoDialog(girl_id, std::move(answered), meta_id);
}

// The AskRescue template calls this after rescued has run, so the record is already written.
void GirlRescue(int girl_id) {
    if (GameController* gc = GameController::Instance()) gc->GirlRescue(girl_id);
}

}  // namespace detail
}  // namespace vemra::room
