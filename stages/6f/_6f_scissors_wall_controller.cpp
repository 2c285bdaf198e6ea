/*
 * Takes the ball either as a throw at the scissors or back into its box, and records where things
 * end up. The landing is judged once, at the throw, and saved.
 */
#include "stages/6f/_6f_scissors_wall_controller.h"

#include "core/config.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_6f_scissors_wall_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_6f_scissors_wall_controller, goBall, goItemBall, goScissors);
    VEMRA_METHODS(_6f_scissors_wall_controller, OnClickScissors, OnClickItemStore_Ball);
}

int _6f_scissors_wall_controller::ScissorsFallPos(const UserStatus& s) {
    // The magnet is tested first: with charge 1 in the dental socket the wall catches the scissors
    // even if Akutsu is there, while at charge 0 she is hit.
    if (s.battery_location == Config::BATTERY_LOCATION_DENTAL && s.battery_charge_level >= 1)
        return Config::SCISSORS_FALL_ON_WALL;
    if (s.IsGirlActive(Girl::AKUTSU)) return Config::SCISSORS_FALL_ON_GIRL;
    return Config::SCISSORS_FALL_ON_FLOOR;
}

void _6f_scissors_wall_controller::_Start() {
    const UserStatus& s = Status();
    // Any recorded landing means the scissors have already come down.
    if (s.scissors_fall_pos != Config::SCISSORS_FALL_ON_NONE) Hide(goScissors);
    if (s.ball_item_pos == Config::BALL_POS_HAKO) Show(goItemBall);
}

void _6f_scissors_wall_controller::OnClickScissors() {
    if (!UseSelected(Item::BALL)) return;
    UserStatus& s = Status();
    Show(goBall);
    s.ball_item_pos = Config::BALL_POS_FALL;
    s.scissors_fall_pos = ScissorsFallPos(s);
    if (s.scissors_fall_pos == Config::SCISSORS_FALL_ON_GIRL) GirlDead(Girl::AKUTSU, GIRL_DEAD_DELAY);
}

void _6f_scissors_wall_controller::OnClickItemStore_Ball() {
    if (!UseSelected(Item::BALL, Use::Store)) return;
    Show(goItemBall);
    PlaySound(SOUND_STORE_BALL);
    Status().ball_item_pos = Config::BALL_POS_HAKO;
}

}  // namespace vemra
