#pragma once
// Episode 3, the family on the shore: Agatsuma in the surf remembers a child
// playing ball with her father and mother; the family fades, the child is alone
// among drug cans, and what was left of them lies on the sand.
#include <functional>
#include <vector>

#include "core/stage_object.h"
#include "engine/animator.h"
#include "engine/math.h"
#include "engine/components.h"
#include "engine/routine.h"
#include "engine/tween.h"

namespace vemra {

class ep3_3_controller : public StageObject {
    VEMRA_COMPONENT(ep3_3_controller)
public:
    Handle<GameObject> goFade;
    std::vector<Handle<GameObject>> goSeaBlock;
    Handle<SpriteRenderer> srSeaShore;
    Handle<GameObject> goAgatsumaChild;
    Handle<GameObject> goAgatsumaDad;
    Handle<GameObject> goAgatsumaMum;
    Handle<GameObject> goBall;
    std::vector<Handle<GameObject>> goDrugCan;
    Handle<GameObject> goSmoke;
    Handle<GameObject> goBodies;
    Handle<GameObject> goChild2;
    Handle<GameObject> goBody_mum;
    Handle<GameObject> goBody_dad;
    Handle<GameObject> goCredit;
    Handle<Animator> animAgatsuma_upper;  // her upper body in the surf, which the waves move
    int next_stage_id = 0;

    static constexpr Vec2 CHILD_KICK = {250, 250};
    static constexpr Vec2 DAD_KICK = {-300, 50};
    static constexpr float KICK_DELAY = 0.1f;

protected:
    void Awake() override;
    void _Start() override;
    void OnDisable() override;

private:
    Routine Play();
    // The kicker's "kick", and the push on the ball a moment later.
    void Kick(const Handle<GameObject>& who, Vec2 force);
    // "walk" and a local move along x, then "stop" and what comes next.
    void WalkTo(const Handle<GameObject>& who, float x, float seconds, std::function<void()> then = {});
    std::vector<Handle<GameObject>> Family() const { return {goAgatsumaChild, goAgatsumaDad, goAgatsumaMum}; }
    std::vector<Handle<GameObject>> Bodies() const { return {goChild2, goBody_mum, goBody_dad}; }
};

}  // namespace vemra
