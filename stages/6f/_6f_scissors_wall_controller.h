#pragma once
// 6F scissors wall: above the 5F dental room a pair of scissors hangs over a gap
// in the floor. The ball thrown at them knocks them down into the room below,
// onto Akutsu unless a charged magnet there catches them. The ball's box keeps
// the ball between throws.
#include "core/stage_object.h"
#include "core/user_status.h"

namespace vemra {

class _6f_scissors_wall_controller : public StageObject {
    VEMRA_COMPONENT(_6f_scissors_wall_controller)
public:
    Handle<GameObject> goBall;      // the thrown ball, inactive until thrown
    Handle<GameObject> goItemBall;  // the ball in its box
    Handle<GameObject> goScissors;

    static constexpr int SOUND_STORE_BALL = 150;
    static constexpr float GIRL_DEAD_DELAY = 2.0f;

    void OnClickScissors();
    void OnClickItemStore_Ball();

    // Where the scissors land for the record as it stands.
    static int ScissorsFallPos(const UserStatus& s);

protected:
    void _Start() override;
};

}  // namespace vemra
