#pragma once
// 8F acid shower: Utsunomiya chained in a stall behind a curtain. While the roof's
// acid pool drains, acid rains from the shower head and burns her a little more
// with every step; the chain cutter frees her, and in time that saves her skin.
#include <vector>

#include "core/stage_object.h"
#include "engine/sprite.h"

namespace vemra {

class _8f_acid_shower_controller : public StageObject {
    VEMRA_COMPONENT(_8f_acid_shower_controller)
public:
    Handle<GameObject> goCurtain;  // with an animator and a collider
    std::vector<Handle<GameObject>> goChain;  // [0] whole, [1] cut
    Handle<GameObject> goAcidShower;          // the spray falling on her
    Handle<GameObject> goAcidShower_nogirl;   // the spray on her empty place
    Handle<GameObject> goSmoke;
    std::vector<SpriteRef> spBody;  // burned: [0] chained, [1] released
    Handle<GameObject> goGirl;      // chained
    Handle<GameObject> goGirl_dead;
    Handle<GameObject> goGirl_release;  // with an animator
    Handle<GameObject> goBlood_melting;
    std::vector<Handle<GameObject>> goShelf;  // [0] in place, [1] moved with the shaft at the bottom
    Handle<GameObject> goArrow_Right;

    static constexpr int SOUND_CHAIN_CUT = 82;
    static constexpr float LOOP_FADE_TIME = 1.0f;

    void OnClickCurtain();
    void OnClickChain();
    void OnClickGirl();

protected:
    void _Start() override;
    void _Destroy() override;

private:
    // The released girl, burned: her animator stops and her sprite is the burned one.
    void ShowReleasedBurned();
    // A spray falling on her moves to her empty place.
    void SprayOnEmptyPlace();
};

}  // namespace vemra
