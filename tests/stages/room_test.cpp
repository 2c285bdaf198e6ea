// The room helpers on the game's HUD: counted input locks held by rooms and relays.
#include "stages/framework/animation_event.h"
#include "stages/framework/room.h"
#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

using RoomLockTest = RoomTest;

// A relay's clip frees only the relay's own hold: the room's still blocks the
// arrows until the room lets go, and then a tap goes through.
TEST_F(RoomLockTest, RelayFreesOnlyItsOwnHold) {
    Enter(6);
    auto* relay = Obj("base")->AddComponent<AnimationEvent>();
    InputLock room_hold = room::LockInput();
    relay->HoldInput(room::LockInput());
    ASSERT_TRUE(ui->IsMainIntercept());

    relay->UIInteruptFree();
    EXPECT_TRUE(ui->IsMainIntercept());
    Tap("arrows/way/left");
    Wait(0.5f);
    EXPECT_EQ(status().current_stage_id, 6) << "the room's hold still blocks";

    relay->UIInteruptFree();  // a second call frees nothing of anyone's
    EXPECT_TRUE(ui->IsMainIntercept());
    room_hold.Release();
    EXPECT_FALSE(ui->IsMainIntercept());
    Tap("arrows/way/left");
    Wait(0.5f);
    EXPECT_EQ(status().current_stage_id, 8);
}

// The plain switch of the front end and the counted holds add up; a hold that
// goes with its owner releases itself.
TEST_F(RoomLockTest, PlainSwitchAndHoldsAddUp) {
    Enter(6);
    {
        InputLock a = room::LockInput();
        ui->InterceptInput(true);
        ui->InterceptInput(false);
        EXPECT_TRUE(ui->IsMainIntercept()) << "the plain switch does not free a hold";
        InputLock b = std::move(a);
        EXPECT_FALSE(a.held());
        EXPECT_TRUE(b.held());
        ui->InterceptInput(true);
    }
    EXPECT_TRUE(ui->IsMainIntercept()) << "nor does a hold free the plain switch";
    ui->InterceptInput(false);
    EXPECT_FALSE(ui->IsMainIntercept());

    auto* relay = Obj("base")->AddComponent<AnimationEvent>();
    relay->HoldInput(room::LockInput());
    Enter(8);  // the relay goes with its room
    EXPECT_FALSE(ui->IsMainIntercept());
}

}  // namespace
}  // namespace vemra
