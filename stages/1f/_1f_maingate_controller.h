#pragma once
// The main gate, where every new game starts: the card reader opens the gate, and
// the gate leads into the central hall, or to whatever stands there when the shaft
// has sunk.
#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class Animator;

class _1f_maingate_controller : public StageObject {
    VEMRA_COMPONENT(_1f_maingate_controller)
public:
    Handle<Animator> animSecurity;     // the card reader
    Handle<GameObject> goSecurity_Slit;
    Handle<GameObject> goDoor;         // with an animator and a collider

    static constexpr float DOOR_CHANGE_DELAY = 0.2f;

    void OnClickSecurity();
    // nStage as the shaft's normal height has it; converted when the gate opens.
    void OnClickDoor(int nStage);

protected:
    void _Start() override;

private:
    Routine GoThrough(int nStage);
};

}  // namespace vemra
