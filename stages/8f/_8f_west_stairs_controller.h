#pragma once
// 8F west stairs, below the roof's west charger: a stand on the landing where the
// scissors can be laid, stained with Akutsu's blood if they killed her.
#include "core/stage_object.h"

namespace vemra {

class _8f_west_stairs_controller : public StageObject {
    VEMRA_COMPONENT(_8f_west_stairs_controller)
public:
    Handle<GameObject> goItem_Scissors;  // the pickable scissors, collider off until laid
    Handle<GameObject> goScissorsBlood;

    static constexpr int SOUND_STORE = 45;

    void OnClickItemStore();

protected:
    void _Start() override;

private:
    void ShowScissors();
};

}  // namespace vemra
