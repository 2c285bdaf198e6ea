/*
 * Pushes the ball's body once with a force of 350 by 700, then destroys the object when its y
 * drops below -128.
 */
#include "stages/6f/ball_throw_controller.h"

#include "engine/object.h"
#include "engine/physics.h"

namespace vemra {

VEMRA_REGISTER(BallThrowController) {}

void BallThrowController::Start() {
    if (auto* body = gameObject().GetComponent<Rigidbody2D>()) body->AddForce({THROW_FORCE_X, THROW_FORCE_Y});
}

void BallThrowController::Update() {
    if (gameObject().position().y < OUT_OF_ROOM_Y) Destroy(&gameObject(), 0);
}

}  // namespace vemra
