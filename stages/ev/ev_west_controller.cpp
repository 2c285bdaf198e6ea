/*
 * Runs the elevator by sliding the strip of halls (goFg) while the car keeps its place; the car
 * itself moves only when it is called. On entry the record decides whether the car is already here
 * or has to come. Move writes the new hall and level at once and leaves only the picture to catch
 * up; a ride ends in FinishMove, by itself or through Hurry. Leaving the room stops the tweens,
 * and coming back shows the end state.
 */
#include "stages/ev/ev_west_controller.h"

#include "engine/animator.h"
#include "engine/components.h"
#include "sound/audio_loop.h"
#include "sound/audio_manager.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(ev_west_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(ev_west_controller, goFg, goCargo, goCargoButtons, goCargoButtons_Rapid, colDisableTargetColliders,
                 aniLED, aniIndicator, goArrow_9R, animLockBar, STAGE_ID_2F, STAGE_ID_4F, STAGE_ID_5F, STAGE_ID_6F,
                 STAGE_ID_9R);
    VEMRA_METHODS(ev_west_controller, OnClickLockbar, OnClickUp, OnClickDown, OnClickLeft, OnClickUpRapid,
                  OnClickDownRapid, OnClickLeftRapid);
    // Every hall a ride can end in is a way out of the template.
    t.exit("STAGE_ID_2F", "elevator")
        .exit("STAGE_ID_4F", "elevator")
        .exit("STAGE_ID_5F", "elevator")
        .exit("STAGE_ID_6F", "elevator")
        .exit("STAGE_ID_9R", "elevator");
}

namespace {

AudioLoop* MoveLoop() {
    AudioManager* audio = Sound();
    return audio ? audio->GetAudioLoop_ev_move() : nullptr;
}

void WindDown(float pitch, float seconds) {
    if (AudioLoop* loop = MoveLoop()) loop->SetFadePitch(pitch, seconds);
}

void PlayClip(const Handle<AnimationPlayer>& player, const std::string& clip) {
    if (AnimationPlayer* p = player.get()) p->Play(clip);
}

void StopClip(const Handle<AnimationPlayer>& player) {
    if (AnimationPlayer* p = player.get()) p->Stop();
}

void SwitchCollider(const Handle<Collider2D>& c, bool on) {
    if (Collider2D* collider = c.get()) collider->SetEnabled(on);
}

}  // namespace

// Level and view stay untouched for a stage that is no hall, so use them only on true.
bool ev_west_controller::HallOf(int stage_id, int& level, Vec2& view) const {
    if (stage_id == STAGE_ID_2F) level = 2, view = VIEW_POS_2F;
    else if (stage_id == STAGE_ID_4F) level = 4, view = VIEW_POS_4F;
    else if (stage_id == STAGE_ID_5F) level = 5, view = VIEW_POS_5F_R;
    else if (stage_id == STAGE_ID_6F) level = 6, view = VIEW_POS_6F;
    else if (stage_id == STAGE_ID_9R) level = 9, view = VIEW_POS_9R;
    else return false;
    return true;
}

void ev_west_controller::_Start() {
    const UserStatus& s = Status();
    // Kept before any call shifts the car; CallCargo and OnEnable bring it back here.
    if (GameObject* car = goCargo.get()) car_place_ = car->position();
    int level = 0;
    Vec2 view;
    bool car_here = false;
    if (HallOf(s.current_stage_id, level, view)) {
        if (GameObject* fg = goFg.get()) fg->SetPosition(view);
        car_here = s.ev_level == level;
        Show(goCargo, car_here);
    }
    // Until the lock bar is released the car is not called, even when it stands at another level.
    if (!s.enable_ev_cargo) return;
    Trigger(animLockBar, "init");
    if (car_here) SetupButtons();
    else CallCargo();
}

void ev_west_controller::_Destroy() { StopCar(); }

void ev_west_controller::OnDisable() { StopCar(); }

void ev_west_controller::OnEnable() {
    // Only an unfinished ride or call needs mending, so an ordinary enable does nothing.
    if (!interrupted_) return;
    interrupted_ = false;
    // A cut ride jumps the strip to its end; a cut call leaves the strip alone and only puts the
    // car in place.
    if (GameObject* fg = goFg.get(); fg && current_destination_set_) fg->SetPosition(current_destination);
    current_destination_set_ = false;
    if (GameObject* car = goCargo.get()) car->SetPosition(car_place_);
    FinishMove();
}

// May run on disable and again on destroy: the flags are cleared the first time, so the second
// finds nothing to interrupt.
void ev_west_controller::StopCar() {
    KillTweens(goCargo);
    if (calling_) {
        calling_ = false;
        interrupted_ = true;
    }
    if (!moving_) return;
    interrupted_ = true;
    current_destination_set_ = true;
    // Left mid-ride (a door, a load): the record already holds the new hall, so
    // only the strip and the motor's sound are left to stop.
    strip_move_.Kill();
    KillTweens(goFg);
    twDelay.Kill();
    WindDown(0.3f, 0.2f);
    moving_ = false;
}

void ev_west_controller::OnClickLockbar() {
    UserStatus& s = Status();
    if (s.enable_ev_cargo) return;
    PlaySound(SOUND_LOCK_BAR);
    s.enable_ev_cargo = true;
    Trigger(animLockBar, "on");
    SetupButtons();
}

void ev_west_controller::SetupButtons() {
    Show(goCargoButtons, false);
    Show(goCargoButtons_Rapid, false);
    const UserStatus& s = Status();
    if (!s.enable_ev_cargo) return;
    bool up = false, down = false, left = false;
    // Move needs a route for each button shown here: up at 2, up and down at 4, all three at 5,
    // down at 6 and 9.
    switch (s.ev_level) {
        case 2: up = true; break;
        case 4: up = down = true; break;
        case 5: up = down = left = true; break;
        case 6:
        case 9: down = true; break;
        default: break;
    }
    Show(At(goCargoButtons, UP), up);
    Show(At(goCargoButtons, DOWN), down);
    Show(At(goCargoButtons, LEFT), left);
    // Undoes what Move switched off for the ride.
    for (const auto& c : colDisableTargetColliders) SwitchCollider(c, true);
    OpenWay(goArrow_9R, true);
}

void ev_west_controller::CallCargo() {
    UserStatus& s = Status();
    PlaySound(SOUND_CALL);
    const int id = s.current_stage_id;
    float from = 0;
    if (id == STAGE_ID_2F) {
        s.ev_level = 2;
        from = CALL_OFFSET;
    } else if (id == STAGE_ID_4F) {
        // The side is chosen before the level is overwritten: a car at 2 comes from below, one at
        // 6 from above. After the write the test would see 4 and always choose below.
        from = s.ev_level < 5 ? -CALL_OFFSET : CALL_OFFSET;
        s.ev_level = 4;
    } else if (id == STAGE_ID_6F || id == STAGE_ID_9R) {
        // At the roof the car comes up as it would to 6F, offering the way down.
        s.ev_level = 6;
        from = -CALL_OFFSET;
    } else {
        // The 5F stop: the car stays where it is, out of sight.
        return;
    }
    GameObject* car = goCargo.get();
    if (!car) return;
    const Vec2 place = car_place_;
    // Tells StopCar that a call is under way, so a cut one is finished on return; the buttons wait
    // for the arrival.
    calling_ = true;
    car->SetPosition({place.x, place.y + from});
    car->SetActive(true);
    Tweens::Move(goCargo, place, EV_MOVE_SPEED_QUAD).SetEase(Ease::Linear).OnComplete([self = Handle<ev_west_controller>(this)] {
        if (ev_west_controller* room = self.get()) {
            room->calling_ = false;
            room->SetupButtons();
        }
    });
}

void ev_west_controller::Move(Button button) {
    UserStatus& s = Status();
    if (moving_ || !s.enable_ev_cargo) return;
    struct Leg {
        Vec2 to;
        float seconds;
    };
    std::vector<Leg> route;
    int to_level = 0, to_stage = 0;
    // Seconds until the motor starts winding down. Each route sets its own and nothing derives it
    // from the legs, so a changed leg needs a matching delay.
    float delay = 0;
    // Indexes of the colliders to switch off for the ride.
    std::vector<int> off;
    bool hide_roof_arrow = false;
    // With the roof connected, 5F is a stop between 4 and 6: up from 4 goes to 5, otherwise
    // straight to 6. The connected case is tested first because the plain one would match too.
    const bool connected = s.ev_connect_to_rooftop;
    if (button == UP && s.ev_level == 2) {
        to_level = 4, to_stage = STAGE_ID_4F, route = {{VIEW_POS_4F, EV_MOVE_SPEED_HALF}}, delay = 1.1f, off = {2, 3};
    } else if (button == UP && s.ev_level == 4 && connected) {
        to_level = 5, to_stage = STAGE_ID_5F, route = {{VIEW_POS_5F_R, EV_MOVE_SPEED_QUAD}}, delay = 0.35f, off = {1};
    } else if (button == UP && s.ev_level == 4) {
        to_level = 6, to_stage = STAGE_ID_6F, route = {{VIEW_POS_6F, EV_MOVE_SPEED_HALF}}, delay = 1.1f, off = {1};
    } else if (button == UP && s.ev_level == 5) {
        to_level = 6, to_stage = STAGE_ID_6F, route = {{VIEW_POS_6F, EV_MOVE_SPEED_QUAD}}, delay = 0.35f;
    } else if (button == DOWN && s.ev_level == 4) {
        to_level = 2, to_stage = STAGE_ID_2F, route = {{VIEW_POS_2F, EV_MOVE_SPEED_HALF}}, delay = 1.1f, off = {1};
    } else if (button == DOWN && s.ev_level == 5) {
        to_level = 4, to_stage = STAGE_ID_4F, route = {{VIEW_POS_4F, EV_MOVE_SPEED_QUAD}}, delay = 0.35f;
    } else if (button == DOWN && s.ev_level == 6 && connected) {
        to_level = 5, to_stage = STAGE_ID_5F, route = {{VIEW_POS_5F_R, EV_MOVE_SPEED_QUAD}}, delay = 0.35f, off = {0};
    } else if (button == DOWN && s.ev_level == 6) {
        to_level = 4, to_stage = STAGE_ID_4F, route = {{VIEW_POS_4F, EV_MOVE_SPEED_HALF}}, delay = 1.1f, off = {0};
    } else if (button == DOWN && s.ev_level == 9) {
        to_level = 5, to_stage = STAGE_ID_5F;
        // The ride from the roof passes the left view of 5F before settling on the right one; LEFT
        // takes the same way in reverse.
        route = {{VIEW_POS_5F_L, EV_MOVE_SPEED}, {VIEW_POS_5F_R, EV_MOVE_SPEED_QUAD}};
        delay = 3.35f, hide_roof_arrow = true;
    } else if (button == LEFT) {
        to_level = 9, to_stage = STAGE_ID_9R;
        route = {{VIEW_POS_5F_L, EV_MOVE_SPEED_QUAD}, {VIEW_POS_9R, EV_MOVE_SPEED}};
        delay = 3.35f, off = {1};
    } else {
        return;  // no button of that direction at this level
    }

    moving_ = true;
    Show(goCargoButtons, false);
    Show(At(goCargoButtons_Rapid, button), true);
    PlayClip(aniLED, "Default");
    // LEFT counts as up, since it ends at the roof.
    PlayClip(aniIndicator, button == DOWN ? "down" : "up");
    if (AudioLoop* loop = MoveLoop()) loop->PlayLoop(1);
    for (int i : off)
        if (i >= 0 && i < static_cast<int>(colDisableTargetColliders.size()))
            SwitchCollider(colDisableTargetColliders[static_cast<std::size_t>(i)], false);
    if (hide_roof_arrow) OpenWay(goArrow_9R, false);

    Handle<ev_west_controller> self(this);
    twDelay = Tweens::DelayedCall(delay, [] { WindDown(0.4f, 0.5f); }, TweenTarget(this));
    strip_move_ = Tweens::Sequence();
    for (const Leg& leg : route) strip_move_.Append(Tweens::Move(goFg, leg.to, leg.seconds).SetEase(Ease::Linear));
    strip_move_.OnComplete([self] {
        if (ev_west_controller* room = self.get()) room->FinishMove();
    });
    current_destination = route.back().to;
    // Written at the start: a ride cut short or hurried then needs only its picture moved, and the
    // record is never between halls.
    s.current_stage_id = to_stage;
    s.ev_level = to_level;
}

// Jumps to the state the ride would have reached, with the strip at its destination and the motor
// winding down now instead of after the delay. The sequence is killed, so FinishMove is called
// here directly.
void ev_west_controller::Hurry(Button button) {
    if (!moving_) return;
    Hide(At(goCargoButtons_Rapid, button));
    strip_move_.Kill();
    KillTweens(goFg);
    if (GameObject* fg = goFg.get()) fg->SetPosition(current_destination);
    twDelay.Kill();
    WindDown(0.3f, 0.2f);
    FinishMove();
}

// Shared end of a full ride, a hurried one and a return after a cut; the record already holds the
// level, so the buttons fit the new hall.
void ev_west_controller::FinishMove() {
    moving_ = false;
    StopClip(aniIndicator);
    StopClip(aniLED);
    SetupButtons();
}

}  // namespace vemra
