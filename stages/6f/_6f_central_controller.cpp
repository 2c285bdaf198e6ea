/*
 * Shows the ladder, lock pin, battery and rail as the saved record has them, then handles three
 * taps. The key hole clears the ladder lock, which the handle checks before it cranks; the battery
 * goes west or east by the shaft's height. Moves are recorded at once while the tweens catch up,
 * so _Start can rebuild the room after an exit in mid-move.
 */
#include "stages/6f/_6f_central_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_6f_central_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_6f_central_controller, scArrow, goLadder, goLockPin, gohandle, goNextRails, goRedBattery);
    VEMRA_METHODS(_6f_central_controller, OnClickBattery, OnClickKeyHole, OnClickLadderHandle);
}

namespace {

void PlaceY(const Handle<GameObject>& o, float y) {
    if (GameObject* object = o.get()) object->SetPosition({object->position().x, y});
}

}  // namespace

void _6f_central_controller::_Start() {
    const UserStatus& s = Status();
    if (s.remove_ladder_lock) Trigger(goLockPin, "init");
    if (s.central_ladder_pos == Config::CENTRAL_LADDER_POS_LOWER) {
        PlaceY(goLadder, LADDER_POS_DOWN);
        Hide(scArrow);
    } else if (s.central_ladder_pos == Config::CENTRAL_LADDER_POS_UPPER) {
        PlaceY(goLadder, LADDER_POS_UP);
        Show(scArrow);
    }
    if (s.red_battery_pos == Config::RAIL_ROOM_UPPER) Show(goRedBattery);
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW) Show(At(goNextRails, 0));
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_NORMAL) Show(At(goNextRails, 1));
}

void _6f_central_controller::_Destroy() {
    KillTweens(goRedBattery);
    KillTweens(goLadder);
    KillTweens(gohandle);
}

void _6f_central_controller::OnClickBattery() {
    if (Tweens::IsTweening(goRedBattery.get())) return;
    UserStatus& s = Status();
    PlaySound(SOUND_ROLL);
    s.red_battery_dir = -1;
    if (s.central_shaft_pos == Config::MAIN_SHAFT_LEVEL_LOW) {
        Tweens::MoveX(goRedBattery, BATTERY_WEST_X, ROLL_TIME).SetEase(Ease::InQuad);
        // Timed to the end of the 1 s roll, when the battery reaches its joined place.
        PlaySoundDelay(SOUND_SEATED, ROLL_TIME);
        s.red_battery_pos = Config::RAIL_ROOM_LEFT_JOIN;
    } else {
        Tweens::MoveX(goRedBattery, BATTERY_EAST_X, ROLL_TIME).SetEase(Ease::InQuad);
        s.red_battery_pos = Config::RAIL_ROOM_RIGHT;
    }
}

void _6f_central_controller::OnClickKeyHole() {
    UserStatus& s = Status();
    // The lock is tested first, so no key is used on a pin that is already out.
    if (s.remove_ladder_lock || !UseSelected(Item::IsAgatsumaKey)) return;
    PlaySound(SOUND_KEY);
    Trigger(goLockPin, "on");
    s.remove_ladder_lock = true;
}

void _6f_central_controller::Jiggle(float ladder_y, float ladder_rest, float handle_deg) {
    // The callbacks hold their own copies of the handles, so they do not depend on this controller
    // when they fire.
    Handle<GameObject> ladder = goLadder;
    Handle<GameObject> handle = gohandle;
    Tweens::MoveY(ladder, ladder_y, JIGGLE_TIME).OnComplete([ladder, ladder_rest] {
        Tweens::MoveY(ladder, ladder_rest, JIGGLE_TIME);
    });
    Tweens::Rotate(handle, handle_deg, JIGGLE_TIME).OnComplete([handle] { Tweens::Rotate(handle, 0, JIGGLE_TIME); });
}

void _6f_central_controller::OnClickLadderHandle() {
    UserStatus& s = Status();
    if (!s.remove_ladder_lock) {
        PlaySound(SOUND_JAMMED);
        // While locked, the ladder goes from -26 to -25 and back as the handle turns to -15
        // degrees and returns to 0.
        Jiggle(LADDER_POS_DOWN + 1, LADDER_POS_DOWN, -HANDLE_JIGGLE_DEG);
        return;
    }
    // Finishes a running jolt or crank first, so new tweens do not compete with old ones on the
    // same object.
    Tweens::Complete(gohandle.get());
    Tweens::Complete(goLadder.get());
    if (s.central_ladder_pos == Config::CENTRAL_LADDER_POS_LOWER) {
        // Relative, because 360 taken as an absolute angle is the same pose as 0 and need not turn
        // the handle.
        Tweens::Rotate(gohandle, 360, CRANK_TIME).SetRelative().SetEase(Ease::Linear);
        Tweens::MoveY(goLadder, LADDER_POS_UP, CRANK_TIME).SetEase(Ease::Linear);
        OpenWay(scArrow);
        PlaySound(SOUND_LADDER_UP);
        s.central_ladder_pos = Config::CENTRAL_LADDER_POS_UPPER;
        return;
    }
    PlaySound(SOUND_JAMMED);
    Jiggle(LADDER_POS_UP - 1, LADDER_POS_UP, HANDLE_JIGGLE_DEG);
}

}  // namespace vemra
