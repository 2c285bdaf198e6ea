/*
 * Checks the four item slots as items are taken, selected, used up, stored, saved and restored.
 * Tests fill the slots with Acquire or SetSlots and drive InventoryController by direct calls or
 * through the HUD toggles. They then read back the slot ids, the item_status record in UserStatus
 * and the pictures under each "Thumb". Slot objects count from 1 while the controller's slot ids
 * count from 0, so Thumb(3) belongs to slot id 2. Fades, scatters and destruction need engine
 * frames, so checks on their progress come after RunFrames or RunSeconds.
 */
#include <cmath>
#include <filesystem>

#include "engine/paths.h"
#include "engine/sprite_library.h"
#include "text/item_name.h"
#include "inventory_fixture.h"

namespace vemra::test {
namespace {

using Slots = std::array<int, 4>;

class InventoryTest : public InventoryFixture {};

TEST_F(InventoryTest, AcquireFillsTheLowestEmptySlotUnlessFullOrHeld) {
    struct Case {
        Slots before;
        int item;
        Slots after;
    };
    // Each row gives the slots before, the item taken and the slots after. {5, 0, 7, 0} with 9
    // becomes {5, 9, 7, 0}, because slot id 1 is the lowest empty one.
    const Case cases[] = {
        {{0, 0, 0, 0}, 9, {9, 0, 0, 0}},  {{5, 0, 7, 0}, 9, {5, 9, 7, 0}},  // the gap first
        {{5, 0, 7, 0}, 5, {5, 0, 7, 0}},                                    // already held
        {{1, 2, 3, 4}, 6, {1, 2, 3, 4}},                                    // full
        {{5, 0, 7, 0}, 0, {5, 0, 7, 0}},                                    // not items
        {{5, 0, 7, 0}, -3, {5, 0, 7, 0}}, {{5, 0, 7, 0}, Item::MAX_ITEM, {5, 0, 7, 0}},
    };
    for (const Case& c : cases) {
        SetSlots(c.before);
        // SetSlots itself goes through Acquire, so the record is cleared after it; a 1 found below
        // can then come only from the Acquire under test.
        status().item_status.fill(0);
        inventory->selected_slot_id = -1;
        inventory->Acquire(c.item);
        EXPECT_EQ(inventory->GetSlotItem(), c.after) << "item " << c.item;
        bool added = c.after != c.before;
        // item_status is read only for real ids: cast to size_t, the -3 of one row would become a
        // huge index.
        if (c.item > 0 && c.item < Item::MAX_ITEM) {
            EXPECT_EQ(status().item_status[static_cast<size_t>(c.item)], added ? 1 : 0)
                << "item " << c.item;
        }
        EXPECT_EQ(inventory->GetSelectSlotID(), -1) << "a new item is not selected";
    }
}

TEST_F(InventoryTest, AcquireShowsThePictureAndPlaysTheArrival) {
    inventory->Acquire(Item::HAMMER);
    EXPECT_EQ(ThumbName(1), "item/thumb_23");
    // The arrival state is read after a frame, while the picture above is already in place as soon
    // as Acquire returns.
    engine.RunFrames(1);
    EXPECT_TRUE(Thumb(1)->GetComponent<Animator>()->IsInState("Base Layer.on"));
    EXPECT_EQ(ThumbName(2), "item/thumb_00");
}

TEST_F(InventoryTest, DiscardWithoutSelectionChangesNothing) {
    SetSlots({5, 9, 0, 0});
    // The 1 is written by hand so that a Discard that wrongly went through would show up as a 2.
    status().item_status[5] = 1;
    inventory->Discard(2);
    EXPECT_EQ(inventory->GetSlotItem(), (Slots{5, 9, 0, 0}));
    EXPECT_EQ(status().item_status[5], 1);
    EXPECT_EQ(Thumb(1)->childCount(), 0);
}

TEST_F(InventoryTest, DiscardUsesUpTheSelectedItemWithFourFragments) {
    SetSlots({5, 9, 0, 0});
    // Turning the toggle on reaches SelectItem(1, true) through the fixture's listener, so the
    // item selected is 9.
    SlotToggle(2)->SetIsOn(true);
    ASSERT_EQ(inventory->GetSelectItemID(), 9);
    // The argument is the status left in the record: Discard(2) on item 9 makes item_status[9] 2.
    inventory->Discard(2);
    EXPECT_EQ(inventory->GetSlotItem(), (Slots{5, 0, 0, 0}));
    EXPECT_EQ(inventory->GetSelectSlotID(), 1) << "the selection stays on the empty slot";
    EXPECT_EQ(inventory->GetSelectItemID(), 0);
    EXPECT_EQ(status().item_status[9], 2);
    EXPECT_EQ(ThumbName(2), "item/thumb_00");

    struct Piece {
        const char* name;
        Vec2 offset;
    };
    // A 32 by 32 picture is cut into 16 by 16 quarters, so the middle of each lies 8 from the
    // picture's middle on both axes.
    const Piece pieces[] = {{"fragment_1", {-8, -8}},
                            {"fragment_2", {-8, 8}},
                            {"fragment_3", {8, 8}},
                            {"fragment_4", {8, -8}}};
    for (const Piece& p : pieces) {
        GameObject* f = Thumb(2)->Find(p.name);
        ASSERT_NE(f, nullptr) << p.name;
        EXPECT_EQ(f->localPosition(), p.offset) << p.name;
        auto* image = f->GetComponent<Image>();
        EXPECT_FALSE(image->raycastTarget);
        // The pieces start invisible; the scatter animation is what raises their alpha.
        EXPECT_FLOAT_EQ(image->color.a, 0);
        EXPECT_EQ(image->sprite->size, (Vec2{16, 16}));
    }
    engine.RunSeconds(0.5);
    EXPECT_TRUE(Thumb(2)->GetComponent<Animator>()->IsInState("Base Layer.scatter"));
    // The animation shows the pieces and carries them outwards from their quarters.
    GameObject* f3 = Thumb(2)->Find("fragment_3");
    EXPECT_GT(f3->GetComponent<Image>()->color.a, 0.5f);
    EXPECT_GT(f3->localPosition().x, 8);
    EXPECT_GT(f3->localPosition().y, 8);
    // 0.5 s and 0.6 s make 1.1 s, just past the life of the pieces; f3 must not be used after
    // this.
    engine.RunSeconds(0.6);
    EXPECT_EQ(Thumb(2)->childCount(), 0) << "the pieces go after 1 s";

    // A second Discard on the now empty selected slot has nothing to change.
    inventory->Discard(0);
    EXPECT_EQ(status().item_status[0], 0);
    EXPECT_EQ(Thumb(2)->childCount(), 0);
}

TEST_F(InventoryTest, StoreFadesThePictureOutOverAQuarterSecond) {
    SetSlots({0, 0, 23, 0});
    status().item_status[23] = 1;
    // SetSlots writes the ids without drawing them, so slot 3 holds 23 although Acquire put its
    // picture in slot 1. The fading image must therefore take its sprite from the item id, not
    // from what the slot shows.
    inventory->SelectItem(2, true);
    inventory->Store();
    // Store leaves 0 in the record, where Discard(2) leaves 2, so a stored item counts as not
    // taken.
    EXPECT_EQ(status().item_status[23], 0);
    GameObject* drop = Thumb(3)->Find("item_drop_image");
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->localPosition(), (Vec2{0, 0}));
    auto* image = drop->GetComponent<Image>();
    EXPECT_EQ(image->sprite->name, "item/thumb_23");
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_EQ(Thumb(3)->GetComponent<RectTransform>()->size, (Vec2{32, 32}));
    float last = image->color.a;
    EXPECT_FLOAT_EQ(last, 1);
    for (int i = 0; i < 6; ++i) {
        engine.RunFrames(1);
        // The image goes away with its object, so the object must still be found before image is
        // read in this frame.
        ASSERT_NE(Thumb(3)->Find("item_drop_image"), nullptr) << "frame " << i;
        EXPECT_LT(image->color.a, last);
        last = image->color.a;
    }
    // With the six frames above this makes sixteen, by which time the fade has ended and removed
    // its object.
    engine.RunFrames(10);
    EXPECT_EQ(Thumb(3)->Find("item_drop_image"), nullptr);
}

// DropItem finds the slot by item id and needs no selection. It returns false for an item that is
// not held, such as 8 here. The status passed goes into the record, but even with 2 the picture
// fades instead of breaking into fragments.
TEST_F(InventoryTest, DropItemFadesWhateverTheStatus) {
    SetSlots({5, 9, 7, 0});
    EXPECT_FALSE(inventory->DropItem(8, 2));
    EXPECT_TRUE(inventory->DropItem(9, 2));
    EXPECT_EQ(inventory->GetSlotItem(), (Slots{5, 0, 7, 0}));
    EXPECT_EQ(status().item_status[9], 2);
    EXPECT_NE(Thumb(2)->Find("item_drop_image"), nullptr);
    EXPECT_EQ(Thumb(2)->Find("fragment_1"), nullptr);
}

TEST_F(InventoryTest, DiscardAllScattersEveryHeldItemAndAllDeleteItemsOnlyEmpties) {
    SetSlots({5, 0, 7, 12});
    inventory->DiscardAll();
    EXPECT_EQ(inventory->GetSlotItem(), (Slots{0, 0, 0, 0}));
    for (int id : {5, 7, 12}) EXPECT_EQ(status().item_status[static_cast<size_t>(id)], 2) << id;
    EXPECT_EQ(Thumb(1)->childCount(), 4);
    // Slot 2 was empty, so it gets no pieces.
    EXPECT_EQ(Thumb(2)->childCount(), 0);
    EXPECT_EQ(Thumb(4)->childCount(), 4);

    // The fragments live for 1 s; letting them go first means that the childCount checks below see
    // only what AllDeleteItems does.
    engine.RunSeconds(1.1);
    SetSlots({3, 4, 0, 0});
    status().item_status[3] = 1;
    status().item_status[4] = 1;
    inventory->AllDeleteItems();
    EXPECT_EQ(inventory->GetSlotItem(), (Slots{0, 0, 0, 0}));
    // AllDeleteItems clears slots and pictures but leaves the record alone, unlike DiscardAll,
    // which marks each held item.
    EXPECT_EQ(status().item_status[3], 1);
    EXPECT_EQ(status().item_status[4], 1);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(Thumb(k)->childCount(), 0) << k;
        EXPECT_EQ(ThumbName(k), "item/thumb_00") << k;
    }
}

TEST_F(InventoryTest, SwitchingSlotsAppliesOffBeforeOn) {
    SetSlots({5, 9, 7, 0});
    SlotToggle(1)->OnPointerClick();
    EXPECT_EQ(inventory->GetSelectItemID(), 5);
    order.clear();
    SlotToggle(3)->OnPointerClick();
    // The old slot's off has to arrive first. In the other order SelectItem(0, false) would run
    // after slot 3 was chosen and could clear the new selection.
    EXPECT_EQ(order, (std::vector<std::string>{"off 1", "on 3"}));
    EXPECT_EQ(inventory->GetSelectSlotID(), 2);
    EXPECT_EQ(inventory->GetSelectItemID(), 7);
    SlotToggle(3)->OnPointerClick();  // tapping the selected slot again lets go of it
    EXPECT_EQ(inventory->GetSelectSlotID(), -1);
    EXPECT_EQ(inventory->GetSelectItemID(), 0);
}

TEST_F(InventoryTest, SelectionOutsideTheSlotsMeansNone) {
    // All four slots are filled, so an item id of 0 below can only mean that nothing is selected,
    // not that an empty slot is.
    SetSlots({5, 9, 7, 1});
    for (int bad : {-1, 4, 100}) {
        inventory->SelectItem(bad, true);
        EXPECT_EQ(inventory->GetSelectSlotID(), -1) << bad;
        EXPECT_EQ(inventory->GetSelectItemID(), 0) << bad;
    }
    inventory->SelectItem(3, true);
    inventory->SelectItem(3, false);
    EXPECT_EQ(inventory->GetSelectSlotID(), -1);
}

// GetItemThumb looks at girl_dead on every call, while a slot keeps the sprite it was last given.
// The two can differ until the slot is drawn again.
TEST_F(InventoryTest, ScissorsTurnBloodStainedOnceAkutsuIsDead) {
    EXPECT_EQ(items->GetItemThumb(Item::SCISSORS)->name, "item/thumb_09");
    inventory->Acquire(Item::SCISSORS);
    inventory->Acquire(Item::CLEAN_TUB);
    status().girl_dead[Girl::AKUTSU] = true;
    EXPECT_EQ(items->GetItemThumb(Item::SCISSORS)->name, "item/misc_00");
    EXPECT_EQ(items->GetItemThumb(Item::CLEAN_TUB)->name, "item/thumb_10");
    EXPECT_EQ(ThumbName(1), "item/thumb_09") << "a drawn slot changes only when drawn again";

    inventory->SelectItem(0, true);
    inventory->Discard(2);
    // The slot still showed thumb_09, yet the pieces are cut from misc_00: Discard asks for the
    // picture anew.
    EXPECT_EQ(Thumb(1)->Find("fragment_1")->GetComponent<Image>()->sprite->name, "item/misc_00#1");
    inventory->Acquire(Item::SCISSORS);
    EXPECT_EQ(ThumbName(1), "item/misc_00");

    // Only Akutsu's flag counts; another girl's death leaves the scissors clean.
    status().girl_dead[Girl::KAKO] = true;
    status().girl_dead[Girl::AKUTSU] = false;
    EXPECT_EQ(items->GetItemThumb(Item::SCISSORS)->name, "item/thumb_09");
}

TEST_F(InventoryTest, PicturesOutsideTheTableAreTheEmptySlot) {
    for (int id : {-1, 0, 29, 30, 1000}) {
        SpriteRef s = items->GetItemThumb(id);
        // Id 29 is the exception: it gives no sprite, or one without a name, while the other ids
        // fall back to the empty slot's picture.
        EXPECT_EQ(s ? s->name : "", id == 29 ? "" : "item/thumb_00") << id;
    }
    EXPECT_EQ(items->GetMiscThumb(1), nullptr);
    EXPECT_EQ(items->GetMiscThumb(-1), nullptr);
}

TEST_F(InventoryTest, EveryItemHasAPictureNamedByItsTag) {
    for (int id = 1; id <= Item::MATCH; ++id) {
        SpriteRef s = items->GetItemThumb(id);
        ASSERT_NE(s, nullptr) << id;
        EXPECT_EQ(s->size, (Vec2{32, 32})) << id;
        // Drawn art, one file per id named by the item's tag, and no words naming
        // the thing: the player knows it by its picture.
        const std::string tag(ItemName::Instance().GetTag(id));
        // This must hold before substr(5) below, which drops the prefix "item_" and would throw on
        // a shorter tag. Id 7 with a tag "item_x" leads to "art/item/07_x.svg".
        ASSERT_EQ(tag.rfind("item_", 0), 0u) << id;
        const std::string number = (id < 10 ? "0" : "") + std::to_string(id);
        EXPECT_EQ(s->file, "art/item/" + number + "_" + tag.substr(5) + ".svg") << id;
        EXPECT_TRUE(std::filesystem::exists(DataRoot() / s->file)) << id;
        EXPECT_TRUE(s->label.empty()) << id;
        EXPECT_TRUE(SpriteLibrary::Has(NumberedSpriteName("item/pickup_", id))) << id;
    }
}

TEST_F(InventoryTest, FragmentsOfCodeMadePicturesCarryTheirQuarter) {
    Sprite pic;
    pic.name = "probe";
    pic.size = {32, 32};
    pic.texture = std::make_shared<Texture>(32, 32);
    // Each pixel stores its own x in red and y in green, so a pixel of a piece tells where it was
    // cut from: (0, 0) of the quarter at 16, 16 must read 16, 16.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pic.texture->SetPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
    auto src = std::make_shared<const Sprite>(pic);
    SpriteRef top_right = CutSprite(src, 16, 16, 16, 16, "3");
    ASSERT_TRUE(top_right->texture);
    EXPECT_EQ(top_right->texture->GetPixel(0, 0), (Color32{16, 16, 0, 255}));
    EXPECT_EQ(top_right->texture->GetPixel(15, 15), (Color32{31, 31, 0, 255}));
    SpriteRef plain = CutSprite(SpriteLibrary::Get("item/thumb_07"), 0, 0, 16, 16, "1");
    // A sprite without a texture gives a piece without one, which keeps the colour.
    EXPECT_FALSE(plain->texture);
    EXPECT_EQ(plain->color, SpriteLibrary::Get("item/thumb_07")->color);
}

TEST_F(InventoryTest, TheRecordSavesAndRestoresTheSlotsThroughTheInventory) {
    SetSlots({3, 0, 8, 0});
    status().PreSaveProcess();
    EXPECT_EQ(status().slot_item_info, (std::array<int32_t, 4>{3, 0, 8, 0}));

    inventory->AllDeleteItems();
    status().slot_item_info = {0, 5, 0, 7};
    status().SetRecoverItemSlot();
    // Saving keeps gaps, but restoring closes them: {0, 5, 0, 7} comes back as {5, 7, 0, 0}.
    EXPECT_EQ(inventory->GetSlotItem(), (Slots{5, 7, 0, 0}));
    EXPECT_EQ(ThumbName(1), "item/thumb_05");
    EXPECT_EQ(ThumbName(2), "item/thumb_07");

    // Once the scene's inventory is gone the record keeps what it had.
    Destroy(&inventory->gameObject());
    // From here on the inventory and items pointers are dead, since both components sat on the
    // destroyed object; only the record may be used.
    engine.RunFrames(1);
    status().slot_item_info = {1, 2, 3, 4};
    status().PreSaveProcess();
    EXPECT_EQ(status().slot_item_info, (std::array<int32_t, 4>{1, 2, 3, 4}));
    status().SetRecoverItemSlot();  // nothing to restore into, and no crash
}

TEST_F(InventoryTest, SlotsWithoutAHudStillCount) {
    // Slot(), Thumb() and the toggles all go through hud, so nothing after this may call them. The
    // slots and the record must work without any pictures.
    Destroy(hud);
    engine.RunFrames(1);
    inventory->Acquire(4);
    inventory->SelectItem(0, true);
    inventory->Discard(2);
    EXPECT_EQ(status().item_status[4], 2);
    EXPECT_EQ(inventory->GetSlotItem(), (Slots{0, 0, 0, 0}));
}

}  // namespace
}  // namespace vemra::test
