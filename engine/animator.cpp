#include "engine/animator.h"

namespace vemra {

void AnimatorSystem::Update(float) {}

}  // namespace vemra
