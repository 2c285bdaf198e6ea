#include "engine/audio.h"

namespace vemra {

void AudioSystem::Update(float) {}

}  // namespace vemra
