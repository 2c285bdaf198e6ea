// The west elevator's halls in a main scene with the HUD, the inventory and the
// sound manager, on the game's own template: the lock bar, calling the car,
// every ride, hurrying, and the odd orders a player can make mid-ride.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/audio_loop.h"
#include "stages/ev/ev_west_controller.h"
#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

// Drives the elevator's halls through their buttons and doors and compares the room with tables of
// expected views, buttons and status. Fresh writes a status and enters a hall, and the controller
// sets itself up from that status; a tap on a call button then changes the stage number and the
// level at once, while the strip of halls takes seconds to scroll. The car itself stays in place
// during a ride. Small helpers turn the visible buttons into strings, and one table of rides
// serves the tests for riding, hurrying and quick loading, so a changed duration or view is
// corrected there once.
class ElevatorTest : public RoomTest {
protected:
    // Starts from a clean record with one step taken. The fields have to be set before Enter,
    // because the hall reads the level and the lock as it starts. The current stage is already the
    // hall's own number, as in a continued game, so entering does not add a step.
    void Fresh(int stage_id, int level, bool enabled, bool connected = false) {
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        status().current_stage_id = stage_id;
        status().ev_level = level;
        status().enable_ev_cargo = enabled;
        status().ev_connect_to_rooftop = connected;
        Enter(stage_id);
    }
    // The empty path stands for the stage object itself, which carries the controller.
    ev_west_controller* room() { return Comp<ev_west_controller>(""); }
    // The strip holds all the halls, and its position decides which one is in view.
    Vec2 Strip() { return Obj("base/fg")->position(); }
    // Call buttons shown, as "u", "ud", "udl" ...
    std::string Buttons() {
        // The letters always come in the order u, d, l, so a plain string comparison checks which
        // buttons are shown and that no others are; an empty string means none.
        std::string s;
        if (Shown("base/cargo/up")) s += "u";
        if (Shown("base/cargo/down")) s += "d";
        if (Shown("base/cargo/left")) s += "l";
        return s;
    }
    // The same letters for the hurry buttons, which take the place of the call buttons during a
    // ride.
    std::string Hurry() {
        std::string s;
        if (Shown("base/cargo/up_rapid")) s += "u";
        if (Shown("base/cargo/down_rapid")) s += "d";
        if (Shown("base/cargo/left_rapid")) s += "l";
        return s;
    }
    // A path without a collider also counts as off.
    bool ColliderOn(std::string_view path) {
        auto* c = Comp<Collider2D>(path);
        return c && c->enabled();
    }
    AudioLoop* MoveLoop() { return audio->GetAudioLoop_ev_move(); }
    void ExpectStripAt(Vec2 p) {
        EXPECT_NEAR(Strip().x, p.x, 0.01f);
        EXPECT_NEAR(Strip().y, p.y, 0.01f);
    }
};

// Positions of the strip, not of the car, so a higher floor has a smaller y: from 2F to 4F it
// moves from 720 to 360. kView5FL shares its x with the roof's view and its y with the 5F view; it
// is the corner where the rides between those two turn.
const Vec2 kView2F{0, 720}, kView4F{0, 360}, kView5F{0, 165}, kView5FL{180, 165}, kView6F{0, 0}, kView9R{180, -540};

// ---- a hall as it starts: a continued game in each hall ----

TEST_F(ElevatorTest, EachHallStartsAtItsViewWithTheCarAndItsButtons) {
    // The car field says whether the car stands in this hall at the start. The locked rows keep
    // their level, so with the car at 4 only hall 35 shows it.
    struct Case {
        int stage, level;
        bool enabled;
        Vec2 view;
        bool car;
        std::string buttons;
    };
    for (const Case& c : {Case{15, 2, true, kView2F, true, "u"}, Case{35, 4, true, kView4F, true, "ud"},
                          Case{45, 5, true, kView5F, true, "udl"}, Case{55, 6, true, kView6F, true, "d"},
                          Case{85, 9, true, kView9R, true, "d"}, Case{35, 4, false, kView4F, true, ""},
                          Case{15, 4, false, kView2F, false, ""}, Case{55, 4, false, kView6F, false, ""}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " level " << c.level << " enabled " << c.enabled);
        Fresh(c.stage, c.level, c.enabled);
        ExpectStripAt(c.view);
        EXPECT_EQ(Shown("base/cargo"), c.car);
        EXPECT_EQ(Buttons(), c.buttons);
        EXPECT_EQ(Hurry(), "");
        EXPECT_EQ(TriggerState("base/cargo/lock_bar"), c.enabled ? "Base Layer.opened" : "Base Layer.locked");
        EXPECT_EQ(status().ev_level, c.level);  // the start never moves the car when it is here or locked
        EXPECT_EQ(status().step_count, 1);
        // Only the hall's own door is on screen, the others are far off it.
        for (const char* door : {"base/fg/hall_15/door_12", "base/fg/hall_35/door_34", "base/fg/hall_55/door_54"}) {
            const Vec2 p = Obj(door)->position();
            const bool on_screen = p.x > -90 && p.x < 90 && p.y > -112 && p.y < 124;
            // A door should be on screen exactly when its path contains this hall's number. For
            // stage 35 that is door_34 alone; halls 45 and 85 have no door in the list, so there
            // all three must be out of view.
            EXPECT_EQ(on_screen, std::string(door).find("hall_" + std::to_string(c.stage)) != std::string::npos)
                << door;
        }
    }
}

TEST_F(ElevatorTest, LockBarFreesTheCarOnce) {
    Fresh(35, 4, false);
    EXPECT_EQ(Buttons(), "");
    Tap("base/cargo/lock_bar");
    EXPECT_TRUE(status().enable_ev_cargo);
    EXPECT_EQ(EffectsStarted("se_098"), 1);
    EXPECT_EQ(Buttons(), "ud");
    Wait(0.6f);
    EXPECT_EQ(TriggerState("base/cargo/lock_bar"), "Base Layer.open");
    const long started = Started();
    // Called on the controller directly, so the second press reaches it whatever the bar on screen
    // does. The unchanged sound count shows that it was ignored.
    room()->OnClickLockbar();
    EXPECT_EQ(Started(), started);  // once freed, the bar is only scenery
    EXPECT_EQ(Buttons(), "ud");
    EXPECT_EQ(status().step_count, 1);
}

// ---- calling the car ----

TEST_F(ElevatorTest, EnteringAHallWithoutTheCarCallsIt) {
    // A positive from_dy means the car comes from above, as from level 4 down to 2; a negative one
    // means it comes from below. The rooftop is not connected in these cases, so hall 45 gets the
    // call sound but no car, and hall 85 ends with level 6, not 9.
    struct Case {
        int stage, old_level, new_level;
        float from_dy;  // where the car starts, relative to its place
        bool car;
        std::string buttons;
    };
    for (const Case& c : {Case{15, 4, 2, 180, true, "u"}, Case{35, 2, 4, -180, true, "ud"},
                          Case{35, 6, 4, 180, true, "ud"}, Case{35, 5, 4, 180, true, "ud"},
                          Case{55, 4, 6, -180, true, "d"}, Case{85, 5, 6, -180, true, "d"},
                          Case{45, 4, 4, 0, false, ""}, Case{45, 6, 6, 0, false, ""}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " from level " << c.old_level);
        Fresh(c.stage, c.old_level, true);
        EXPECT_EQ(status().ev_level, c.new_level);
        EXPECT_EQ(EffectsStarted("se_044"), 1);
        EXPECT_EQ(Shown("base/cargo"), c.car);
        if (c.car) {
            // A first frame has already moved the car: 180 * 44 / 45 is 176, and the tolerance of
            // 8 allows for a little more or less.
            EXPECT_NEAR(Obj("base/cargo")->position().y, c.from_dy * (1 - 1.0f / 45), 8.0f);
            EXPECT_EQ(Buttons(), "");  // nothing to press while it comes
        }
        // The call is over within 0.8 seconds: the car is in its place and the buttons that fit
        // its new level appear.
        Wait(0.8f);
        EXPECT_NEAR(Obj("base/cargo")->position().y, 0, 0.01f);
        EXPECT_EQ(Buttons(), c.buttons);
        EXPECT_EQ(status().step_count, 1);
    }
}

// The counterpart of the test above: with the bar still locked, entering a hall without the car
// neither sounds the call nor moves the level.
TEST_F(ElevatorTest, ALockedCarAnswersNoCall) {
    Fresh(15, 4, false);
    EXPECT_EQ(status().ev_level, 4);
    EXPECT_EQ(EffectsStarted("se_044"), 0);
    EXPECT_FALSE(Shown("base/cargo"));
}

// ---- rides ----

struct Ride {
    // One ride: where it starts, which button is pressed, and what holds on arrival. The connected
    // flag decides whether the fifth floor is a stop, so "up" from hall 35 leads to 45 with it and
    // to 55 without it.
    int stage, level;
    bool connected;
    const char* button;  // "up", "down", "left"
    int to_stage, to_level;
    float seconds;
    Vec2 view;
    std::string buttons_after;
};

// The two rides between the roof and 5F take 3.75 seconds because they have two legs, about 3
// seconds in the roof's shaft and 0.75 between the corner and the hall.
const std::vector<Ride> kRides = {
    {15, 2, false, "up", 35, 4, 1.5f, kView4F, "ud"},    {35, 4, true, "up", 45, 5, 0.75f, kView5F, "udl"},
    {35, 4, false, "up", 55, 6, 1.5f, kView6F, "d"},     {45, 5, true, "up", 55, 6, 0.75f, kView6F, "d"},
    {35, 4, false, "down", 15, 2, 1.5f, kView2F, "u"},   {45, 5, true, "down", 35, 4, 0.75f, kView4F, "ud"},
    {55, 6, true, "down", 45, 5, 0.75f, kView5F, "udl"}, {55, 6, false, "down", 35, 4, 1.5f, kView4F, "ud"},
    {85, 9, true, "down", 45, 5, 3.75f, kView5F, "udl"}, {45, 5, true, "left", 85, 9, 3.75f, kView9R, "d"},
};

TEST_F(ElevatorTest, EveryRideChangesTheHallAtOnceAndScrollsTheStripWithoutAStep) {
    for (const Ride& r : kRides) {
        SCOPED_TRACE(testing::Message() << "stage " << r.stage << " " << r.button << " connected " << r.connected);
        Fresh(r.stage, r.level, true, r.connected);
        const Vec2 car = Obj("base/cargo")->position();
        Tap(std::string("base/cargo/") + r.button);
        // Checked before any waiting: the record names the destination from the moment of the tap,
        // and only the picture has to catch up.
        EXPECT_EQ(status().current_stage_id, r.to_stage);
        EXPECT_EQ(status().ev_level, r.to_level);
        EXPECT_EQ(Buttons(), "");
        // The first letter of the button's name is the one Hurry uses, so "left" expects "l". Only
        // the hurry button for the direction being travelled may show.
        EXPECT_EQ(Hurry(), std::string(1, r.button[0]));
        EXPECT_TRUE(MoveLoop()->IsLoopPlaying());
        // Looks 0.1 seconds before the ride's end and then 0.1 after it, so the duration in the
        // table is checked from both sides.
        Wait(r.seconds - 0.1f);
        EXPECT_EQ(Buttons(), "");
        Wait(0.2f);
        ExpectStripAt(r.view);
        EXPECT_EQ(Buttons(), r.buttons_after);
        EXPECT_EQ(Hurry(), "");
        EXPECT_EQ(Obj("base/cargo")->position(), car);  // rides scroll the halls, never the car
        EXPECT_EQ(status().step_count, 1);
        EXPECT_EQ(stage()->GetComponent<ev_west_controller>(), room());  // no stage change
        // A ride switches some ways off while it runs; on arrival all four must be usable again,
        // whichever hall it ended in.
        for (const char* c : {"base/fg/hall_55/door_54", "base/fg/hall_35/door_34", "base/fg/hall_15/door_12",
                              "base/fg/hall_85/way/right"})
            EXPECT_TRUE(ColliderOn(c)) << c;
        // The motor's sound may run on a little after the arrival, but has to be silent a second
        // later.
        Wait(1.0f);
        EXPECT_FALSE(MoveLoop()->IsLoopPlaying());
    }
}

TEST_F(ElevatorTest, ARideSwitchesOffTheWaysOfTheHallItLeaves) {
    struct Case {
        int stage, level;
        const char* button;
        std::vector<std::string> off;
    };
    // Leaving hall 15 also switches off the roof's way out, so that row lists two paths. The other
    // rows lose just the door of their own hall.
    for (const Case& c : {Case{15, 2, "up", {"base/fg/hall_15/door_12", "base/fg/hall_85/way/right"}},
                          Case{35, 4, "up", {"base/fg/hall_35/door_34"}}, Case{35, 4, "down", {"base/fg/hall_35/door_34"}},
                          Case{55, 6, "down", {"base/fg/hall_55/door_54"}}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " " << c.button);
        Fresh(c.stage, c.level, true);
        Tap(std::string("base/cargo/") + c.button);
        for (const char* p : {"base/fg/hall_55/door_54", "base/fg/hall_35/door_34", "base/fg/hall_15/door_12",
                              "base/fg/hall_85/way/right"}) {
            // All four ways are checked for each ride, so one switched off without being listed
            // fails as well.
            const bool off = std::find(c.off.begin(), c.off.end(), p) != c.off.end();
            EXPECT_EQ(ColliderOn(p), !off) << p;
        }
    }
}

TEST_F(ElevatorTest, DownFromTheRoofPassesTheWaypointAndEndsInTheFifthFloorHall) {
    Fresh(85, 9, true, true);
    EXPECT_TRUE(Shown("base/fg/hall_85/way/right"));
    Tap("base/cargo/down");
    EXPECT_FALSE(Shown("base/fg/hall_85/way/right"));
    EXPECT_EQ(status().current_stage_id, 45);
    // The shaft takes about 3 seconds for 705 units. At an even speed the last 0.1 seconds are
    // worth 23.5 units, which is why y gets a tolerance of 25 while x must not have moved yet.
    Wait(2.9f);
    EXPECT_NEAR(Strip().x, kView5FL.x, 0.01f);  // straight down the roof's shaft first
    EXPECT_NEAR(Strip().y, kView5FL.y, 25.0f);
    EXPECT_EQ(Buttons(), "");
    Wait(0.9f);
    ExpectStripAt(kView5F);
    EXPECT_EQ(Buttons(), "udl");
    // And back up: the roof's way out opens again.
    Tap("base/cargo/left");
    // Upwards the legs come in the opposite order, sideways first. At 0.7 of 0.75 seconds x is
    // nearly at the corner, and y is still that of 5F.
    Wait(0.7f);
    EXPECT_NEAR(Strip().x, kView5FL.x, 14.0f);
    EXPECT_NEAR(Strip().y, kView5FL.y, 1.0f);
    Wait(3.1f);
    ExpectStripAt(kView9R);
    EXPECT_TRUE(Shown("base/fg/hall_85/way/right"));
    // Unlike the rides, which left the count at 1, walking out onto the roof is a real stage
    // change and costs a step.
    Tap("base/fg/hall_85/way/right");
    Wait(0.6f);
    EXPECT_EQ(status().current_stage_id, 83);
    EXPECT_EQ(status().step_count, 2);
}

// ---- hurrying ----

TEST_F(ElevatorTest, HurryingEndsEveryRideAtItsHallAtOnce) {
    for (const Ride& r : kRides) {
        SCOPED_TRACE(testing::Message() << "stage " << r.stage << " " << r.button << " connected " << r.connected);
        Fresh(r.stage, r.level, true, r.connected);
        Tap(std::string("base/cargo/") + r.button);
        // At 0.3 seconds even the shortest ride is still under way, and a roof ride is still on
        // its first leg. The hurry has to skip whatever is left, the second leg included.
        Wait(0.3f);
        Tap(std::string("base/cargo/") + r.button + "_rapid");
        ExpectStripAt(r.view);
        EXPECT_EQ(Buttons(), r.buttons_after);
        EXPECT_EQ(Hurry(), "");
        Wait(0.5f);
        EXPECT_FALSE(MoveLoop()->IsLoopPlaying());
        // The dropped legs and wind-down never come back.
        Wait(4.0f);
        ExpectStripAt(r.view);
        EXPECT_EQ(Buttons(), r.buttons_after);
    }
}

// ---- odd orders ----

TEST_F(ElevatorTest, TapsDuringARideChangeNothing) {
    // The rooftop is not connected here, so this ride goes from 35 straight to 55, level 6. The
    // calls below go to the controller itself, since the call buttons are hidden during a ride.
    Fresh(35, 4, true, false);
    Tap("base/cargo/up");
    Wait(0.4f);
    // Whatever reaches the controller mid-ride: call buttons, a second hurry, the bar.
    room()->OnClickDown();
    room()->OnClickUp();
    room()->OnClickLeft();
    room()->OnClickLockbar();
    room()->OnClickLeftRapid();  // a hurry that is not shown still only finishes this ride
    EXPECT_EQ(status().current_stage_id, 55);
    EXPECT_EQ(status().ev_level, 6);
    ExpectStripAt(kView6F);
    EXPECT_EQ(Buttons(), "d");
    room()->OnClickUpRapid();  // nothing running: nothing happens
    ExpectStripAt(kView6F);
    EXPECT_EQ(EffectsStarted("se_098"), 0);
    // A button of no ride at this level does nothing.
    room()->OnClickUp();
    EXPECT_EQ(status().current_stage_id, 55);
    EXPECT_EQ(Hurry(), "");
}

TEST_F(ElevatorTest, LeavingAHallWhileTheCarMovesCostsAStepAndStopsTheMotor) {
    // The 4F door scrolls into view on the way up from 2F: the player takes it.
    Fresh(15, 2, true);
    // The tap already makes 35 the current stage, so the player who leaves by the 4F door comes
    // from 35 and not from 15, and only that door adds a step.
    Tap("base/cargo/up");
    // The ride takes 1.5 seconds, so at 1.2 the strip is still moving when the door is taken.
    Wait(1.2f);
    Tap("base/fg/hall_35/door_34");
    Wait(0.7f);
    EXPECT_EQ(status().current_stage_id, 34);
    EXPECT_EQ(status().ev_level, 4);
    EXPECT_EQ(status().step_count, 2);
    EXPECT_EQ(UserProfile::Instance().previous_stage_id, 35);
    Wait(0.5f);
    EXPECT_FALSE(MoveLoop()->IsLoopPlaying());
    // Back through the door: the car waits at 4F and the door closes behind.
    Enter(35);
    ExpectStripAt(kView4F);
    EXPECT_TRUE(Shown("base/cargo"));
    EXPECT_EQ(Buttons(), "ud");
    EXPECT_EQ(TriggerState("base/fg/hall_35/door_34"), "Base Layer.closing");
}

TEST_F(ElevatorTest, AQuickLoadMidRideRebuildsTheSavedHall) {
    for (const Ride& r : kRides) {
        SCOPED_TRACE(testing::Message() << "stage " << r.stage << " " << r.button);
        Fresh(r.stage, r.level, true, r.connected);
        // A copy made before the tap, because the tap changes the stage and the level at once.
        const UserStatus saved = status();
        Tap(std::string("base/cargo/") + r.button);
        Wait(r.seconds / 2);
        // As in a quick load, the whole record is put back first and the room entered after it, so
        // the hall is set up from the saved level and not from the ride's destination.
        status() = saved;
        Enter(saved.current_stage_id);
        ExpectStripAt(Obj("base/fg")->position());
        EXPECT_EQ(status().current_stage_id, r.stage);
        EXPECT_EQ(status().ev_level, r.level);
        EXPECT_TRUE(Shown("base/cargo"));
        EXPECT_EQ(Hurry(), "");
        // Which buttons show depends on the row, but a hall loaded with its car must offer at
        // least one.
        EXPECT_FALSE(Buttons().empty());
        Wait(4.0f);  // nothing of the dropped ride goes on in the new room
        EXPECT_EQ(status().current_stage_id, r.stage);
        EXPECT_FALSE(MoveLoop()->IsLoopPlaying());
        // The same ride again works from the loaded hall.
        Tap(std::string("base/cargo/") + r.button);
        Wait(r.seconds + 0.1f);
        ExpectStripAt(r.view);
    }
}

TEST_F(ElevatorTest, ARoomSwitchedOffMidRideOrMidCallFinishesWhenSwitchedOn) {
    Fresh(35, 4, true);
    Tap("base/cargo/up");
    Wait(0.5f);
    GameObject* hall = stage();
    hall->SetActive(false);
    // Longer than the second the ride still needed. The motor must not go on sounding while the
    // room is off.
    Wait(2.0f);
    EXPECT_FALSE(MoveLoop()->IsLoopPlaying());
    hall->SetActive(true);
    // A single frame after switching on is enough: the ride is not resumed where it stopped but is
    // at its end.
    engine.RunFrames(1);
    ExpectStripAt(kView6F);
    EXPECT_EQ(Buttons(), "d");
    EXPECT_EQ(Hurry(), "");

    Fresh(15, 4, true);
    Wait(0.3f);
    // Fresh has entered a new hall, so the pointer is fetched again; the one above belongs to the
    // earlier room.
    hall = stage();
    hall->SetActive(false);
    Wait(1.0f);
    hall->SetActive(true);
    engine.RunFrames(1);
    EXPECT_NEAR(Obj("base/cargo")->position().y, 0, 0.01f);
    EXPECT_EQ(Buttons(), "u");
}

TEST_F(ElevatorTest, AMiraiDoorClosesBehindAPlayerFromItsPairedRoom) {
    struct Case {
        int from, hall;
        const char* door;
    };
    // Each door is named after the room it leads to: door_12 in hall 15 leads to stage 12, and the
    // tap at the end checks that it goes there.
    for (const Case& c : {Case{12, 15, "base/fg/hall_15/door_12"}, Case{34, 35, "base/fg/hall_35/door_34"},
                          Case{54, 55, "base/fg/hall_55/door_54"}}) {
        SCOPED_TRACE(c.hall);
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        status().enable_ev_cargo = true;
        Enter(c.from);
        // The record has to name the paired room just before the hall is entered, so that the
        // arrival counts as coming through that door.
        status().current_stage_id = c.from;
        Enter(c.hall);
        EXPECT_EQ(TriggerState(c.door), "Base Layer.closing");
        // Gives the closing door time to finish before it is tapped to go back.
        Wait(1.0f);
        Tap(c.door);
        Wait(0.7f);
        EXPECT_EQ(status().current_stage_id, c.from);
    }
}

}  // namespace
}  // namespace vemra
