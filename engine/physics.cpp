#include "engine/physics.h"

namespace vemra {

void PhysicsWorld::Update(float) {}

}  // namespace vemra
