#pragma once
// 5F central east: a box whose cover is held by three lock bars. Each bar steps
// through four heights, and every move of a bar costs a step; with the top bar
// up, the middle one level and the bottom one down, the cover opens on the hammer
// and the detergent beside it.
#include <array>
#include <vector>

#include "core/stage_object.h"

namespace vemra {

class _5f_central_east_controller : public StageObject {
    VEMRA_COMPONENT(_5f_central_east_controller)
public:
    Handle<GameObject> goCoverWithShaft;  // with an animator
    std::vector<Handle<GameObject>> goLockBars;  // three bars, top to bottom
    Handle<GameObject> goItem_hammer;
    Handle<GameObject> goItem_detergent;

    static constexpr float INIT_BAR_Y = 13.5f;
    static constexpr float MOVE_BAR_Y = 10.0f;
    static constexpr float BAR_MOVE_TIME = 0.5f;
    static constexpr int SOUND_BAR = 14;
    static constexpr int SOUND_LOCKED = 11;
    static constexpr int SOUND_OPEN = 15;

    void OnClickLockBar(int nBar);
    void OnClickCoverWithShaft();
    // Top bar raised, middle level, bottom lowered.
    bool CheckBarsUnlock() const;

    // The bar's height for a value, and the next value on the bar's cycle
    // (1, 2, -1, -2; a value off the cycle stays).
    static float BarY(int value);
    static int NextBarValue(int value);

protected:
    void _Start() override;
    // What lies in the box can be taken only while the cover is off.
    void EnableContents(bool on);
    void _Destroy() override;
};

}  // namespace vemra
