/*
 * Checks what item objects in a room do when they appear, are tapped, taken and put back. Items
 * are built from small JSON templates by component type name and given one frame, in which they
 * read the record and may hide. The tests then call ClickItem, OnAcquire or OnClickItemStore
 * themselves and look at the record in UserStatus, the inventory, the object's active state and
 * collider, and the sound output. State passes from one room visit to the next through the record,
 * so the order is record first, then object, then frame. The last group runs engine time to follow
 * the solar panel cover and the shaft.
 */
#include <functional>

#include "core/game_controller.h"
#include "engine/components.h"
#include "engine/sprite_library.h"
#include "engine/tween.h"
#include "inventory/battery_indicator_controller.h"
#include "inventory/item_controller.h"
#include "inventory_fixture.h"
#include "sound/audio_manager.h"
#include "text/system_lang.h"

namespace vemra::test {
namespace {

// Adds the sound manager that taking and putting back items use, along with helpers that build
// items and put them in the slots.
class ItemControllerTest : public InventoryFixture {
protected:
    ItemControllerTest() {
        GameObject* a = GameObject::Create("AudioManager");
        audio = a->AddComponent<AudioManager>();
        engine.RunFrames(1);
    }

    // An item object as a stage template makes it: collider, animator, the component.
    template <class T>
    T* MakeItem(int item_id, const std::string& name = "item") {
        // The component's key is its registered type name, so the template loader creates the T
        // that is asked for. The animator is the same "blackout_cover" for every item, whatever
        // its type.
        Json node = Json::parse(R"({"collider": [20, 20], "animator": "blackout_cover"})");
        node["name"] = name;
        node["components"][std::string(T::StaticType().name())] = {{"item_id", item_id}};
        GameObject* o = Instantiate(*Templates::FromJson(node, "item_fixture"));
        return o->GetComponent<T>();
    }
    // The same as MakeItem, but with the type chosen at run time, so that a table of cases can
    // hold it as text. The component is looked up through its base type, and the result is null if
    // the template made none.
    ItemController* MakeItemByName(const std::string& type, int item_id) {
        Json node =
            Json::parse(R"({"name": "item", "collider": [20, 20], "animator": "blackout_cover"})");
        node["components"][type] = {{"item_id", item_id}};
        GameObject* o = Instantiate(*Templates::FromJson(node, "item_fixture"));
        return o->GetComponent<ItemController>();
    }
    // Acquire picks the slot itself, so the item is looked up by id before it is selected. If the
    // slots were full, nothing is added and nothing gets selected.
    void Hold(int item_id, bool selected) {
        inventory->Acquire(item_id);
        if (selected)
            for (int i = 0; i < 4; ++i)
                if (inventory->slot_item[static_cast<size_t>(i)] == item_id)
                    inventory->SelectItem(i, true);
    }
    // The effect is heard now (voices reach the output within the frame).
    bool LastSoundWas(int clip) {
        // Runs a frame as a side effect, so checks that must come before the next frame belong
        // above the call. It matches any voice in the output by clip name, not just the newest.
        engine.RunFrames(1);
        const std::string name = audio->EffectClip(clip)->name;
        for (const auto& v : engine.audio().nullOutput()->voices())
            if (v.clip == name) return true;
        return false;
    }

    AudioManager* audio = nullptr;
};

TEST_F(ItemControllerTest, ATakenItemDoesNotShowAgainUnlessItsRoomDecides) {
    struct Case {
        const char* type;
        bool hides_when_taken;
    };
    const Case cases[] = {
        {"ItemController", true},
        {"ReplaceItemController", true},
        {"BloodTubController", true},
        {"BatteryItemController", true},
        {"BlackoutItemNewController", true},
        {"BlackoutItemOldController", true},
        {"ItemChaincutterController", true},
        {"ItemScissorsController", true},
        {"ScissorsController", true},
        {"ItemBallController", false},
        {"ItemController_DistortedKey", false},
    };
    for (const Case& c : cases)
        for (int st : {0, 1, 2}) {
            // The status has to be set before the item is made, because the item decides in its
            // first frame whether to hide. A "true" row with status 1 or 2 must be hidden; with
            // status 0 every row is shown.
            status().item_status[12] = st;
            ItemController* item = MakeItemByName(c.type, 12);
            ASSERT_NE(item, nullptr) << c.type;
            engine.RunFrames(1);
            bool shown = item->gameObject().activeSelf();
            EXPECT_EQ(shown, !(c.hides_when_taken && st != 0)) << c.type << " status " << st;
            Destroy(&item->gameObject());
            engine.RunFrames(1);
        }
}

// Each row sets up the record, takes the item and names what becomes of the object. An empty
// function means that there is nothing to prepare or no extra field to check. All kinds get the
// same item id 6, so the differences come from the component type alone.
TEST_F(ItemControllerTest, WhatTakingEachKindChanges) {
    struct Case {
        const char* type;
        std::function<void(UserStatus&)> before;
        std::function<bool(const UserStatus&)> changed;
        enum { Destroyed, Hidden, Stays } object;
    };
    const Case cases[] = {
        {"ItemController", nullptr, nullptr, Case::Destroyed},
        {"ReplaceItemController", nullptr, nullptr, Case::Hidden},
        {"BloodTubController", [](UserStatus& s) { s.blood_tub_location = 2; },
         [](const UserStatus& s) { return s.blood_tub_location == 0; }, Case::Hidden},
        {"BatteryItemController", [](UserStatus& s) { s.battery_location = 3; },
         [](const UserStatus& s) { return s.battery_location == 0; }, Case::Hidden},
        {"BlackoutItemOldController", [](UserStatus& s) { s.blackout_on_solarpanel = 3; },
         [](const UserStatus& s) { return s.blackout_on_solarpanel == 0; }, Case::Stays},
        {"BlackoutItemNewController", [](UserStatus& s) { s.blackout_on_solarpanel = 2; },
         [](const UserStatus& s) { return s.blackout_on_solarpanel == 0; }, Case::Stays},
        {"ItemBallController", [](UserStatus& s) { s.ball_item_pos = 2; },
         [](const UserStatus& s) { return s.ball_item_pos == 0; }, Case::Hidden},
        {"ItemChaincutterController", [](UserStatus& s) { s.set_east_chaincutter = true; },
         [](const UserStatus& s) { return !s.set_east_chaincutter; }, Case::Hidden},
        {"ItemController_DistortedKey", [](UserStatus& s) { s.set_press_base = 11; },
         [](const UserStatus& s) { return s.set_press_base == 0; }, Case::Destroyed},
        {"ItemScissorsController", [](UserStatus& s) { s.set_west_scissors = true; },
         [](const UserStatus& s) { return !s.set_west_scissors; }, Case::Hidden},
        {"ScissorsController", nullptr, nullptr, Case::Destroyed},
    };
    for (const Case& c : cases) {
        // A fresh record for each kind, so that no flag set for the row before reaches this one.
        // The row's own setup must come before the item is made, as the item may read it in its
        // first frame.
        status() = UserStatus();
        if (c.before) c.before(status());
        ItemController* item = MakeItemByName(c.type, 6);
        engine.RunFrames(1);
        // The handle turns false once the object is destroyed, whereas item would be left
        // dangling; from here on the object is reached through the handle.
        Handle<GameObject> object(&item->gameObject());
        item->OnAcquire();
        // Destruction takes effect with the frame, so the object's fate is judged only after it.
        engine.RunFrames(1);
        if (c.changed) {
            EXPECT_TRUE(c.changed(status())) << c.type;
        }
        switch (c.object) {
            case Case::Destroyed:
                EXPECT_FALSE(object) << c.type;
                break;
            case Case::Hidden:
                ASSERT_TRUE(object) << c.type;
                EXPECT_FALSE(object->activeSelf()) << c.type;
                break;
            // The object stays active, and the disabled collider is what keeps it from being taken
            // twice.
            case Case::Stays:
                ASSERT_TRUE(object) << c.type;
                EXPECT_TRUE(object->activeSelf()) << c.type;
                EXPECT_FALSE(object->GetComponent<Collider2D>()->enabled())
                    << c.type << " no longer tappable";
                break;
        }
        if (object) Destroy(object.get());
        engine.RunFrames(1);
    }
}

TEST_F(ItemControllerTest, TappingAnItemAsksTheHudForTheRightDialog) {
    // The texts must be loaded before the full message is compared below.
    SystemLang::Instance().LoadText();
    auto* item = MakeItem<ItemController>(Item::HAMMER);
    engine.RunFrames(1);
    // ClickItem only asks the HUD for a dialog; the item is not taken by it, and no slot changes.
    item->ClickItem();
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0].what, "info");
    EXPECT_EQ(recorder->calls[0].target, &item->gameObject());
    EXPECT_EQ(recorder->calls[0].item_id, Item::HAMMER);

    // With every slot taken, the same tap leads to the full message in place of the item's own
    // dialog.
    SetSlots({1, 2, 3, 4});
    item->ClickItem();
    ASSERT_EQ(recorder->calls.size(), 2u);
    EXPECT_EQ(recorder->calls[1].what, "full");
    EXPECT_EQ(recorder->calls[1].message,
              SystemLang::Instance().GetSystemText("dialog_itemfull",
                                                   UserProfile::Instance().GetLanguageCode()));
    // Two missing texts would also compare equal, so the message is checked for content too.
    EXPECT_FALSE(recorder->calls[1].message.empty());
    EXPECT_TRUE(item->gameObject().activeSelf()) << "the item stays in the room";
}

TEST_F(ItemControllerTest, APutBackItemShowsOnTheNextVisit) {
    // The room: a table to put the bar back on, and the bar on it.
    const Json room = Json::parse(R"({"name": "room", "children": [
        {"name": "table", "collider": [60, 20], "tap": "OnClickItemStore",
         "components": {"ItemPutBackPlace": {"scItem": "bar"}}},
        {"name": "bar", "collider": [20, 20], "tap": "ClickItem",
         "components": {"ReplaceItemController": {"item_id": 27}}}]})");
    // Builds the room afresh from the same JSON, so whatever differs between visits comes from the
    // record. The frame lets the bar read its status and hide if it has been taken.
    auto visit = [&] {
        GameObject* r = Instantiate(*Templates::FromJson(room, "room_fixture"));
        engine.RunFrames(1);
        return r;
    };
    GameObject* r = visit();
    EXPECT_TRUE(r->Find("bar")->activeSelf());
    // Taking has two halves, both called here by hand: Acquire fills the slot and marks the
    // record, and OnAcquire deals with the object in the room.
    inventory->Acquire(27);
    r->Find("bar")->GetComponent<ItemController>()->OnAcquire();
    Destroy(r);
    engine.RunFrames(1);

    r = visit();
    EXPECT_FALSE(r->Find("bar")->activeSelf()) << "taken";
    // The table finds the bar through its "scItem" name and acts on the selected slot, so holding
    // the bar without selecting it is not enough.
    r->Find("table")->GetComponent<ItemPutBackPlace>()->OnClickItemStore();
    EXPECT_FALSE(r->Find("bar")->activeSelf()) << "nothing selected, nothing put back";
    inventory->SelectItem(0, true);
    r->Find("table")->GetComponent<ItemPutBackPlace>()->OnClickItemStore();
    EXPECT_TRUE(r->Find("bar")->activeSelf());
    // Putting back returns the status to 0, which is what makes the bar show on the next visit.
    EXPECT_EQ(status().item_status[27], 0);
    EXPECT_FALSE(inventory->IsSlotIn(27));
    EXPECT_TRUE(LastSoundWas(45));
    // 45 belongs to item 27; 95 is the sound of item 4, so the sound follows the item and is not
    // fixed.
    EXPECT_FALSE(LastSoundWas(95));
    Destroy(r);
    engine.RunFrames(1);

    r = visit();
    EXPECT_TRUE(r->Find("bar")->activeSelf()) << "back in the world";
}

// StoreSound is static and needs no item object. Items 5 and 21 share a sound, and 11 and 10 get
// 0.
TEST_F(ItemControllerTest, PutBackSoundsByItem) {
    struct Case {
        int item, sound;
    };
    for (Case c :
         {Case{4, 95}, Case{5, 107}, Case{21, 107}, Case{27, 45}, Case{11, 0}, Case{10, 0}})
        EXPECT_EQ(ReplaceItemController::StoreSound(c.item), c.sound) << c.item;
}

TEST_F(ItemControllerTest, PuttingBackAnotherItemDoesNothing) {
    struct Case {
        const char* type;
        int item_id;
    };
    for (Case c : {Case{"ReplaceItemController", 4}, Case{"BloodTubController", 11},
                   Case{"ItemChaincutterController", 18}, Case{"BlackoutItemOldController", 22},
                   Case{"BlackoutItemNewController", 22}}) {
        status() = UserStatus();
        inventory->AllDeleteItems();
        ItemController* item = MakeItemByName(c.type, c.item_id);
        engine.RunFrames(1);
        // Hides the item as if it had been taken, so that a put back that wrongly went through
        // would show it again.
        item->gameObject().SetActive(false);
        Hold(Item::HAMMER, true);
        // The copy is taken after Hold, since Acquire changes the record too. Comparing whole
        // records then catches a change to any field, not just the ones this kind of item uses.
        UserStatus before = status();
        // Called by name because item is only known as an ItemController here, which lets one loop
        // serve five component types.
        ASSERT_EQ(CallMethod(*item, "OnClickItemStore"), "") << c.type;
        EXPECT_FALSE(item->gameObject().activeSelf()) << c.type;
        EXPECT_TRUE(inventory->IsSlotIn(Item::HAMMER)) << c.type;
        EXPECT_TRUE(status() == before) << c.type;
        Destroy(&item->gameObject());
        engine.RunFrames(1);
    }
}

TEST_F(ItemControllerTest, PuttingBackTheChainCutterAndTheOldCover) {
    auto* cutter = MakeItem<ItemChaincutterController>(Item::CHAIN_CUTTER);
    engine.RunFrames(1);
    Hold(Item::CHAIN_CUTTER, true);
    cutter->OnAcquire();
    EXPECT_FALSE(status().set_east_chaincutter);
    // Taking the cutter hides it; its collider is switched off by hand so that the check below can
    // see the put back switch it on again.
    cutter->gameObject().GetComponent<Collider2D>()->SetEnabled(false);
    cutter->OnClickItemStore();
    EXPECT_TRUE(cutter->gameObject().activeSelf());
    EXPECT_TRUE(cutter->gameObject().GetComponent<Collider2D>()->enabled());
    EXPECT_TRUE(status().set_east_chaincutter);
    EXPECT_EQ(status().item_status[Item::CHAIN_CUTTER], 0);
    EXPECT_TRUE(LastSoundWas(45));

    auto* cover = MakeItem<BlackoutItemOldController>(Item::SUNSHADE, "old_cover");
    engine.RunFrames(1);
    Hold(Item::SUNSHADE, true);
    // Taking the old cover leaves the object active with its collider off, so the enabled collider
    // after the put back is the put back's own doing.
    cover->OnAcquire();
    EXPECT_EQ(status().blackout_on_solarpanel, Config::BLACKOUT_PANEL_NONE);
    cover->OnClickItemStore();
    EXPECT_EQ(status().blackout_on_solarpanel, Config::BLACKOUT_PANEL_OLD);
    EXPECT_TRUE(cover->gameObject().GetComponent<Collider2D>()->enabled());
    EXPECT_FALSE(inventory->IsSlotIn(Item::SUNSHADE));
    EXPECT_EQ(status().item_status[Item::SUNSHADE], 0);
}

TEST_F(ItemControllerTest, TakingTheBatterySwitchesItsLampOffAndStirsTheWallScissors) {
    const Json room = Json::parse(R"({"name": "dental", "children": [
        {"name": "lamp", "sprite": "circle", "components": {"BatteryIndicatorController": {"isSetBattery": true}}},
        {"name": "scissors", "animator": "blackout_cover"},
        {"name": "battery", "collider": [20, 20],
         "components": {"BatteryItemController": {"item_id": 7, "scIndicator": "lamp", "goScissorsOnWall": "scissors"}}}]})");
    GameObject* r = Instantiate(*Templates::FromJson(room, "dental_fixture"));
    engine.RunFrames(1);
    status().battery_location = Config::BATTERY_LOCATION_DENTAL;
    auto* lamp = r->Find("lamp")->GetComponent<BatteryIndicatorController>();
    // Two different sprites stand for the lamp's pictures, so that finding the first one proves it
    // was chosen; index 0 is the picture for no charge.
    lamp->spLED = {SpriteLibrary::Get("item/thumb_00"), SpriteLibrary::Get("item/thumb_01")};
    r->Find("battery")->GetComponent<BatteryItemController>()->OnAcquire();
    EXPECT_EQ(status().battery_location, Config::BATTERY_LOCATION_NONE);
    EXPECT_FALSE(lamp->isSetBattery);
    EXPECT_EQ(r->Find("lamp")->GetComponent<SpriteRenderer>()->sprite, lamp->spLED[0]);
    // The trigger is read straight after OnAcquire, before another frame lets the animator use it
    // up.
    EXPECT_TRUE(r->Find("scissors")->GetComponent<Animator>()->IsTriggerSet("on"));
    EXPECT_FALSE(r->Find("battery")->activeSelf());

    // Hidden scissors (they fell elsewhere) are left alone.
    Destroy(r);
    engine.RunFrames(1);
    r = Instantiate(*Templates::FromJson(room, "dental_fixture"));
    // The room is new, so no trigger is left from the first half. The scissors are hidden before
    // the room's first frame.
    r->Find("scissors")->SetActive(false);
    engine.RunFrames(1);
    r->Find("battery")->GetComponent<BatteryItemController>()->OnAcquire();
    EXPECT_FALSE(r->Find("scissors")->GetComponent<Animator>()->IsTriggerSet("on"));
}

TEST_F(ItemControllerTest, TheBloodSplashComesWithTheBloodyScissors) {
    const Json room = Json::parse(R"({"name": "room", "children": [
        {"name": "splash", "active": false},
        {"name": "scissors", "collider": [20, 20],
         "components": {"ScissorsController": {"item_id": 9, "goBloodSplash": "splash"}}}]})");
    // The splash starts inactive and is found through its name in "goBloodSplash"; taking the
    // scissors is what shows it.
    GameObject* r = Instantiate(*Templates::FromJson(room, "splash_fixture"));
    engine.RunFrames(1);
    r->Find("scissors")->GetComponent<ScissorsController>()->OnAcquire();
    EXPECT_TRUE(r->Find("splash")->activeSelf());
    EXPECT_TRUE(LastSoundWas(48));
    engine.RunFrames(1);
    EXPECT_EQ(r->Find("scissors"), nullptr);
}

// The cases sit on both sides of each step: 4 still gives 1 while 5 gives 2, and 14 gives 3 while
// 15 gives 4. Below 1 the result is 0, and from 15 up it stays at 4.
TEST(BatteryIndicator, ChargeLevelsPickTheirLed) {
    struct Case {
        int charge, led;
    };
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{9, 2},
                   Case{10, 3}, Case{14, 3}, Case{15, 4}, Case{40, 4}})
        EXPECT_EQ(BatteryIndicatorController::LedForCharge(c.charge), c.led) << c.charge;
}

// ---- the new blackout cover and the shaft ----

class BlackoutTest : public ItemControllerTest {
protected:
    // The controller gets its first frame before the cover exists. The record is reset last, after
    // the room's first frame, so each test starts from default values whatever that frame wrote.
    BlackoutTest() {
        game = GameObject::Create("GameController")->AddComponent<GameController>();
        engine.RunFrames(1);
        const Json room = Json::parse(R"({"name": "roof", "children": [
            {"name": "base"},
            {"name": "panel", "active": false},
            {"name": "cover", "collider": [30, 20], "animator": "blackout_cover",
             "components": {"BlackoutItemNewController": {"item_id": 22, "goSolarPanel": "panel", "goBase": "base"}}}]})");
        room_ = Instantiate(*Templates::FromJson(room, "roof_fixture"));
        engine.RunFrames(1);
        cover = room_->Find("cover")->GetComponent<BlackoutItemNewController>();
        status() = UserStatus();
    }
    GameObject* Base() const { return room_->Find("base"); }
    GameObject* Panel() const { return room_->Find("panel"); }

    GameController* game = nullptr;
    GameObject* room_ = nullptr;
    // Belongs to room_ and is valid only as long as that object lives.
    BlackoutItemNewController* cover = nullptr;
};

// Position 1 goes to 0 when there is both power and cable. Without either of them it stays at 1,
// and positions 0 and 2 do not move at all.
TEST_F(BlackoutTest, TakingTheCoverLiftsTheShaftOnlyWhenLowPoweredAndCabled) {
    struct Case {
        int shaft;
        bool power, cable;
        int shaft_after;
    };
    const Case cases[] = {
        {1, true, true, 0}, {1, false, true, 1}, {1, true, false, 1},
        {0, true, true, 0}, {2, true, true, 2},
    };
    for (const Case& c : cases) {
        status().central_shaft_pos = c.shaft;
        status().central_main_power = c.power;
        status().central_shaft_cable = c.cable;
        status().blackout_on_solarpanel = Config::BLACKOUT_PANEL_NEW;
        // The turn before left the panel showing, so it is hidden again to make its reappearance
        // visible.
        Panel()->SetActive(false);
        cover->OnAcquire();
        EXPECT_EQ(status().central_shaft_pos, c.shaft_after) << c.shaft << c.power << c.cable;
        EXPECT_EQ(status().blackout_on_solarpanel, Config::BLACKOUT_PANEL_NONE);
        EXPECT_FALSE(cover->gameObject().GetComponent<Collider2D>()->enabled());
        EXPECT_TRUE(cover->gameObject().GetComponent<Animator>()->IsTriggerSet("off"));
        // Cleared by hand so that the next row's check cannot pass on a trigger left over from
        // this one.
        cover->gameObject().GetComponent<Animator>()->ResetTrigger("off");
        engine.RunSeconds(0.9);
        EXPECT_FALSE(Panel()->activeSelf()) << "the panel shows after the covering wait";
        // 0.9 s and 0.2 s stand on either side of a wait of one second: the panel is still hidden
        // at 0.9 s and shown by 1.1 s.
        engine.RunSeconds(0.2);
        EXPECT_TRUE(Panel()->activeSelf());
        // Leaves time for a shake started in this row to run out before the next.
        engine.RunSeconds(4.5);
    }
}

// Only position 0 changes, to 1; from 1 and 2 the shaft stays where it is.
TEST_F(BlackoutTest, PuttingTheCoverOnLowersTheShaftFromNormalHeight) {
    for (int shaft : {0, 1, 2}) {
        inventory->AllDeleteItems();
        Hold(Item::SUNSHADE, true);
        status().central_shaft_pos = shaft;
        Panel()->SetActive(true);
        // Puts the scene in the state after taking: panel showing, cover gone. The put back must
        // bring the cover and its collider back at once, while the panel goes only after the wait.
        cover->gameObject().SetActive(false);
        cover->OnClickItemStore();
        EXPECT_EQ(status().central_shaft_pos, shaft == 0 ? 1 : shaft) << shaft;
        EXPECT_EQ(status().blackout_on_solarpanel, Config::BLACKOUT_PANEL_NEW);
        EXPECT_EQ(status().item_status[Item::SUNSHADE], 0);
        EXPECT_FALSE(inventory->IsSlotIn(Item::SUNSHADE));
        EXPECT_TRUE(cover->gameObject().activeSelf());
        EXPECT_TRUE(cover->gameObject().GetComponent<Collider2D>()->enabled());
        engine.RunSeconds(1.1);
        EXPECT_FALSE(Panel()->activeSelf());
        engine.RunSeconds(4.5);
    }
}

TEST_F(BlackoutTest, TheShaftShakesTheRoomAfterASecondWithItsSound) {
    // An odd starting place shows that MoveShaft puts the base at the origin at once, before the
    // wait; the shake also ends there.
    Base()->SetPosition({3, 7});
    cover->MoveShaft();
    EXPECT_EQ(Base()->position(), (Vec2{0, 0}));
    AudioSingle* shaft = audio->GetAudioSingle_shaft();
    // The sound must start between 0.95 s and 1.05 s after the call.
    engine.RunSeconds(0.95);
    EXPECT_FALSE(shaft->IsPlaying());
    engine.RunSeconds(0.1);
    EXPECT_TRUE(shaft->IsPlaying());
    EXPECT_FLOAT_EQ(shaft->audio_source->volume(), BlackoutItemNewController::SHAFT_SOUND_VOLUME);
    // The base swings, so a single frame could catch it near the origin. The lowest point over
    // sixty frames is kept and compared with half the depth, as a frame need not fall on the
    // deepest point.
    float lowest = 0;
    for (int i = 0; i < 60; ++i) {
        engine.RunFrames(1);
        lowest = std::min(lowest, Base()->position().y);
    }
    EXPECT_LT(lowest, BlackoutItemNewController::SHAKE_DEPTH / 2) << "the room shakes";
    engine.RunSeconds(3.2);
    EXPECT_EQ(Base()->position(), (Vec2{0, 0}));
    EXPECT_FALSE(Tweens::IsTweening(Base()));
}

TEST_F(BlackoutTest, HidingTheCoverStopsTheShake) {
    cover->MoveShaft();
    // 1.5 s is past the wait of one second, so the shake is under way when the cover is hidden.
    engine.RunSeconds(1.5);
    ASSERT_TRUE(Tweens::IsTweening(Base()));
    cover->gameObject().SetActive(false);
    EXPECT_FALSE(Tweens::IsTweening(Base()));
    // Before the shake has started, too: the pending start goes with it.
    cover->gameObject().SetActive(true);
    cover->MoveShaft();
    // Here the cover is hidden halfway through the wait. One more second then passes the moment
    // when the shake would have begun.
    engine.RunSeconds(0.5);
    cover->gameObject().SetActive(false);
    engine.RunSeconds(1.0);
    EXPECT_FALSE(Tweens::IsTweening(Base()));
}

// All three conditions count: the face is cut, the pedestal is not released and she is not
// rescued. Each later row changes one of them from the first, fatal row, and she lives.
TEST_F(BlackoutTest, TheMovingShaftKillsYagamiOnlyWhileTheBladeHoldsHerCutFace) {
    struct Case {
        bool cut, released, rescued;
        bool dies;
    };
    const Case cases[] = {
        {true, false, false, true},
        {false, false, false, false},
        {true, true, false, false},
        {true, false, true, false},
    };
    for (const Case& c : cases) {
        // Without a fresh record the death in the first row would still be set in the rows after
        // it.
        status() = UserStatus();
        status().cut_yagami_face = c.cut;
        status().blade_pedestal_release = c.released;
        status().girl_rescued[Girl::YAGAMI] = c.rescued;
        cover->MoveShaft();
        // The flag is checked before any frame runs: the death is recorded within MoveShaft
        // itself, not when the shake starts.
        EXPECT_EQ(status().girl_dead[Girl::YAGAMI], c.dies) << c.cut << c.released << c.rescued;
        engine.RunSeconds(4.5);
    }
}

}  // namespace
}  // namespace vemra::test
