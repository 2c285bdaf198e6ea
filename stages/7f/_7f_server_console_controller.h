#pragma once
// 7F server console: the medicine machine. The data disk goes into its slot; then
// every run of the machine (the lit button) costs a step and fills the CPU graphs
// until the jar holds the finished medicine. With the servers of 7F and 8F joined
// through the lowered shaft each run counts twice and uses up the tub's blood.
#include <vector>

#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class Animator;
class console_indicator_controller;

class _7f_server_console_controller : public StageObject {
    VEMRA_COMPONENT(_7f_server_console_controller)
public:
    Handle<GameObject> goButton;        // the run button, with its animator
    Handle<GameObject> goButtonActive;  // its lit face, with its animator
    Handle<GameObject> goDataDisk;
    Handle<GameObject> colDiskSlot;     // the slot's collider
    Handle<GameObject> goDiskAlert;     // the sign asking for a disk
    std::vector<Handle<GameObject>> goJar;  // [0] in progress, [1] the finished medicine
    Handle<Animator> animHead;
    Handle<GameObject> goAura;          // the flash of a run
    Handle<console_indicator_controller> scIndicator;

    static constexpr int SOUND_DISK_IN = 75;
    static constexpr int SOUND_READY = 76;
    static constexpr int SOUND_RUN = 77;
    static constexpr int SOUND_REFUSED = 78;
    static constexpr float DISK_SETTLE_TIME = 1.0f;
    static constexpr float AURA_ALPHA = 170.0f / 255.0f;
    static constexpr float AURA_FADE_TIME = 1.0f;

    void OnClickButton();
    void OnClickDataSlot();

protected:
    void _Start() override;
    void OnDisable() override;

private:
    Routine DiskSettles();
    void FlashAura();
};

}  // namespace vemra
