#pragma once
// The roof's pod room: once the scissors and the chain cutter lie in their places
// on 8F, a rescued girl can be put into the pod from its ladder and launched. The
// launch plays here up to lift-off, goes on in the launch view and ends back here
// behind a fade, the pod gone and Agatsuma's key left where it stood.
#include <vector>

#include "core/stage_object.h"
#include "engine/routine.h"
#include "ui/input_lock.h"

namespace vemra {

class Animator;
class ParticleSystem;
class SpriteRenderer;

class _9r_central_inside_controller : public StageObject {
    VEMRA_COMPONENT(_9r_central_inside_controller)
public:
    Handle<GameObject> goFade;
    std::vector<Handle<GameObject>> goEngineActiveLED;
    std::vector<Handle<ParticleSystem>> psEngineIgnite;
    std::vector<Handle<GameObject>> goEngineFire;
    Handle<GameObject> goPod;
    Handle<GameObject> goHead;
    Handle<SpriteRenderer> srHeadLamp;
    Handle<GameObject> goNozzle;
    Handle<GameObject> goNozzleFire;
    Handle<Animator> goLadder;
    Handle<GameObject> goFuleLED;
    std::vector<Handle<GameObject>> goGirls;
    Handle<GameObject> goItemKey;
    // Where the launch goes on, and so where the pod room sees it come back from.
    int launch_view_stage_id = 0;

    static constexpr float GIRL_RIDEIN_WAIT = 1.0f;
    static constexpr float HEAD_CLOSED_Y = 20;
    static constexpr float NOZZLE_OUT_Y = -16;
    static constexpr float POD_GONE_Y = 360;
    static constexpr float RETURN_FADE_TIME = 1.0f;
    static constexpr int SOUND_IGNITE = 101;
    static constexpr int SOUND_BURN = 102;
    static constexpr int SOUND_LIFT_OFF = 103;

    // The figure that rides for a girl: her own, or her burned or K16 form.
    static int RiderFigure(int girl);

    void OnClickLadder();
    void RideInGirl(int nGirl);
    Routine GirlRideIntoPod(int nGirl);
    Routine LaunchPod();
    // Keeps the taps blocked from the room before, so no frame between the rooms
    // lets one through.
    void CarryInput(InputLock lock) { carried_ = std::move(lock); }

protected:
    void _Start() override;
    void _Destroy() override;

private:
    Routine FadeInAfterLaunch(InputLock lock);
    bool Ready() const;

    // Held from the ladder's tap (the picker) through the ride to lift-off.
    InputLock held_;
    InputLock carried_;
};

}  // namespace vemra
