#include "stages/framework/telepod_event.h"

#include "core/user_profile.h"
#include "engine/animator.h"
#include "sound/audio_manager.h"
#include "stages/framework/room.h"

namespace vemra {

VEMRA_REGISTER(TelepodEvent) {
    VEMRA_FIELDS(TelepodEvent, goToActive, animAura, destination_stage_id, origin_stage_id);
    // A trip shows nothing extra on some pods.
    t.optional({"goToActive"});
    VEMRA_METHODS(TelepodEvent, ActiveObject, AnimateAura, PlaySound, ChangeStage, ChangeStageUncond);
    // The origin is the pod's own room: a failed trip is no way out.
    t.exit("destination_stage_id", "telepods");
}

void TelepodEvent::ActiveObject(int n) {
    if (n < 0 || n >= static_cast<int>(goToActive.size())) return;
    if (GameObject* o = goToActive[static_cast<std::size_t>(n)].get()) o->SetActive(true);
}

void TelepodEvent::AnimateAura(const std::string& key) {
    if (animAura) animAura->SetTrigger(key);
}

void TelepodEvent::PlaySound(int nSound) { PlayEffect(nSound); }

void TelepodEvent::ChangeStage() {
    const UserStatus& s = UserProfile::Status();
    room::ChangeStage(s.telepod_marker_4f == s.telepod_marker_7f ? destination_stage_id : origin_stage_id, 0);
}

void TelepodEvent::ChangeStageUncond() { room::ChangeStage(destination_stage_id, 0); }

}  // namespace vemra
