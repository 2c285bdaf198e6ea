/*
 * Holds the item ids of the slots and keeps three things in step with them: the item status in the
 * user record, the pictures on the HUD and the effects of leaving. Acquire fills a slot, while
 * Discard, DropItem and DiscardAll all empty one through LeaveSlot. AllDeleteItems bypasses
 * LeaveSlot and so leaves the record alone. Awake also hands the record two hooks through which it
 * reads and refills the slots. Slot numbers run from 0, with -1 for no selection, and item id 0
 * means an empty slot.
 */
#include "inventory/inventory_controller.h"

#include <memory>

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/animator.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "inventory/item_manager.h"

namespace vemra {

VEMRA_REGISTER(InventoryController) {
    t.method("Acquire", &InventoryController::Acquire);
    t.method("Store", &InventoryController::Store);
    t.method("Discard", &InventoryController::Discard);
    t.method("DiscardAll", &InventoryController::DiscardAll);
    t.method("AllDeleteItems", &InventoryController::AllDeleteItems);
}

namespace {

// 0 is excluded because it marks an empty slot; MAX_ITEM itself is already out of range.
bool IsItemId(int item_id) {
    return item_id > 0 && item_id < Item::MAX_ITEM;
}

SpriteRef ThumbOf(int item_id) {
    auto* items = ItemManager::Instance();
    return items ? items->GetItemThumb(item_id) : nullptr;
}

// An image at its picture's native size that never takes taps.
Image* AddPicture(GameObject& o, const SpriteRef& sprite) {
    auto* rect = o.AddComponent<RectTransform>();
    // Without a sprite the rect keeps its default size.
    if (sprite) rect->size = sprite->size;
    auto* image = o.AddComponent<Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
    return image;
}

struct Fragment {
    const char* suffix;
    int x, y;     // in the picture, pixels, y upwards
    Vec2 offset;  // from the slot's centre
};
constexpr int kHalf = 16;
// The pieces are the 16-pixel quarters of a 32 x 32 picture, each placed where it sat in the
// whole. Piece 3 covers pixels 16 to 31 both ways, so its centre is at 24, which is 8 from the
// picture's centre at 16.
constexpr Fragment kFragments[] = {
    {"1", 0, 0, {-8, -8}},
    {"2", 0, kHalf, {-8, 8}},
    {"3", kHalf, kHalf, {8, 8}},
    {"4", kHalf, 0, {8, -8}},
};

}  // namespace

SpriteRef CutSprite(const SpriteRef& source, int x, int y, int w, int h,
                    const std::string& suffix) {
    Sprite piece;
    piece.name = (source ? source->name : std::string("item")) + "#" + suffix;
    piece.size = {static_cast<float>(w), static_cast<float>(h)};
    piece.shape = SpriteShape::Rect;
    if (source) piece.color = source->color;
    // Placeholders and PNGs have no pixels here, so their pieces are plain colour.
    if (source && source->texture) {
        // Starts fully transparent and is then filled pixel by pixel from the source, shifted by x
        // and y. The caller must keep the rectangle within the picture.
        auto tex = std::make_shared<Texture>(w, h, Color32{0, 0, 0, 0});
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                tex->SetPixel(px, py, source->texture->GetPixel(x + px, y + py));
        tex->Apply();
        piece.texture = std::move(tex);
    }
    return std::make_shared<const Sprite>(std::move(piece));
}

void InventoryController::Awake() {
    RegisterInstance(this);
    // The record saves and restores the slots through these; they read the
    // current instance, so hooks left behind by a destroyed scene do nothing.
    UserStatus::SetInventoryHooks(
        [] {
            std::array<int, 4> ids{};
            if (auto* inv = Instance()) ids = inv->slot_item;
            return ids;
        },
        [](int item_id) {
            if (auto* inv = Instance()) inv->Acquire(item_id);
        });
}

void InventoryController::OnDestroy() {
    // Only the registered instance takes the hooks down. If another inventory has registered in
    // the meantime, destroying the old one must not cut the record off from the new one.
    if (Instance() == this) {
        UserStatus::ClearInventoryHooks();
        ClearInstance(this);
    }
}

int InventoryController::GetEmptySlot() const {
    for (int i = 0; i < MAX_SLOT_COUNT; ++i)
        if (slot_item[static_cast<size_t>(i)] == 0) return i;
    return -1;
}

bool InventoryController::IsSlotIn(int item_id) const {
    if (!IsItemId(item_id)) return false;
    for (int id : slot_item)
        if (id == item_id) return true;
    return false;
}

// With slots {3, 0, 5, 0}, acquiring 7 gives {3, 7, 5, 0}. Invalid ids, duplicates and a full
// inventory return before anything is written, so the item's status changes only if it really got
// a slot.
void InventoryController::Acquire(int item_id) {
    if (!IsItemId(item_id) || IsSlotIn(item_id)) return;
    int slot = GetEmptySlot();
    if (slot < 0) return;
    slot_item[static_cast<size_t>(slot)] = item_id;
    ShowThumb(slot, item_id);
    if (GameObject* thumb = FindSlotThumb(slot))
        if (auto* anim = thumb->GetComponent<Animator>()) anim->SetTrigger("on");
    UserProfile::Status().SetItemStatus(item_id, 1);
}

void InventoryController::Discard(int item_status) {
    int slot = selected_slot_id;
    if (slot < 0 || slot >= MAX_SLOT_COUNT) return;
    // An empty selected slot (after an earlier Discard) has no item whose status
    // could change; writing entry 0 would only put noise into the save.
    if (slot_item[static_cast<size_t>(slot)] == 0) return;
    // The same number serves as status and effect: 2 scatters the picture, 0 fades it.
    LeaveSlot(slot, item_status, item_status);
}

bool InventoryController::DropItem(int item_id, int item_status) {
    if (!IsItemId(item_id)) return false;
    for (int i = 0; i < MAX_SLOT_COUNT; ++i)
        if (slot_item[static_cast<size_t>(i)] == item_id) {
            // Effect 0 selects the fade, so even status 2 does not scatter here.
            LeaveSlot(i, item_status, 0);
            return true;
        }
    return false;
}

void InventoryController::DiscardAll() {
    // Empty slots are skipped, since LeaveSlot would otherwise write a status for item 0.
    for (int i = 0; i < MAX_SLOT_COUNT; ++i)
        if (slot_item[static_cast<size_t>(i)] != 0) LeaveSlot(i, 2, EFFECT_SCATTER);
}

void InventoryController::AllDeleteItems() {
    for (int i = 0; i < MAX_SLOT_COUNT; ++i) {
        ShowThumb(i, 0);
        slot_item[static_cast<size_t>(i)] = 0;
    }
}

void InventoryController::SelectItem(int slot_id, bool enable) {
    // Disabling any slot clears the selection, whichever slot was selected. When the choice moves
    // from slot 0 to slot 2, the call that disables 0 must therefore come before the one that
    // enables 2.
    selected_slot_id = enable && slot_id >= 0 && slot_id < MAX_SLOT_COUNT ? slot_id : -1;
}

// Returns 0 both when nothing is selected and when the selected slot is empty, so callers cannot
// tell the two apart.
int InventoryController::GetSelectItemID() const {
    if (selected_slot_id < 0 || selected_slot_id >= MAX_SLOT_COUNT) return 0;
    return slot_item[static_cast<size_t>(selected_slot_id)];
}

// Callers must pass a valid, occupied slot, as nothing is checked here. The id is read first
// because the status and the effect still need it, and the slot is zeroed last.
void InventoryController::LeaveSlot(int slot_id, int item_status, int effect_type) {
    int item_id = slot_item[static_cast<size_t>(slot_id)];
    UserProfile::Status().SetItemStatus(item_id, item_status);
    ShowThumb(slot_id, 0);
    if (GameObject* thumb = FindSlotThumb(slot_id)) DropItemEffect(effect_type, item_id, thumb);
    slot_item[static_cast<size_t>(slot_id)] = 0;
}

GameObject* InventoryController::FindSlotThumb(int slot_id) {
    if (slot_id < 0 || slot_id >= MAX_SLOT_COUNT) return nullptr;
    // Slots count from 0 but tags from 1, so slot 0 looks for itemslot_1.
    const std::string tag = "itemslot_" + std::to_string(slot_id + 1);
    GameObject* slot = SceneManager::activeScene().FindWithTag(tag);
    if (!slot)  // a hidden header still keeps its pictures up to date
        SceneManager::activeScene().Visit([&](GameObject& o) {
            if (!slot && !o.isDestroyed() && o.CompareTag(tag)) slot = &o;
        });
    return slot ? slot->Find("Thumb") : nullptr;
}

void InventoryController::ShowThumb(int slot_id, int item_id) {
    if (GameObject* thumb = FindSlotThumb(slot_id))
        if (auto* image = thumb->GetComponent<Image>()) image->sprite = ThumbOf(item_id);
}

void InventoryController::DropItemEffect(int effect_type, int item_id, GameObject* tranParent) {
    if (!tranParent || effect_type == EFFECT_NONE) return;
    if (effect_type == EFFECT_SCATTER)
        Scatter(item_id, *tranParent);
    else
        Fade(item_id, *tranParent);
}

void InventoryController::Scatter(int item_id, GameObject& parent) {
    SpriteRef picture = ThumbOf(item_id);
    for (const Fragment& f : kFragments) {
        // The pieces hang under the thumb, so they move with it and go away with it.
        GameObject* o = GameObject::Create(std::string("fragment_") + f.suffix, &parent);
        o->SetLocalPosition(f.offset);
        Image* image = AddPicture(*o, CutSprite(picture, f.x, f.y, kHalf, kHalf, f.suffix));
        image->color = {1, 1, 1, 0};  // the scatter animation shows them
        Destroy(o, FRAGMENT_LIFETIME);
    }
    // Triggered after the loop so that the four fragments already exist when the animation starts.
    if (auto* anim = parent.GetComponent<Animator>()) {
        anim->Rebind();
        anim->SetTrigger("scatter");
    }
}

void InventoryController::Fade(int item_id, GameObject& parent) {
    GameObject* o = GameObject::Create("item_drop_image", &parent);
    o->SetLocalPosition({0, 0});
    Image* image = AddPicture(*o, ThumbOf(item_id));
    // The routine runs over several frames and the image may be destroyed in between, so it gets a
    // handle and not the pointer.
    StartRoutine(*this, FadeOut(Handle<Image>(image)));
}

Routine InventoryController::FadeOut(Handle<Image> image) {
    float t = 0;
    while (t < FADE_TIME) {
        Image* img = image.get();
        if (!img) co_return;  // the slot went away with its picture
        // Alpha falls in a straight line: 1 on the first pass, 0.5 after 0.125 of the 0.25
        // seconds. The time is added afterwards, so the first frame shows the full picture.
        img->color.a = 1 - t / FADE_TIME;
        t += Time::deltaTime();
        co_await NextFrame();
    }
    // Looked up again because the image may have gone during the last wait. The whole object is
    // destroyed, not just its image.
    if (Image* img = image.get()) Destroy(&img->gameObject());
}

}  // namespace vemra
