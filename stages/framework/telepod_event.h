#pragma once
// The relay the pods' gate animations call: what shows during the trip, the
// aura, the sounds and the change of stage at the end. A normal pod arrives only
// when the two pods' markers agree; otherwise the trip ends where it began.
#include <string>
#include <vector>

#include "engine/registry.h"

namespace vemra {

class Animator;

class TelepodEvent : public Component {
    VEMRA_COMPONENT(TelepodEvent)
public:
    std::vector<Handle<GameObject>> goToActive;
    Handle<Animator> animAura;
    int destination_stage_id = 0;
    int origin_stage_id = 0;

    void ActiveObject(int n);
    void AnimateAura(const std::string& key);
    void PlaySound(int nSound);
    void ChangeStage();
    void ChangeStageUncond();
};

}  // namespace vemra
