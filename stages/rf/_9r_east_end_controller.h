#pragma once
// The roof's east end with the solar panel. Zombie Tanaka crawls out here from
// the 8F east stairs; the medicine cures her, and once she has come round she
// can be rescued. The new blackout cover can be laid over the panel.
#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class _9r_east_end_controller : public StageObject {
    VEMRA_COMPONENT(_9r_east_end_controller)
public:
    Handle<GameObject> goTanaka_roam;  // with a collider
    Handle<GameObject> goTanaka_fine;  // with an animator
    Handle<GameObject> goPurifying;
    Handle<GameObject> goBlackoutSheet;  // with an animator
    Handle<GameObject> goSolarPanel;

    static constexpr int SOUND_PURIFY = 90;
    static constexpr int SOUND_COME_ROUND = 91;
    static constexpr float CURE_TIME = 2.0f;
    static constexpr float COME_ROUND_TIME = 2.0f;

    void OnClickGirl_Tanaka();
    void OnClickGirl_Recover();

protected:
    void _Start() override;
    void OnDisable() override;

private:
    Routine Cure();
};

}  // namespace vemra
