// The sixth floor's rooms in a main scene with the HUD, the inventory and the
// sound manager, on the game's own templates.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics.h"
#include "inventory/battery_indicator_controller.h"
#include "stages/6f/_6f_scissors_wall_controller.h"
#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

// These tests use the same round of record, entry, taps and checks as the fifth floor's. Several
// fields are shared between the floors: where the scissors land here decides what the dental room
// shows, and the battery's place and charge there decide where they land. A change to the meaning
// of such a field affects both sets of tests.
class SixthFloorTest : public RoomTest {
protected:
    float Y(std::string_view path) { return Obj(path)->position().y; }
    float X(std::string_view path) { return Obj(path)->position().x; }
    // Gives a case a clean record. Call it before setting the case's fields, which it would
    // otherwise erase, and before entering the room.
    void Fresh() {
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
    }
    SpriteRef LampSprite() { return Comp<SpriteRenderer>("base/lamp")->sprite; }
    // The press room's lamp uses the sprites from the fifth floor's folder, so the indices mean
    // the same in both rooms.
    SpriteRef Led(int i) { return SpriteLibrary::Get("5f/led_" + std::to_string(i)); }
    bool Acquired(int item) { return status().IsAcquisitionItem(item); }
};

// ---- scissors wall ----

TEST_F(SixthFloorTest, TheScissorsLandByTheDentalBatteryAndAkutsu) {
    enum Her { HELD, RESCUED, DEAD };
    struct Case {
        int battery_location, charge;
        Her girl;
        int fall;
        bool dies;
    };
    // A battery with any charge in the dental socket holds the scissors on the wall, whether
    // Akutsu is there or not. Without that pull they hit her if she is still held and alive, and
    // otherwise land on the floor. A full battery in the press does not help, and neither does an
    // empty one in the dental socket.
    for (const Case c : {Case{Config::BATTERY_LOCATION_DENTAL, 1, HELD, Config::SCISSORS_FALL_ON_WALL, false},
                         Case{Config::BATTERY_LOCATION_DENTAL, 15, RESCUED, Config::SCISSORS_FALL_ON_WALL, false},
                         Case{Config::BATTERY_LOCATION_DENTAL, 0, HELD, Config::SCISSORS_FALL_ON_GIRL, true},
                         Case{Config::BATTERY_LOCATION_DENTAL, 0, RESCUED, Config::SCISSORS_FALL_ON_FLOOR, false},
                         Case{Config::BATTERY_LOCATION_PRESS, 15, HELD, Config::SCISSORS_FALL_ON_GIRL, true},
                         Case{Config::BATTERY_LOCATION_NONE, 8, DEAD, Config::SCISSORS_FALL_ON_FLOOR, false},
                         Case{Config::BATTERY_LOCATION_NONE, 8, RESCUED, Config::SCISSORS_FALL_ON_FLOOR, false}}) {
        SCOPED_TRACE(testing::Message() << "battery " << c.battery_location << " charge " << c.charge << " girl " << c.girl);
        Fresh();
        status().battery_location = c.battery_location;
        status().battery_charge_level = c.charge;
        status().girl_rescued[Girl::AKUTSU] = c.girl == RESCUED;
        status().girl_dead[Girl::AKUTSU] = c.girl == DEAD;
        Enter(52);
        Hold(Item::BALL);
        Tap("base/scissors");
        // The landing place and the ball's loss are in the record right after the throw. Her death
        // is checked after the wait, when the fall has had time to play out.
        EXPECT_EQ(status().scissors_fall_pos, c.fall);
        EXPECT_EQ(status().ball_item_pos, Config::BALL_POS_FALL);
        EXPECT_FALSE(Holds(Item::BALL));
        Wait(2.5f);
        EXPECT_EQ(status().girl_dead[Girl::AKUTSU], c.dies || c.girl == DEAD);
    }
}

TEST_F(SixthFloorTest, TheThrownBallKnocksTheScissorsDownOnceAndGoes) {
    Enter(52);
    EXPECT_TRUE(Shown("base/scissors"));
    EXPECT_TRUE(Shown("base/box/ball"));  // in its box at the start
    EXPECT_FALSE(Shown("base/ball"));
    Tap("base/box/ball");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::BALL));
    EXPECT_EQ(status().ball_item_pos, Config::BALL_POS_NONE);

    Hold(Item::BALL);  // select it
    Tap("base/scissors");
    EXPECT_TRUE(Shown("base/ball"));
    // The ball destroys itself during the fall. The handle then tests false, so the loop can stop
    // and the later check can see that it is gone, where a plain pointer would dangle.
    Handle<GameObject> ball(Obj("base/ball"));
    float highest = -1000;
    int hit_sounds = 0;
    // Stepping one frame at a time catches the highest point of the flight and the hit sound,
    // which a single long wait could skip over.
    for (int frame = 0; frame < 60 && ball; ++frame) {
        engine.RunFrames(1);
        if (ball) highest = std::max(highest, ball->position().y);
        hit_sounds = std::max(hit_sounds, EffectsStarted("se_045"));
    }
    EXPECT_GT(highest, 20.0f);  // thrown up across the room, not dropped
    EXPECT_EQ(hit_sounds, 1);
    // The hit area is switched off after the first contact, so the ball cannot strike the scissors
    // a second time on its way down.
    EXPECT_FALSE(Comp<Collider2D>("base/scissors/hit")->enabled());
    EXPECT_EQ(TriggerState("base/scissors"), "Base Layer.fall");
    Wait(3);
    EXPECT_FALSE(ball);  // gone once below the room
    EXPECT_FALSE(Shown("base/scissors"));

    // On a new visit the fallen scissors and the thrown ball must both stay away, so the throw
    // cannot be repeated.
    Enter(53);
    Enter(52);
    EXPECT_FALSE(Shown("base/scissors"));
    EXPECT_FALSE(Shown("base/box/ball"));
}

TEST_F(SixthFloorTest, TheBallGoesBackIntoItsBox) {
    status().ball_item_pos = Config::BALL_POS_NONE;
    Enter(52);
    EXPECT_FALSE(Shown("base/box/ball"));
    Hold(Item::AMALGAM);
    Tap("base/box");
    EXPECT_FALSE(Shown("base/box/ball"));
    Tap("base/scissors");  // only the ball knocks them down
    EXPECT_EQ(status().scissors_fall_pos, Config::SCISSORS_FALL_ON_NONE);
    Hold(Item::BALL);
    Tap("base/box");
    EXPECT_TRUE(Shown("base/box/ball"));
    EXPECT_EQ(status().ball_item_pos, Config::BALL_POS_HAKO);
    // Back in its box the ball has status 0 and not 2, which marks it as there to be taken again.
    EXPECT_EQ(status().item_status[Item::BALL], 0);
    EXPECT_EQ(EffectsStarted("se_150"), 1);
}

// ---- press machine ----

TEST_F(SixthFloorTest, TheLeverPressesOnlyWithChargeAndALumpOnTheBase) {
    struct Case {
        int battery_location, charge, base;
        int base_after, charge_after;
        bool alert;
    };
    const int PRESS = Config::BATTERY_LOCATION_PRESS;
    // A press costs 5 and turns lump 1 into 11 or lump 2 into 22: charge 15 becomes 10, and 5 is
    // just enough. Charge 4, or a battery in another socket, changes nothing and raises the alert.
    // With charge but no lump, base 0 or 11, nothing is spent and no alert shows. Charge 0 with 22
    // still alerts, so the charge matters even when there is nothing to press.
    for (const Case c : {Case{PRESS, 5, 1, 11, 0, false}, Case{PRESS, 15, 2, 22, 10, false}, Case{PRESS, 4, 1, 1, 4, true},
                         Case{Config::BATTERY_LOCATION_DENTAL, 15, 1, 1, 15, true}, Case{PRESS, 15, 11, 11, 15, false},
                         Case{PRESS, 15, 0, 0, 15, false}, Case{PRESS, 0, 22, 22, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "battery " << c.battery_location << " charge " << c.charge << " base " << c.base);
        Fresh();
        status().battery_location = c.battery_location;
        status().battery_charge_level = c.charge;
        status().set_press_base = c.base;
        Enter(54);
        EXPECT_EQ(Shown("base/press_base/amalgam"), c.base == Config::PRESS_BASE_AMALGAM);
        EXPECT_EQ(Shown("base/press_base/gold"), c.base == Config::PRESS_BASE_GOLD);
        Tap("base/lever");
        EXPECT_EQ(status().set_press_base, c.base_after);
        EXPECT_EQ(status().battery_charge_level, c.charge_after);
        Wait(0.1f);
        // The lever moves in all cases, pressed or refused; the head comes down only when the base
        // changes.
        EXPECT_EQ(TriggerState("base/lever"), "Base Layer.pull");
        EXPECT_EQ(LampSprite() == Led(BatteryIndicatorController::LED_ALERT), c.alert);
        EXPECT_EQ(TriggerState("base/head") == "Base Layer.press_machine_down", c.base_after != c.base);
        if (c.base_after == c.base) continue;
        Wait(3);  // the lump comes out as its key
        EXPECT_EQ(Shown("base/press_base/agatsuma_key"), c.base_after == Config::PRESS_BASE_IRON_KEY);
        EXPECT_EQ(Shown("base/press_base/golden_key"), c.base_after == Config::PRESS_BASE_GOLD_KEY);
    }
}

TEST_F(SixthFloorTest, AmalgamIsStampedIntoAgatsumasKey) {
    status().battery_location = Config::BATTERY_LOCATION_NONE;
    status().battery_charge_level = 8;
    Enter(54);
    Hold(Item::BATTERY);
    Tap("base/socket");
    EXPECT_EQ(status().battery_location, Config::BATTERY_LOCATION_PRESS);
    EXPECT_TRUE(Shown("base/battery"));
    EXPECT_EQ(status().battery_charge_level, 8);
    EXPECT_EQ(LampSprite(), Led(BatteryIndicatorController::LedForCharge(8)));
    EXPECT_EQ(EffectsStarted("se_079"), 1);

    Hold(Item::BALL);
    Tap("base/press_base");
    EXPECT_EQ(status().set_press_base, Config::PRESS_BASE_NONE);
    Hold(Item::AMALGAM);
    Tap("base/press_base");
    EXPECT_EQ(status().set_press_base, Config::PRESS_BASE_AMALGAM);
    EXPECT_TRUE(Shown("base/press_base/amalgam"));
    EXPECT_EQ(EffectsStarted("se_034"), 1);
    Hold(Item::GOLD_FILLING);
    Tap("base/press_base");  // one lump at a time
    EXPECT_TRUE(Holds(Item::GOLD_FILLING));

    // The press takes its 5 from the charge of 8 at once and records the key before the head has
    // moved. The key becomes visible only after the long wait below.
    Tap("base/lever");
    EXPECT_EQ(status().set_press_base, Config::PRESS_BASE_IRON_KEY);
    EXPECT_EQ(status().battery_charge_level, 3);
    Wait(0.1f);
    EXPECT_EQ(EffectsStarted("se_032"), 1);  // the screws turn
    Tap("base/lever");  // while the head is down: no second press
    EXPECT_EQ(status().battery_charge_level, 3);
    Wait(3);
    EXPECT_EQ(TriggerState("base/head"), "Base Layer.press_machine_up");
    EXPECT_FALSE(Shown("base/press_base/amalgam"));
    EXPECT_TRUE(Shown("base/press_base/agatsuma_key"));
    // The whole room moves while the machine works, so it must end exactly at 0 or every later
    // position would be off.
    EXPECT_EQ(Obj("base")->position().y, 0.0f);  // the shudder settled
    EXPECT_EQ(LampSprite(), Led(BatteryIndicatorController::LedForCharge(3)));

    Enter(51);
    Enter(54);
    EXPECT_TRUE(Shown("base/press_base/agatsuma_key"));
    Tap("base/press_base/agatsuma_key");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Acquired(Item::AGATSUMA_KEY_2));
    // With the key taken, neither the key nor the lump it was made from may come back on the next
    // visit.
    Enter(51);
    Enter(54);
    EXPECT_FALSE(Shown("base/press_base/agatsuma_key"));
    EXPECT_FALSE(Shown("base/press_base/amalgam"));
}

TEST_F(SixthFloorTest, ThePressRoomShowsItsBaseFromTheRecord) {
    struct Case {
        int base;
        bool key_taken;
        const char* shown;  // nullptr: the base is empty
    };
    for (const Case c : {Case{0, false, nullptr}, Case{1, false, "amalgam"}, Case{2, false, "gold"},
                         Case{11, false, "agatsuma_key"}, Case{11, true, nullptr}, Case{22, false, "golden_key"},
                         Case{22, true, nullptr}}) {
        SCOPED_TRACE(c.base);
        Fresh();
        status().set_press_base = c.base;
        // The base keeps its value 11 or 22 after the key is taken, so the room must also look at
        // the key's item status to show an empty base.
        if (c.key_taken) status().item_status[c.base == 11 ? Item::AGATSUMA_KEY_2 : Item::GOLDEN_KEY_2] = 1;
        Enter(54);
        // All four objects are checked in each case, so a second one left visible beside the right
        // one would fail.
        for (const char* o : {"amalgam", "gold", "agatsuma_key", "golden_key"})
            EXPECT_EQ(Shown(std::string("base/press_base/") + o), c.shown && std::string(c.shown) == o) << o;
        EXPECT_FALSE(Shown("base/battery"));
    }
}

// ---- central: ladder, lock pin, rail ----

TEST_F(SixthFloorTest, TheCentralRoomFollowsTheRecord) {
    struct Case {
        int ladder, shaft, battery;
        float ladder_y;
        bool up, rail_low, rail_normal, battery_shown;
    };
    // Ladder 1 is the lowered place at y -26, which hides the way up; 2 and 0 both give 79 and
    // show it. Shaft 0 shows the normal rail, 1 the low one and 2 neither. The battery shows for
    // position 2 and not for 1 or 4.
    for (const Case c : {Case{1, 0, 2, -26, false, false, true, true}, Case{2, 1, 1, 79, true, true, false, false},
                         Case{0, 2, 4, 79, true, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "ladder " << c.ladder << " shaft " << c.shaft);
        Fresh();
        status().central_ladder_pos = c.ladder;
        status().central_shaft_pos = c.shaft;
        status().red_battery_pos = c.battery;
        Enter(51);
        EXPECT_FLOAT_EQ(Y("base/ladder"), c.ladder_y);
        EXPECT_EQ(Shown("arrows/way/up"), c.up);
        EXPECT_EQ(Shown("base/rail_low"), c.rail_low);
        EXPECT_EQ(Shown("base/rail_normal"), c.rail_normal);
        EXPECT_EQ(Shown("base/red_battery"), c.battery_shown);
    }
}

TEST_F(SixthFloorTest, AKeyFreesTheLadderAndTheHandleCranksItUpToSeventh) {
    Enter(51);
    Tap("base/handle");  // pinned: it only gives a little
    Wait(0.1f);
    EXPECT_NEAR(Y("base/ladder"), -25.5f, 0.6f);
    // The ladder has to spring back to exactly its old height, or repeated tries would slowly
    // shift it.
    Wait(0.3f);
    EXPECT_FLOAT_EQ(Y("base/ladder"), -26);
    EXPECT_EQ(status().central_ladder_pos, Config::CENTRAL_LADDER_POS_LOWER);
    EXPECT_EQ(EffectsStarted("se_073"), 1);

    Hold(Item::BALL);
    Tap("base/keyhole");
    EXPECT_FALSE(status().remove_ladder_lock);
    Hold(Item::AGATSUMA_KEY_3);
    Tap("base/keyhole");
    EXPECT_TRUE(status().remove_ladder_lock);
    EXPECT_FALSE(Holds(Item::AGATSUMA_KEY_3));
    EXPECT_EQ(EffectsStarted("se_087"), 1);
    Wait(0.5f);
    EXPECT_EQ(TriggerState("base/lock_pin"), "Base Layer.out");

    Tap("base/handle");
    // The record says that the ladder is up as soon as the handle is tapped, while the picture
    // takes about a second to follow.
    EXPECT_EQ(status().central_ladder_pos, Config::CENTRAL_LADDER_POS_UPPER);
    EXPECT_EQ(EffectsStarted("se_072"), 1);
    Wait(1.1f);
    EXPECT_FLOAT_EQ(Y("base/ladder"), 79);
    Tap("base/handle");  // up already: it only gives a little
    EXPECT_EQ(EffectsStarted("se_073"), 1);
    Wait(0.1f);
    EXPECT_NEAR(Y("base/ladder"), 78.5f, 0.6f);
    Wait(0.3f);
    EXPECT_FLOAT_EQ(Y("base/ladder"), 79);

    // The removed pin and the raised ladder must come from the record on a new visit, with no key
    // or cranking needed again.
    Enter(53);
    Enter(51);
    EXPECT_EQ(TriggerState("base/lock_pin"), "Base Layer.out");
    EXPECT_FLOAT_EQ(Y("base/ladder"), 79);
    Tap("arrows/way/up");
    Wait(0.5f);
    EXPECT_EQ(status().current_stage_id, 61);
}

TEST_F(SixthFloorTest, TheRedBatteryRollsWhereTheShaftSendsIt) {
    struct Case {
        int shaft, pos;
        float x;
        bool seated_sound;
    };
    // From here shaft 1 sends the battery to 4, the coupled place in the west power room, with the
    // sound of it seating. Shafts 0 and 2 both leave it at 1 without that sound.
    for (const Case c : {Case{0, 1, 140, false}, Case{1, 4, -220, true}, Case{2, 1, 140, false}}) {
        SCOPED_TRACE(c.shaft);
        Fresh();
        status().central_shaft_pos = c.shaft;
        status().red_battery_pos = Config::RAIL_ROOM_UPPER;
        Enter(51);
        Tap("base/red_battery");
        EXPECT_EQ(status().red_battery_pos, c.pos);
        EXPECT_EQ(status().red_battery_dir, -1);
        Wait(0.3f);
        Tap("base/red_battery");  // still rolling: ignored
        EXPECT_EQ(EffectsStarted("se_067"), 1);
        Wait(1.0f);
        EXPECT_FLOAT_EQ(X("base/red_battery"), c.x);
        EXPECT_EQ(EffectsStarted("se_069"), c.seated_sound ? 1 : 0);
    }
}

// ---- central east: the rail end ----

TEST_F(SixthFloorTest, TheRailEndSendsTheBatteryBackOnlyWhenTheShaftIsLevel) {
    struct Case {
        int shaft, mortor;
        int pos, mortor_after;
        float x;
    };
    // With shaft 0 the battery goes to 2, and a motor standing there is knocked to 4; a motor at 0
    // is left alone. With shaft 1 or 2 the battery ends at 1 and never reaches the motor at 2.
    for (const Case c : {Case{0, 2, 2, 4, -210}, Case{0, 0, 2, 0, -210}, Case{1, 2, 1, 2, -30}, Case{2, 2, 1, 2, -30}}) {
        SCOPED_TRACE(testing::Message() << "shaft " << c.shaft << " motor " << c.mortor);
        Fresh();
        status().central_shaft_pos = c.shaft;
        status().red_battery_pos = Config::RAIL_ROOM_RIGHT;
        status().ev_mortor_pos = c.mortor;
        Enter(53);
        EXPECT_TRUE(Shown("base/red_battery"));
        EXPECT_EQ(Shown("base/next_rail"), c.shaft == 0);
        Tap("base/red_battery");
        EXPECT_EQ(status().red_battery_pos, c.pos);
        EXPECT_EQ(status().ev_mortor_pos, c.mortor_after);
        EXPECT_EQ(status().red_battery_dir, -1);
        // When the shaft is not level, the battery first rolls left to about -70 and then comes
        // back to rest at -30, so it is checked halfway as well as at the end.
        if (c.shaft != 0) {
            Wait(0.5f);
            EXPECT_NEAR(X("base/red_battery"), -70, 2);
        }
        Wait(1.6f);
        EXPECT_FLOAT_EQ(X("base/red_battery"), c.x);
    }
}

}  // namespace
}  // namespace vemra
