// The fifth floor's rooms in a main scene with the HUD, the inventory and the
// sound manager, on the game's own templates.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "inventory/battery_indicator_controller.h"
#include "stages/5f/_5f_central_east_controller.h"
#include "stages/5f/_5f_west_power_controller.h"
#include "stages/5f/central_shaft_event.h"
#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

// The tests play the rooms as a player would: they write the record through status(), enter a room
// by its number, tap objects by path, and then compare the record, the visible objects, the
// animation states and the sounds. A room is laid out from the record when it is entered. A test
// that changes a layout field while inside a room therefore enters another room and comes back
// before checking the picture.
class FifthFloorTest : public RoomTest {
protected:
    // Gives false both for a disabled collider and for an object on which Comp finds none. A false
    // result alone does not show that the collider exists, which is why base/hammer is also
    // checked for true once the box is open.
    bool ColliderOn(std::string_view path) {
        auto* c = Comp<BoxCollider2D>(path);
        return c && c->enabled();
    }
    // Reads the position without a null check, so the path must name an existing object. This is
    // position(), not the localPosition() that the joint test compares.
    float Y(std::string_view path) { return Obj(path)->position().y; }
    float X(std::string_view path) { return Obj(path)->position().x; }
    // Replaces the whole record, so a pass through a case table inherits nothing from the pass
    // before. It must come before the case's own fields are written, because it wipes them, and
    // before Enter, because the room reads them there.
    void Fresh() {
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
    }
    SpriteRef LampSprite() { return Comp<SpriteRenderer>("base/lamp")->sprite; }
    // Builds the sprite name from the index, so Led(2) asks for 5f/led_2. Index 0 is what the lamp
    // shows while no battery sits in its socket.
    SpriteRef Led(int i) { return SpriteLibrary::Get("5f/led_" + std::to_string(i)); }
};

// ---- central landing ----

TEST_F(FifthFloorTest, LandingLadderAndRailFollowTheRecord) {
    struct Case {
        int ladder, shaft;
        bool ladder_shown, rail_shown;
    };
    // The ladder arrow depends on the ladder field and the rail on the shaft field, and neither
    // looks at the other. The arrow shows for ladder 1 and not for 2, the rail for shaft 0 and not
    // for 1 or 2. Mixing the two fields would fail at ladder 2 with shaft 0.
    for (const Case c : {Case{1, 0, true, true}, Case{2, 0, false, true}, Case{1, 1, true, false}, Case{2, 2, false, false}}) {
        SCOPED_TRACE(testing::Message() << "ladder " << c.ladder << " shaft " << c.shaft);
        Fresh();
        status().central_ladder_pos = c.ladder;
        status().central_shaft_pos = c.shaft;
        Enter(41);
        EXPECT_EQ(Shown("arrows/ladder/up"), c.ladder_shown);
        EXPECT_EQ(Shown("base/next_rail"), c.rail_shown);
        // Without the arrow there is nothing to climb. The other cases go on to check that the tap
        // really leads to room 51.
        if (!c.ladder_shown) continue;
        Tap("arrows/ladder/up");
        Wait(0.5f);
        EXPECT_EQ(status().current_stage_id, 51);
    }
}

// ---- central east: the lock bars and the box ----

TEST_F(FifthFloorTest, BarsCycleThroughTheirHeights) {
    struct Case {
        int value, next;
        float y_next;
    };
    // Taps walk the ring 1, 2, -1, -2 and back to 1. The middle height 13.5 has two values, 1 and
    // -1, so the record also remembers which way the bar moves next: from 1 up to 23.5, from -1
    // down to 3.5. Values outside the ring, here 5 and 0, are returned unchanged and drawn at the
    // middle height.
    for (const Case c : {Case{1, 2, 23.5f}, Case{2, -1, 13.5f}, Case{-1, -2, 3.5f}, Case{-2, 1, 13.5f}, Case{5, 5, 13.5f},
                         Case{0, 0, 13.5f}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(_5f_central_east_controller::NextBarValue(c.value), c.next);
        EXPECT_FLOAT_EQ(_5f_central_east_controller::BarY(c.next), c.y_next);
    }
}

TEST_F(FifthFloorTest, FourBarTapsOpenTheBoxEachForAStep) {
    Enter(43);
    EXPECT_FALSE(ColliderOn("base/hammer"));
    for (const char* bar : {"base/bar_0", "base/bar_1", "base/bar_2"}) EXPECT_FLOAT_EQ(Y(bar), 13.5f);

    // With the bars still in their starting places the cover stays shut, and trying it costs no
    // step.
    Tap("base/cover");
    EXPECT_EQ(EffectsStarted("se_011"), 1);
    EXPECT_FALSE(status().detergent_box_open);
    EXPECT_EQ(status().step_count, 1);

    Tap("base/bar_0");
    EXPECT_EQ(status().step_count, 2);
    EXPECT_EQ(EffectsStarted("se_014"), 1);
    // The step and the sound are checked straight after the tap, the height only after this wait,
    // which gives the bar time to slide.
    Wait(0.6f);
    EXPECT_NEAR(Y("base/bar_0"), 23.5f, 0.01f);
    // Bar 2 starts at 1, so three taps take it through 2 and -1 to -2, the bottom height 3.5.
    // Together with the one tap on bar 0 that makes four steps, from 1 to 5, and leaves the record
    // at 2, 1, -2.
    for (int i = 0; i < 3; ++i) {
        Tap("base/bar_2");
        Wait(0.6f);
    }
    EXPECT_EQ(status().step_count, 5);
    EXPECT_EQ(status().lock_bar_pos, (std::array<int32_t, 3>{2, 1, -2}));
    EXPECT_NEAR(Y("base/bar_2"), 3.5f, 0.01f);

    Tap("base/cover");
    EXPECT_TRUE(status().detergent_box_open);
    EXPECT_EQ(EffectsStarted("se_015"), 1);
    // The collider is already on right after the tap, before the wait that lets the cover reach
    // its open state.
    EXPECT_TRUE(ColliderOn("base/hammer"));
    Wait(0.7f);
    EXPECT_EQ(TriggerState("base/cover"), "Base Layer.open");

    // Open: the bars are stuck and cost nothing, the cover only rattles.
    Tap("base/bar_1");
    Wait(0.6f);
    EXPECT_EQ(status().step_count, 5);
    EXPECT_EQ(status().lock_bar_pos[1], 1);
    EXPECT_NEAR(Y("base/bar_1"), 13.5f, 0.01f);
    Tap("base/cover");
    EXPECT_EQ(EffectsStarted("se_011"), 1);
    EXPECT_EQ(TriggerState("base/cover"), "Base Layer.rattle_open");

    Tap("base/hammer");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::HAMMER));
}

TEST_F(FifthFloorTest, BoxOpensOnlyForTopUpMiddleLevelBottomDown) {
    struct Case {
        std::array<int32_t, 3> bars;
        bool opens;
    };
    // The first bar must be 2 and the last -2, while the middle one may be 1 or -1, since both
    // stand at the same height. The last case has the right heights in reverse order and must stay
    // shut.
    for (const Case c : {Case{{2, 1, -2}, true}, Case{{2, -1, -2}, true}, Case{{2, 2, -2}, false},
                         Case{{2, -2, -2}, false}, Case{{1, 1, -2}, false}, Case{{2, 1, -1}, false},
                         Case{{-2, 1, 2}, false}}) {
        SCOPED_TRACE(testing::Message() << c.bars[0] << " " << c.bars[1] << " " << c.bars[2]);
        Fresh();
        status().lock_bar_pos = c.bars;
        Enter(43);
        Tap("base/cover");
        EXPECT_EQ(status().detergent_box_open, c.opens);
        // Both things in the box become tappable together with the cover's opening, so their
        // colliders must agree with the record in every case.
        EXPECT_EQ(ColliderOn("base/hammer"), c.opens);
        EXPECT_EQ(ColliderOn("base/detergent"), c.opens);
    }
}

// The detergent that cleans the 1F pond lies in the box beside the hammer: shut
// in while the cover is on, taken once it is off, gone on the next visit.
TEST_F(FifthFloorTest, DetergentInTheBoxIsTakenOnlyOnceTheCoverIsOff) {
    Enter(43);
    EXPECT_TRUE(Shown("base/detergent"));
    EXPECT_FALSE(ColliderOn("base/detergent"));
    // The detergent is visible but its collider is off, so the tap must open no window. Visibility
    // alone does not mean that a thing can be taken.
    Tap("base/detergent");
    EXPECT_EQ(Window("ItemInfo"), nullptr);
    EXPECT_FALSE(Holds(Item::DETERGENT));

    // The bars are written into the record while the room is open. The cover's tap reads them from
    // there, so no bar has to be tapped first.
    status().lock_bar_pos = {2, 1, -2};
    Tap("base/cover");
    ASSERT_TRUE(status().detergent_box_open);
    Wait(0.7f);
    Tap("base/detergent");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::DETERGENT));
    // In item_status, 1 stands for an item that was taken and is held, and 2 for one that has been
    // used up. An item put back, such as the battery in a socket, returns to 0.
    EXPECT_EQ(status().item_status[Item::DETERGENT], 1);
    EXPECT_TRUE(ColliderOn("base/hammer"));  // the hammer stays to be taken

    // Leaving and coming back builds the room anew from the record, which shows that the
    // detergent's absence was stored and not just hidden in the old scene.
    Enter(41);
    Enter(43);
    EXPECT_FALSE(Shown("base/detergent"));
    EXPECT_TRUE(ColliderOn("base/hammer"));
}

TEST_F(FifthFloorTest, OpenBoxOnReentryShowsTheBarsWhereTheyStoodAndTheHammerUntilTaken) {
    status().lock_bar_pos = {2, -1, -2};
    status().detergent_box_open = true;
    Enter(43);
    // No wait is needed here: on entry the bars are put straight at their recorded heights instead
    // of sliding there. The middle bar at -1 stands at 13.5, just as it would at 1.
    EXPECT_FLOAT_EQ(Y("base/bar_0"), 23.5f);
    EXPECT_FLOAT_EQ(Y("base/bar_1"), 13.5f);
    EXPECT_FLOAT_EQ(Y("base/bar_2"), 3.5f);
    // Placing a bar at its height must leave its sideways position alone.
    EXPECT_FLOAT_EQ(X("base/bar_2"), 22.0f);
    EXPECT_EQ(TriggerState("base/cover"), "Base Layer.open");
    EXPECT_TRUE(ColliderOn("base/hammer"));
    EXPECT_TRUE(ColliderOn("base/detergent"));
    // The hammer must stay away for status 2 as well, not just for status 1 while it is being
    // carried.
    status().item_status[Item::HAMMER] = 2;
    Enter(41);
    Enter(43);
    EXPECT_FALSE(Shown("base/hammer"));
}

// ---- dental room: Akutsu ----

TEST_F(FifthFloorTest, DentalRoomStartsFromTheRecord) {
    struct Case {
        const char* what;
        bool yanked, released, rescued;
        int scissors_fall;
        const char* pose;  // "" when she is gone
        bool scissors_hit, amalgam, belt;
    };
    // The amalgam follows tooth_yanked, the belt follows release_dental_chair, and scissors_hit
    // follows a fall position of 1. Her pose puts the scissors first: with them in her she is
    // dead, or dead_yanked once the tooth is out. girl_dead is not set in these cases, so the dead
    // pose has to come from the fall position.
    for (const Case c : {
             Case{"new", false, false, false, 0, "Base Layer.bound", false, false, true},
             Case{"yanked", true, false, false, 0, "Base Layer.yanked", false, true, true},
             Case{"yanked and freed", true, true, false, 0, "Base Layer.awake_yanked", false, true, false},
             Case{"freed only", false, true, false, 0, "Base Layer.bound", false, false, false},
             Case{"scissors on her", false, false, false, 1, "Base Layer.dead", true, false, true},
             Case{"scissors after the tooth", true, false, false, 1, "Base Layer.dead_yanked", true, true, true},
             Case{"rescued", true, true, true, 0, "", false, true, false},
         }) {
        SCOPED_TRACE(c.what);
        Fresh();
        status().tooth_yanked = c.yanked;
        status().release_dental_chair = c.released;
        status().girl_rescued[Girl::AKUTSU] = c.rescued;
        status().scissors_fall_pos = c.scissors_fall;
        Enter(42);
        EXPECT_EQ(Shown("base/girl"), *c.pose != '\0');
        // An empty pose means that she is gone, so her animation state is asked for only when
        // there is one to expect.
        if (*c.pose) {
            EXPECT_EQ(TriggerState("base/girl"), c.pose);
        }
        EXPECT_EQ(Shown("base/scissors_hit"), c.scissors_hit);
        EXPECT_EQ(Shown("base/amalgam"), c.amalgam);
        EXPECT_EQ(Shown("base/belt"), c.belt);
        EXPECT_FALSE(Shown("base/battery"));
        EXPECT_EQ(LampSprite(), Led(0));
    }
}

// The tray by the chair holds the gold crown for the press and the first
// inhalants for Kanamori's doll, whatever became of Akutsu; each is taken alone
// and stays gone.
TEST_F(FifthFloorTest, DentalTrayHoldsTheGoldCrownAndTheInhalantsUntilTaken) {
    struct Case {
        const char* path;
        int item;
        const char* other;
    };
    for (const Case c : {Case{"base/gold_crown", Item::GOLD_FILLING, "base/inhalants"},
                         Case{"base/inhalants", Item::INHALANT_1, "base/gold_crown"}}) {
        SCOPED_TRACE(c.path);
        // Fall 0 is paired with the tooth still in, fall 1 with the tooth pulled, so the tray is
        // checked once with her alive and once with the scissors in her.
        for (int fall : {0, 1}) {
            Fresh();
            status().scissors_fall_pos = fall;
            status().tooth_yanked = fall == 1;
            Enter(42);
            EXPECT_TRUE(Shown(c.path));
        }
        // The loop above leaves the record with fallen scissors and a pulled tooth, so the taking
        // part starts again from a fresh one.
        Fresh();
        Enter(42);
        Tap(c.path);
        Press(Window("ItemInfo"), "OnClickYes");
        EXPECT_TRUE(Holds(c.item));
        EXPECT_EQ(status().item_status[c.item], 1);
        EXPECT_FALSE(Shown(c.path));
        Enter(43);
        Enter(42);
        EXPECT_FALSE(Shown(c.path));
        EXPECT_TRUE(Shown(c.other));
        status().item_status[c.item] = 2;  // used up elsewhere, it never comes back
        Enter(43);
        Enter(42);
        EXPECT_FALSE(Shown(c.path));
    }
}

TEST_F(FifthFloorTest, FallenScissorsShowWhereTheyLieUntilTakenOrSetElsewhere) {
    struct Case {
        int fall;
        bool taken, set_west, battery_here;
        int charge;
        bool hit, mag, floor;
        const char* mag_state;
    };
    // Fall 1 puts the scissors in her, 2 on the magnet and 3 on the floor, and having taken them
    // or set them in the west hides them. On the magnet they are held only if the battery is in
    // this room's socket and has charge. A charge of 8 with the battery elsewhere gives loose, and
    // so does a battery here with charge 0.
    for (const Case c : {
             Case{1, false, false, false, 8, true, false, false, ""},
             Case{1, true, false, false, 8, false, false, false, ""},
             Case{1, false, true, false, 8, false, false, false, ""},
             Case{2, false, false, true, 8, false, true, false, "Base Layer.held"},
             Case{2, false, false, true, 0, false, true, false, "Base Layer.loose"},
             Case{2, false, false, false, 8, false, true, false, "Base Layer.loose"},
             Case{2, true, false, true, 8, false, false, false, ""},
             Case{3, false, false, false, 8, false, false, true, ""},
             Case{3, false, true, false, 8, false, false, false, ""},
         }) {
        SCOPED_TRACE(testing::Message() << "fall " << c.fall << " taken " << c.taken << " west " << c.set_west
                                        << " battery " << c.battery_here << " charge " << c.charge);
        Fresh();
        status().scissors_fall_pos = c.fall;
        status().item_status[Item::SCISSORS] = c.taken ? 2 : 0;
        status().set_west_scissors = c.set_west;
        status().battery_location = c.battery_here ? Config::BATTERY_LOCATION_DENTAL : Config::BATTERY_LOCATION_NONE;
        status().battery_charge_level = c.charge;
        Enter(42);
        EXPECT_EQ(Shown("base/scissors_hit"), c.hit);
        EXPECT_EQ(Shown("base/scissors_mag"), c.mag);
        EXPECT_EQ(Shown("base/scissors_floor"), c.floor);
        // The state is read only while the scissors hang on the magnet; the other cases leave
        // mag_state empty because there is nothing to compare.
        if (c.mag) {
            EXPECT_EQ(TriggerState("base/scissors_mag"), c.mag_state);
        }
    }
}

TEST_F(FifthFloorTest, ForcepsPullTheToothAndDropTheAmalgam) {
    Enter(42);
    Tap("base/girl");  // nothing selected: nothing happens
    EXPECT_FALSE(status().tooth_yanked);
    EXPECT_FALSE(FindOpenWindow("iteminfo"));

    // Hold also selects the item, so the next tap on her uses the forceps. The same tap with
    // nothing selected did nothing.
    Hold(Item::DENTAL_FORCEPS);
    Tap("base/girl");
    EXPECT_TRUE(status().tooth_yanked);
    EXPECT_EQ(status().item_status[Item::DENTAL_FORCEPS], 2);
    EXPECT_FALSE(Holds(Item::DENTAL_FORCEPS));
    Wait(0.7f);
    EXPECT_EQ(TriggerState("base/girl"), "Base Layer.yanked");
    EXPECT_TRUE(Shown("base/amalgam"));
    Tap("base/amalgam");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::AMALGAM));
    Enter(43);
    Enter(42);
    EXPECT_FALSE(Shown("base/amalgam"));
    // This time no animation was triggered by the forceps: the pose comes from tooth_yanked in the
    // record and must match the one the live pull ended in.
    EXPECT_EQ(TriggerState("base/girl"), "Base Layer.yanked");
}

TEST_F(FifthFloorTest, AgatsumasKeysOpenTheBeltThenSheCanBeRescued) {
    Enter(42);
    Hold(Item::GOLDEN_KEY_1);  // a wrong key does nothing
    Tap("base/belt/keyhole");
    EXPECT_FALSE(status().release_dental_chair);
    Tap("base/girl");  // still strapped: no dialog
    EXPECT_FALSE(FindOpenWindow("iteminfo"));
    inventory->Discard(2);

    // Each of the three keys has to open the belt by itself. A fresh record and a new entry close
    // the belt again before the next key is tried.
    for (int key : {Item::AGATSUMA_KEY_1, Item::AGATSUMA_KEY_2, Item::AGATSUMA_KEY_3}) {
        SCOPED_TRACE(key);
        Fresh();
        Enter(42);
        Hold(key);
        Tap("base/belt/keyhole");
        EXPECT_TRUE(status().release_dental_chair);
        EXPECT_EQ(status().item_status[key], 2);
        EXPECT_FALSE(Holds(key));
        EXPECT_EQ(EffectsStarted("se_087"), 1);
        // The record, the used key and the sound change at the tap. The belt's disappearance and
        // her awake pose are checked after this wait, which leaves time for the opening.
        Wait(0.9f);
        EXPECT_FALSE(Shown("base/belt"));
        EXPECT_EQ(TriggerState("base/girl"), "Base Layer.awake");
        Tap("base/girl");
        GameObject* w = Window("GirlInfo");
        // The window must exist before its button can be pressed, so the test stops here instead
        // of going on with a null pointer.
        ASSERT_TRUE(w);
        Press(w, "OnClickYes");
        EXPECT_TRUE(status().girl_rescued[Girl::AKUTSU]);
        EXPECT_FALSE(Shown("base/girl"));
        Enter(43);
        Enter(42);
        EXPECT_FALSE(Shown("base/girl"));
        EXPECT_FALSE(Shown("base/belt"));
    }
}

TEST_F(FifthFloorTest, DeadAkutsuOpensNoDialogAndTheForcepsStillPullHerTooth) {
    status().scissors_fall_pos = Config::SCISSORS_FALL_ON_GIRL;
    status().girl_dead[Girl::AKUTSU] = true;
    status().release_dental_chair = true;
    // With the scissors gone and the belt open, neither of them can explain a missing dialog; her
    // death has to be the reason. Scissors still in her would be offered by a tap on her.
    status().item_status[Item::SCISSORS] = 2;
    Enter(42);
    Tap("base/girl");
    EXPECT_FALSE(FindOpenWindow("iteminfo"));
    Hold(Item::DENTAL_FORCEPS);
    Tap("base/girl");
    EXPECT_TRUE(status().tooth_yanked);
    Wait(0.4f);
    EXPECT_EQ(TriggerState("base/girl"), "Base Layer.dead_yanked");
    EXPECT_TRUE(Shown("base/amalgam"));
}

TEST_F(FifthFloorTest, KeyOnDeadAkutsuOpensTheBeltButLeavesHerPose) {
    status().scissors_fall_pos = Config::SCISSORS_FALL_ON_GIRL;
    status().girl_dead[Girl::AKUTSU] = true;
    Enter(42);
    Hold(Item::AGATSUMA_KEY_1);
    Tap("base/belt/keyhole");
    EXPECT_TRUE(status().release_dental_chair);
    // The wait is as long as the one after which a living Akutsu is awake, so a change to that
    // pose would have shown by now.
    Wait(0.9f);
    EXPECT_EQ(TriggerState("base/girl"), "Base Layer.dead");
}

TEST_F(FifthFloorTest, TappingHerReachesTheScissorsInHer) {
    status().scissors_fall_pos = Config::SCISSORS_FALL_ON_GIRL;
    status().girl_dead[Girl::AKUTSU] = true;
    Enter(42);
    ASSERT_TRUE(Shown("base/scissors_hit/scissors"));
    // The girl under the scissors takes the tap: it offers the scissors.
    CallMethod(*stage()->GetComponent<StageObject>(), "OnClickGirl");
    // One frame gives the item dialog time to appear before its button is looked up.
    engine.RunFrames(1);
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::SCISSORS));
    EXPECT_TRUE(Shown("base/scissors_hit/splash"));
    EXPECT_EQ(EffectsStarted("se_048"), 1);
}

TEST_F(FifthFloorTest, LampShowsTheChargeOnlyWhileTheBatterySitsInTheDentalSocket) {
    status().battery_charge_level = 8;
    Enter(42);
    // The battery has a charge of 8 but is not in this socket, so the lamp must still show index
    // 0.
    EXPECT_EQ(LampSprite(), Led(0));
    Tap("base/socket");  // nothing selected
    EXPECT_FALSE(Shown("base/battery"));

    Hold(Item::BATTERY);
    Tap("base/socket");
    EXPECT_TRUE(Shown("base/battery"));
    EXPECT_EQ(status().battery_location, Config::BATTERY_LOCATION_DENTAL);
    // Putting the battery in the socket sets its status to 0 and not to 2, because it is not used
    // up and can be taken out again, as happens below.
    EXPECT_EQ(status().item_status[Item::BATTERY], 0);
    EXPECT_EQ(EffectsStarted("se_079"), 1);
    EXPECT_EQ(LampSprite(), Led(2));

    // The lamp shows the charge the battery has on entry.
    struct Case {
        int charge, led;
    };
    // The cases sit at the edges of the lamp's bands: 4 is still index 1 and 5 is 2, 14 is still 3
    // and 15 is 4. A charge of 0 looks the same as an empty socket.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{10, 3}, Case{14, 3}, Case{15, 4}}) {
        status().battery_charge_level = c.charge;
        Enter(43);
        Enter(42);
        EXPECT_EQ(LampSprite(), Led(c.led)) << c.charge;
    }

    // A charge of 8 lights index 2 again, so the later index 0 is a real change caused by taking
    // the battery.
    status().battery_charge_level = 8;
    Enter(43);
    Enter(42);
    Tap("base/battery");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::BATTERY));
    EXPECT_EQ(status().battery_location, Config::BATTERY_LOCATION_NONE);
    EXPECT_EQ(LampSprite(), Led(0));
    // The lamp's own flag must be cleared along with the sprite, so that the controller no longer
    // counts on a battery.
    EXPECT_FALSE(Comp<BatteryIndicatorController>("base/lamp")->isSetBattery);
}

TEST_F(FifthFloorTest, TakingTheBatteryLetsTheMagnetsScissorsSlip) {
    // The charge is left as the fixture sets it. It must be above 0, or the scissors would be
    // loose from the start and the change could not be seen.
    status().scissors_fall_pos = Config::SCISSORS_FALL_ON_WALL;
    status().battery_location = Config::BATTERY_LOCATION_DENTAL;
    Enter(42);
    EXPECT_EQ(TriggerState("base/scissors_mag"), "Base Layer.held");
    Tap("base/battery");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_EQ(TriggerState("base/scissors_mag"), "Base Layer.loose");
}

TEST_F(FifthFloorTest, BatteryInTheDentalSocketDrainsOneAStep) {
    status().battery_location = Config::BATTERY_LOCATION_DENTAL;
    status().battery_charge_level = 5;
    Enter(42);
    EXPECT_EQ(LampSprite(), Led(2));
    // One trip out and back is two steps, so two trips take four from the charge: 5 becomes 1, and
    // the lamp drops from index 2 to 1. The battery also drains on the steps that lead out of this
    // room.
    for (int trip = 0; trip < 2; ++trip) {
        Tap("arrows/way/left");
        Wait(0.5f);
        Tap("arrows/way/right");
        Wait(0.5f);
    }
    EXPECT_EQ(status().current_stage_id, 42);
    EXPECT_EQ(status().battery_charge_level, 1);
    EXPECT_EQ(LampSprite(), Led(1));
}

// ---- outside cross-walk ----

TEST_F(FifthFloorTest, JointStandsHomeOnceTheElevatorIsCoupledToTheRoof) {
    Enter(46);
    const Vec2 apart = Obj("base/joint")->localPosition();
    // Makes sure that the joint does not already stand at its coupled place, since the check after
    // coupling would then prove nothing.
    EXPECT_NE(apart.x, -74.5f);
    status().ev_connect_to_rooftop = true;
    // The joint is placed on entry, so the room has to be left and entered again after the flag
    // changes. Only its x may move; y is compared with the value read before.
    Enter(42);
    Enter(46);
    EXPECT_FLOAT_EQ(Obj("base/joint")->localPosition().x, -74.5f);
    EXPECT_FLOAT_EQ(Obj("base/joint")->localPosition().y, apart.y);
}

// ---- west power room: the rail ----

TEST_F(FifthFloorTest, PowerRoomStartsFromTheRail) {
    Enter(44);  // a new game: the motor coupled, the battery upstairs, the spare battery in the socket
    EXPECT_TRUE(Shown("base/mortor"));
    EXPECT_FLOAT_EQ(X("base/mortor"), -23.0f);
    EXPECT_EQ(TriggerState("base/mortor"), "Base Layer.set");
    EXPECT_EQ(TriggerState("base/shaft"), "Base Layer.set");
    EXPECT_FALSE(Shown("base/red_battery"));
    EXPECT_FALSE(ColliderOn("base/switch"));
    EXPECT_TRUE(Shown("base/battery"));
    EXPECT_FALSE(Shown("base/next_rail"));

    Fresh();
    // Position 0 means that the part stands loose in this room: the motor at x 50 and the battery
    // at -10. The next rail shows for shaft 1 here, while the central landing shows its own for
    // shaft 0.
    status().red_battery_pos = 0;
    status().ev_mortor_pos = 0;
    status().central_shaft_pos = 1;
    status().battery_location = Config::BATTERY_LOCATION_DENTAL;
    Enter(44);
    EXPECT_TRUE(Shown("base/mortor"));
    EXPECT_FLOAT_EQ(X("base/mortor"), 50.0f);
    EXPECT_TRUE(Shown("base/red_battery"));
    EXPECT_FLOAT_EQ(X("base/red_battery"), -10.0f);
    EXPECT_TRUE(Shown("base/next_rail"));
    EXPECT_FALSE(Shown("base/battery"));

    Fresh();
    // Position 4 is the coupled place, which puts the battery at x 19 and makes the switch
    // tappable. A motor at 2 is elsewhere and must not show, and the connected flag alone sets the
    // switch to on.
    status().red_battery_pos = 4;
    status().ev_mortor_pos = 2;
    status().ev_connect_to_rooftop = true;
    Enter(44);
    EXPECT_FALSE(Shown("base/mortor"));
    EXPECT_FLOAT_EQ(X("base/red_battery"), 19.0f);
    EXPECT_TRUE(ColliderOn("base/switch"));
    EXPECT_EQ(TriggerState("base/switch"), "Base Layer.on");
}

TEST_F(FifthFloorTest, MotorRollsToTheRoomTheShaftsHeightSends) {
    struct Case {
        int shaft, battery_before;
        int mortor_after, battery_after;
    };
    // Shaft 0 sends the motor to 3, shaft 1 sends it to 2, and shaft 2 leaves it recorded at 0. A
    // battery already at the target is knocked to 1: with shaft 0 a battery at 3 goes to 1, while
    // one at 2 stays where it is.
    for (const Case c : {Case{0, 2, 3, 2}, Case{1, 3, 2, 3}, Case{0, 3, 3, 1}, Case{1, 2, 2, 1}, Case{2, 2, 0, 2}}) {
        SCOPED_TRACE(testing::Message() << "shaft " << c.shaft << " battery " << c.battery_before);
        Fresh();
        status().ev_mortor_pos = 0;
        status().ev_mortor_dir = 0;
        status().red_battery_pos = c.battery_before;
        status().central_shaft_pos = c.shaft;
        Enter(44);
        Tap("base/mortor");
        EXPECT_EQ(status().ev_mortor_dir, 1);
        EXPECT_EQ(EffectsStarted("se_067"), 1);
        Tap("base/mortor");  // still rolling
        EXPECT_EQ(EffectsStarted("se_067"), 1);
        Wait(2.1f);
        // The motor rolls to the same x in all cases, even for shaft 2, where the record keeps it
        // in this room. It is then back at x 50 on the next entry.
        EXPECT_NEAR(X("base/mortor"), 230.0f, 0.01f);
        EXPECT_EQ(status().ev_mortor_pos, c.mortor_after);
        EXPECT_EQ(status().red_battery_pos, c.battery_after);
        Enter(41);
        Enter(44);
        EXPECT_EQ(Shown("base/mortor"), c.mortor_after == 0);
        if (c.mortor_after == 0) {
            EXPECT_FLOAT_EQ(X("base/mortor"), 50.0f);
        }
    }
}

TEST_F(FifthFloorTest, BatteryRollsOffOrKnocksTheMotorAway) {
    struct Case {
        int shaft, mortor_before;
        int battery_after, mortor_after;
    };
    // The same table as for the motor with the roles swapped: the battery goes to 3 or 2 by the
    // shaft, and a motor standing there is knocked to 1. With shaft 2 the battery's record stays 0
    // and the motor at 3 is left alone.
    for (const Case c : {Case{0, 2, 3, 2}, Case{1, 3, 2, 3}, Case{0, 3, 3, 1}, Case{1, 2, 2, 1}, Case{2, 3, 0, 3}}) {
        SCOPED_TRACE(testing::Message() << "shaft " << c.shaft << " motor " << c.mortor_before);
        Fresh();
        status().red_battery_pos = 0;
        status().ev_mortor_pos = c.mortor_before;
        status().central_shaft_pos = c.shaft;
        Enter(44);
        Tap("base/red_battery");
        EXPECT_EQ(status().red_battery_dir, 1);
        Wait(2.1f);
        EXPECT_NEAR(X("base/red_battery"), 170.0f, 0.01f);
        EXPECT_EQ(status().red_battery_pos, c.battery_after);
        EXPECT_EQ(status().ev_mortor_pos, c.mortor_after);
    }

    // With the motor in the room the battery runs into it and stays.
    for (int shaft : {0, 1, 2}) {
        SCOPED_TRACE(shaft);
        Fresh();
        status().red_battery_pos = 0;
        status().ev_mortor_pos = 0;
        status().central_shaft_pos = shaft;
        Enter(44);
        Tap("base/red_battery");
        EXPECT_EQ(EffectsStarted("se_067"), 1);
        EXPECT_EQ(EffectsStarted("se_068"), 0);
        // The hit comes a moment after the tap, so its sound is absent at first and present now.
        // The motor's record must not have changed yet; it changes within the next 0.2 seconds.
        Wait(0.12f);
        EXPECT_EQ(EffectsStarted("se_068"), 1);
        EXPECT_EQ(status().ev_mortor_pos, 0);
        Wait(0.2f);
        // The motor leaves as if it had been tapped itself: to 3, to 2, or still recorded at 0.
        // The battery stops at x 0 and keeps position 0.
        EXPECT_EQ(status().ev_mortor_pos, shaft == 0 ? 3 : shaft == 1 ? 2 : 0);
        EXPECT_EQ(status().ev_mortor_dir, 1);
        Wait(2.0f);
        EXPECT_NEAR(X("base/red_battery"), 0.0f, 0.01f);
        EXPECT_NEAR(X("base/mortor"), 230.0f, 0.01f);
        EXPECT_EQ(status().red_battery_pos, 0);
    }
}

TEST_F(FifthFloorTest, SwitchConnectsOnlyWithBothCoupledAndThenOnlyRefuses) {
    // The battery coupled, the motor not: the switch does nothing.
    status().red_battery_pos = 4;
    status().ev_mortor_pos = 2;
    Enter(44);
    Tap("base/switch");
    EXPECT_FALSE(status().ev_connect_to_rooftop);
    EXPECT_EQ(EffectsStarted("se_070") + EffectsStarted("se_151"), 0);

    status().ev_mortor_pos = 4;
    // The parts are placed on entry, so the motor shows as coupled only after leaving and coming
    // back.
    Enter(41);
    Enter(44);
    Tap("base/mortor");  // coupled: it stays
    EXPECT_EQ(EffectsStarted("se_067"), 0);
    Tap("base/red_battery");
    EXPECT_EQ(EffectsStarted("se_067"), 0);
    Tap("base/switch");
    EXPECT_TRUE(status().ev_connect_to_rooftop);
    EXPECT_EQ(EffectsStarted("se_070"), 1);
    EXPECT_EQ(EffectsStarted("se_071"), 1);
    // A frame has to run before the triggers set by the switch show up as animation states.
    engine.RunFrames(1);
    EXPECT_EQ(TriggerState("base/switch"), "Base Layer.on");
    EXPECT_EQ(TriggerState("base/mortor"), "Base Layer.mortor_role");
    EXPECT_EQ(TriggerState("base/shaft"), "Base Layer.turning");
    Tap("base/switch");  // the motor still winds up: ignored
    EXPECT_EQ(EffectsStarted("se_151"), 0);
    // After the wind-up the switch answers again, but now just with the refusal sound and state;
    // the connection stays made.
    Wait(2.1f);
    Tap("base/switch");
    EXPECT_EQ(EffectsStarted("se_151"), 1);
    engine.RunFrames(1);
    EXPECT_EQ(TriggerState("base/switch"), "Base Layer.invalid");
    EXPECT_TRUE(status().ev_connect_to_rooftop);
}

TEST_F(FifthFloorTest, SpareBatteryGoesBackIntoThePowerRoomSocket) {
    Enter(44);
    Tap("base/battery");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::BATTERY));
    EXPECT_FALSE(Shown("base/battery"));
    Hold(Item::BATTERY);
    Tap("base/socket");
    EXPECT_TRUE(Shown("base/battery"));
    EXPECT_EQ(status().item_status[Item::BATTERY], 0);
    // This socket has no location value of its own. The location is NONE both while the battery is
    // carried and while it sits here; the item status tells them apart, 1 when carried and 0 when
    // in the socket.
    EXPECT_EQ(status().battery_location, Config::BATTERY_LOCATION_NONE);
    EXPECT_EQ(EffectsStarted("se_079"), 1);
    Enter(41);
    Enter(44);
    EXPECT_TRUE(Shown("base/battery"));
}

// ---- the central shaft's relay ----

TEST_F(FifthFloorTest, ShaftRelayEnablesBothCableCollidersAndPlaysItsSound) {
    // The relay is tested on bare objects without entering a room, so its two collider handles are
    // filled in by hand.
    GameObject* shaft = GameObject::Create("shaft");
    GameObject* attach = GameObject::Create("attach");
    GameObject* detach = GameObject::Create("detach");
    auto* a = attach->AddComponent<BoxCollider2D>();
    auto* d = detach->AddComponent<BoxCollider2D>();
    // Both colliders start disabled, so finding them enabled can only be the work of
    // EnableCollider.
    a->SetEnabled(false);
    d->SetEnabled(false);
    auto* relay = shaft->AddComponent<CentralShaftEvent>();
    relay->colCableAttach = Handle<Collider2D>(a);
    relay->colCableDetach = Handle<Collider2D>(d);
    relay->EnableCollider();
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(d->enabled());
    // The number is padded to three digits in the sound's name, so 5 plays se_005.
    relay->PlaySound(5);
    EXPECT_EQ(EffectsStarted("se_005"), 1);
}

}  // namespace
}  // namespace vemra
