// The shared stage pieces in a main scene: arrows, shaft arrows, doors and the
// animation relays, on rooms built from inline templates.
#include "core/debug_stage_controller.h"
#include "engine/animator.h"
#include "engine/components.h"
#include "engine/scene.h"
#include "stages/framework/animation_event.h"
#include "stages/framework/arrow_controller.h"
#include "stages/framework/door_controller.h"
#include "stages/framework/manual_door_controller.h"
#include "stages/framework/mirai_door_controller.h"
#include "stages/framework/shaft_arrow_controller.h"
#include "tests/core/stage_fixture.h"

namespace vemra {
namespace {

// A room with one arrow group: left → 2 and right → 3 shown, up → 2 hidden by the
// template, down shown but leading nowhere.
const char* kArrowRoom = R"json({
  "name": "arrow_room", "tag": "stage",
  "components": {"DebugStageController": {"goBase": "base", "goArrow": "arrows"}},
  "children": [
    {"name": "base", "sprite": "fade", "order": 0},
    {"name": "arrows",
     "components": {"ArrowController": {
       "stage_id_by_button_left": 2, "stage_id_by_button_right": 3,
       "stage_id_by_button_up": 2, "stage_id_by_button_down": 0,
       "goArrowLeft": "arrows/left", "goArrowRight": "arrows/right",
       "goArrowUp": "arrows/up", "goArrowDown": "arrows/down"}},
     "children": [
      {"name": "left", "pos": [-70, 0], "sprite": "arrow_left", "order": 10, "collider": [16, 24], "tap": "OnClickWayPoint_Left"},
      {"name": "right", "pos": [70, 0], "sprite": "arrow_right", "order": 10, "collider": [16, 24], "tap": "OnClickWayPoint_Right"},
      {"name": "up", "active": false, "pos": [0, 90], "sprite": "arrow_up", "order": 10, "collider": [24, 16], "tap": "OnClickWayPoint_Up"},
      {"name": "down", "pos": [0, -90], "sprite": "arrow_down", "order": 10, "collider": [24, 16], "tap": "OnClickWayPoint_Down"}
    ]}
  ]
})json";

// Left and right only; the up direction has a target but no arrow object.
const char* kNoUpArrowRoom = R"json({
  "name": "no_up_room", "tag": "stage",
  "components": {"DebugStageController": {"goBase": "base", "goArrow": "arrows"}},
  "children": [
    {"name": "base", "sprite": "fade", "order": 0},
    {"name": "arrows",
     "components": {"ShaftArrowController": {"stage_id_by_button_up": 2, "goArrowLeft": "arrows/left"}},
     "children": [
      {"name": "left", "pos": [-70, 0], "sprite": "arrow_left", "order": 10, "collider": [16, 24], "tap": "OnClickArrowDepShaft(11)"}
    ]}
  ]
})json";

// A room with the three kinds of door and a relay.
const char* kDoorRoom = R"json({
  "name": "door_room", "tag": "stage",
  "components": {"DebugStageController": {"goBase": "base", "goArrow": "arrows"}},
  "children": [
    {"name": "base", "sprite": "fade", "order": 0},
    {"name": "arrows"},
    {"name": "door", "pos": [-50, 0], "sprite": "frame", "order": 5, "collider": [30, 60], "animator": "door_basic",
     "components": {"DoorController": {"animDoor": "door"}}, "tap": "OnOpenDoor(2)"},
    {"name": "manual", "pos": [0, 0], "sprite": "frame", "order": 5, "collider": [30, 60], "animator": "door_basic",
     "components": {"ManualDoorController": {"goDoor": "manual"}}, "tap": "OnClickDoor(2)"},
    {"name": "mirai", "pos": [50, 0], "sprite": "frame", "order": 5, "collider": [30, 60], "animator": "door_slide",
     "components": {"MiraiDoorController": {"goMiraiDoor": "mirai", "stage_id": 35}}, "tap": "OnClickDoor(3)"},
    {"name": "relay", "components": {"AnimationEvent": {"goActive": "shown_later", "goDeactive": "hidden_later",
                                                         "colToEnable": "lever"}}},
    {"name": "shown_later", "active": false, "animator": "door_basic"},
    {"name": "hidden_later"},
    {"name": "lever", "collider": [10, 10]}
  ]
})json";

// Tests the shared arrows, doors and relays on small rooms built from JSON text in place of the
// real stages. A room replaces the stage on screen, a part is fetched from it by path, and taps or
// direct handler calls act on it. The outcome is read from the transition flag and from the stage
// id and step count in the record. Swapping in a room leaves the record alone, so changes start
// from the stage id already there.
class StageFrameworkTest : public StageFixture {
protected:
    // Replaces the stage on screen by a room made from json and starts it.
    GameObject* ShowRoom(const char* json) {
        // The old stage goes at once and not at the end of the frame, so two stages never stand
        // side by side.
        if (GameObject* old = stage()) SceneManager::activeScene().DestroyImmediate(old);
        GameObject* room = Instantiate(*Templates::FromJson(Json::parse(json), "test room"));
        // One frame lets the new components start, which is when the arrows decide what is open
        // and a hall door decides whether to close.
        engine.RunFrames(1);
        return room;
    }
    void SetUp() override {
        StageFixture::SetUp();
        StartMainScene();
    }
    template <class T>
    T* Part(GameObject* room, std::string_view path) {
        // A wrong path and a missing component both give null.
        GameObject* o = room->Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Also fails if no change was running, so a case cannot pass without one having started.
    void FinishTransition() { ASSERT_GT(FramesUntilTransitionEnds(), 0); }
};

// A way is open only if its arrow is shown and its target is not 0. In this room, up leads to 2
// but is hidden and down is shown but leads to 0, so each fails one of the two conditions.
TEST_F(StageFrameworkTest, ArrowsStartOpenOnlyWhereShownAndLeadingSomewhere) {
    GameObject* room = ShowRoom(kArrowRoom);
    auto* arrows = Part<ArrowController>(room, "arrows");
    ASSERT_TRUE(arrows);
    EXPECT_TRUE(arrows->enable_button_left);
    EXPECT_TRUE(arrows->enable_button_right);
    EXPECT_FALSE(arrows->enable_button_up);    // hidden when the group started
    EXPECT_FALSE(arrows->enable_button_down);  // target 0
    EXPECT_TRUE(arrows->enable_all);
}

TEST_F(StageFrameworkTest, HiddenArrowShownLaterByOtherMeansStaysRefused) {
    GameObject* room = ShowRoom(kArrowRoom);
    auto* arrows = Part<ArrowController>(room, "arrows");
    GameObject* up = room->Find("arrows/up");
    up->SetActive(true);
    // Tried by tap and by direct call, since either could slip past the flag. The flag was settled
    // when the group started, and showing the object alone does not change it.
    Tap(*up);
    arrows->OnClickWayPoint_Up();
    engine.RunFrames(2);
    EXPECT_FALSE(gc->is_scene_transition());
    EXPECT_EQ(status().current_stage_id, 1);
    EXPECT_EQ(status().step_count, 0);

    // Opened the proper way it leads on.
    arrows->SetActive_Up(true);
    EXPECT_TRUE(arrows->enable_button_up);
    Tap(*up);
    EXPECT_TRUE(gc->is_scene_transition());
    // The record names the new stage as soon as the change begins, while the old room is still on
    // screen.
    EXPECT_EQ(status().current_stage_id, 2);
}

TEST_F(StageFrameworkTest, WayPointLeadingNowhereDoesNothing) {
    GameObject* room = ShowRoom(kArrowRoom);
    auto* arrows = Part<ArrowController>(room, "arrows");
    arrows->SetActive_Down(true);  // shown and enabled, but the target is 0
    bool extended = false;
    // The callback would run in place of a change, so it has to stay silent too: the target is
    // required before either can happen.
    arrows->ExtendAction_Down = [&] { extended = true; };
    Tap(*room->Find("arrows/down"));
    EXPECT_FALSE(gc->is_scene_transition());
    EXPECT_FALSE(extended);
}

TEST_F(StageFrameworkTest, SetActiveClosesAndReopensAWay) {
    GameObject* room = ShowRoom(kArrowRoom);
    auto* arrows = Part<ArrowController>(room, "arrows");
    arrows->SetActive_Left(false);
    EXPECT_FALSE(room->Find("arrows/left")->activeSelf());
    // A hidden arrow cannot be tapped, so the handler is called directly to show that it checks
    // the flag itself.
    arrows->OnClickWayPoint_Left();
    EXPECT_FALSE(gc->is_scene_transition());
    arrows->SetActive_Left(true);
    arrows->OnClickWayPoint_Left();
    EXPECT_TRUE(gc->is_scene_transition());
    EXPECT_EQ(status().current_stage_id, 2);
}

TEST_F(StageFrameworkTest, SetActiveUpWithoutAnUpArrowChangesNothing) {
    GameObject* room = ShowRoom(kNoUpArrowRoom);
    auto* arrows = Part<ShaftArrowController>(room, "arrows");
    ASSERT_TRUE(arrows);
    // The target is 2, but without an arrow object the way counts as closed, and opening it later
    // has no effect.
    EXPECT_FALSE(arrows->enable_button_up);
    arrows->SetActive_Up(true);
    EXPECT_FALSE(arrows->enable_button_up);
    arrows->OnClickWayPoint_Up();
    engine.RunFrames(1);
    EXPECT_FALSE(gc->is_scene_transition());
    EXPECT_EQ(status().current_stage_id, 1);
    // A template form with a flag, as animation events call it.
    EXPECT_EQ(CallMethod(*arrows, "SetActive_Up", "1"), "");
    EXPECT_FALSE(arrows->enable_button_up);
}

TEST_F(StageFrameworkTest, EnableAllFalseStopsEveryArrowAndWayPoint) {
    GameObject* room = ShowRoom(kArrowRoom);
    auto* arrows = Part<ArrowController>(room, "arrows");
    arrows->enable_all = false;
    bool extended = false;
    // With the switch off neither the stage change nor its replacement may run.
    arrows->ExtendAction_Right = [&] { extended = true; };
    Tap(*room->Find("arrows/left"));
    Tap(*room->Find("arrows/right"));
    arrows->OnClickWayPoint_Left();
    arrows->OnClickWayPoint_Right();
    // This handler takes its target as an argument and skips the single ways, but it still obeys
    // the common switch.
    arrows->OnClickArrow(2);
    engine.RunFrames(1);
    EXPECT_FALSE(extended);

    GameObject* shaft_room = ShowRoom(kNoUpArrowRoom);
    auto* shaft = Part<ShaftArrowController>(shaft_room, "arrows");
    // The shaft arrows have a handler of their own, so the switch is tried on it separately. The
    // checks at the end cover both rooms.
    shaft->enable_all = false;
    Tap(*shaft_room->Find("arrows/left"));
    shaft->OnClickArrowDepShaft(11);
    engine.RunFrames(1);
    EXPECT_FALSE(gc->is_scene_transition());
    EXPECT_EQ(status().current_stage_id, 1);
    EXPECT_EQ(status().step_count, 0);
}

TEST_F(StageFrameworkTest, TwoQuickTapsChangeStageOnce) {
    GameObject* room = ShowRoom(kArrowRoom);
    auto* arrows = Part<ArrowController>(room, "arrows");
    bool extended = false;
    // A refused second call leaves no other trace, since a change is already running. If the
    // handler got past its check, this callback would give it away.
    arrows->ExtendAction_Left = [&] { extended = true; };
    GameObject* right = room->Find("arrows/right");
    Tap(*right);
    ASSERT_TRUE(gc->is_scene_transition());
    // The second tap, by input and straight at the handlers, meets the running change.
    Tap(*right);
    arrows->OnClickWayPoint_Right();
    arrows->OnClickWayPoint_Left();
    EXPECT_FALSE(extended);
    FinishTransition();
    // The first tap, to the right, wins: from 1 to 3, with one step counted for four attempts.
    EXPECT_EQ(status().current_stage_id, 3);
    EXPECT_EQ(UserProfile::Instance().previous_stage_id, 1);
    EXPECT_EQ(status().step_count, 1);
    EXPECT_EQ(stage()->name(), "test_store");
}

TEST_F(StageFrameworkTest, ExtensionCallbackRunsInsteadOfTheChange) {
    GameObject* room = ShowRoom(kArrowRoom);
    auto* arrows = Part<ArrowController>(room, "arrows");
    // Counted and not just flagged, so a callback that ran twice for one tap would be noticed.
    int extended = 0;
    arrows->ExtendAction_Left = [&] { ++extended; };
    Tap(*room->Find("arrows/left"));
    EXPECT_EQ(extended, 1);
    EXPECT_FALSE(gc->is_scene_transition());
    EXPECT_EQ(status().current_stage_id, 1);
}

TEST_F(StageFrameworkTest, OnClickArrowIgnoresTheWayPointsButNotEnableAll) {
    GameObject* room = ShowRoom(kArrowRoom);
    auto* arrows = Part<ArrowController>(room, "arrows");
    // Both ways are closed first, so the change can only come from the id passed in.
    arrows->SetActive_Left(false);
    arrows->SetActive_Right(false);
    arrows->OnClickArrow(3);
    EXPECT_TRUE(gc->is_scene_transition());
    EXPECT_EQ(status().current_stage_id, 3);
}

TEST_F(StageFrameworkTest, ShaftArrowConvertsItsTargetAtTheCurrentHeight) {
    // The height is the shaft position in the record, and it can turn one target into another: 11
    // stays 11 at height 0 but becomes 21 at height 1. Targets 2 and 3 come out unchanged at
    // heights 2 and 1.
    struct Case {
        int height, target, arrives;
    };
    // The test stages have 1, 2, 3, 11 and 21: a converted id, an unconverted
    // source at height 0 and an id the remap does not name.
    for (const Case c : {Case{0, 11, 11}, Case{1, 11, 21}, Case{2, 2, 2}, Case{1, 3, 3}}) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " target " << c.target);
        status().central_shaft_pos = c.height;
        GameObject* room = ShowRoom(kNoUpArrowRoom);
        Part<ShaftArrowController>(room, "arrows")->OnClickArrowDepShaft(c.target);
        // Read before the change has finished, as the converted id is already in the record when
        // the click returns.
        EXPECT_EQ(status().current_stage_id, c.arrives);
        // The change has to run out before the next case, whose click would otherwise be refused.
        FinishTransition();
    }
}

TEST_F(StageFrameworkTest, MiraiDoorsCloseOnlyForTheirPairs) {
    struct Case {
        // The last value is 1 or 0, turned into a bool when it is compared.
        int previous, door, closes;
    };
    const Case cases[] = {{54, 55, 1}, {34, 35, 1}, {12, 15, 1},  // the three pairs
                          {55, 54, 0}, {35, 34, 0}, {15, 12, 0},  // reversed
                          {12, 35, 0}, {34, 15, 0}, {54, 35, 0},  // another hall's room
                          {45, 35, 0}, {0, 35, 0},  {35, 35, 0}};
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.previous << " into " << c.door);
        // A static function of the two ids alone, so the whole table runs without building a room.
        EXPECT_EQ(MiraiDoorController::ClosesOnArrival(c.previous, c.door), c.closes != 0);
    }
}

TEST_F(StageFrameworkTest, HallDoorClosesWhenEnteredFromItsRoom) {
    // Set before the room is made, because the door looks at it when it starts. The template gives
    // this door stage id 35, so 34 is its pair and 45 is not.
    UserProfile::Instance().previous_stage_id = 34;
    GameObject* room = ShowRoom(kDoorRoom);
    engine.RunFrames(1);
    auto* anim = Part<Animator>(room, "mirai");
    EXPECT_EQ(anim->GetCurrentStateName(), "Base Layer.closing");

    UserProfile::Instance().previous_stage_id = 45;
    room = ShowRoom(kDoorRoom);
    engine.RunFrames(1);
    EXPECT_EQ(Part<Animator>(room, "mirai")->GetCurrentStateName(), "Base Layer.closed");
}

TEST_F(StageFrameworkTest, DoorsOpenAndChangeStageAfterTheirDelays) {
    struct Case {
        const char* door;
        float delay;
        int arrives;
    };
    for (const Case c : {Case{"door", 0, 2}, Case{"manual", 0.1f, 2}, Case{"mirai", 0.6f, 3}}) {
        SCOPED_TRACE(c.door);
        GameObject* room = ShowRoom(kDoorRoom);
        // A handle turns false once its object is destroyed; a raw pointer would give no sign of
        // that.
        Handle<GameObject> old_stage = room;
        // The count grows from case to case, so only the increase is compared.
        const int steps = status().step_count;
        Tap(*room->Find(c.door));
        EXPECT_EQ(status().current_stage_id, c.arrives);
        EXPECT_TRUE(gc->is_scene_transition());
        engine.RunFrames(1);
        // The first frame has already left the closed state, so the door starts opening at once
        // whatever its delay. The check names no open state because the doors use different
        // animators.
        EXPECT_NE(Part<Animator>(room, c.door)->GetCurrentStateName(), "Base Layer.closed");
        // The old room stays for the delay plus the fade-out (0.1 s).
        const int frames_before_gone = static_cast<int>((c.delay + GameController::FADE_TIME) * 60) - 2;
        engine.RunFrames(frames_before_gone);
        EXPECT_TRUE(old_stage);
        // Leaves some slack past the expected end, so the old room must be gone without tying the
        // test to an exact frame.
        engine.RunFrames(8);
        EXPECT_FALSE(old_stage);
        FinishTransition();
        EXPECT_EQ(status().step_count, steps + 1);
        // Back to stage 1, so that each case starts from the same place.
        gc->ChangeStageImmediately(1);
        engine.RunFrames(1);
    }
}

TEST_F(StageFrameworkTest, AnimationEventRelays) {
    GameObject* room = ShowRoom(kDoorRoom);
    auto* relay = Part<AnimationEvent>(room, "relay");
    auto* lever = Part<BoxCollider2D>(room, "lever");
    auto* later = Part<Animator>(room, "shown_later");
    // Switched off first, or EnableCollider would have nothing to change.
    lever->SetEnabled(false);

    relay->StartAnimation();  // goActive still hidden: nothing
    EXPECT_FALSE(later->IsTriggerSet("on"));
    relay->ActiveObject();
    relay->DeactiveObject();
    relay->EnableCollider();
    EXPECT_TRUE(room->Find("shown_later")->activeSelf());
    EXPECT_FALSE(room->Find("hidden_later")->activeSelf());
    EXPECT_TRUE(lever->enabled());
    // The same call as before now takes effect, because ActiveObject has shown the target in
    // between. The order matters: a start sent to a hidden object is dropped and not kept for
    // later.
    relay->StartAnimation();
    engine.RunFrames(1);
    EXPECT_EQ(later->GetCurrentStateName(), "Base Layer.open");

    // Without a HUD or a sound manager in the scene the relays do nothing.
    relay->UIInteruptFree();
    relay->PlaySound(3);
    relay->PlaySoundKeepVolume(3);
}

}  // namespace
}  // namespace vemra
