#pragma once
// The launch seen from afar: the pod climbs out of the picture while the screen
// goes black, and the pod room follows with the pod gone.
#include "core/stage_object.h"
#include "engine/routine.h"
#include "ui/input_lock.h"

namespace vemra {

class _9r_central_launch_controller : public StageObject {
    VEMRA_COMPONENT(_9r_central_launch_controller)
public:
    Handle<GameObject> goPod;
    Handle<GameObject> goFade;
    // Where the pod room waits for the end of the flight.
    int pod_room_stage_id = 0;

    static constexpr float POD_GONE_Y = 360;
    static constexpr float FLIGHT_TIME = 2;
    static constexpr float FADE_DELAY = 1;
    static constexpr float FADE_TIME = 1;

    // The pod room's hold on the taps, kept until the flight hands it back.
    void CarryInput(InputLock lock) { carried_ = std::move(lock); }

protected:
    void _Start() override;
    void _Destroy() override;

private:
    Routine Fly(InputLock lock);
    InputLock carried_;
};

}  // namespace vemra
