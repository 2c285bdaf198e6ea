#pragma once
// Where the pod came down: the collapsed shaft head at the 8F level, the rider's
// body and blood in the wreck (none for a K16 Kanamori), the crash hum, and a glow
// from the torn wiring that flickers at odd moments.
#include "core/stage_object.h"

namespace vemra {

class SpriteRenderer;

class _9r_centeral_collapse_controller : public StageObject {
    VEMRA_COMPONENT(_9r_centeral_collapse_controller)
public:
    Handle<GameObject> goBodyAndBlood;
    Handle<SpriteRenderer> srAura;
    float aura_time_next = 0;
    float aura_time_pass = 0;

    static constexpr float LOOP_FADE_TIME = 0.5f;
    static constexpr float FLICKER_MIN = 0.1f;
    static constexpr float FLICKER_MAX = 1.5f;
    static constexpr float FLICKER_FADE = 1;

protected:
    void _Start() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace vemra
