#include "engine/tween.h"

namespace vemra {

void TweenManager::Update(float) {}

}  // namespace vemra
