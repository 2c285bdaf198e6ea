#pragma once
// 7F server west: the table whose blood tub feeds the server. A filled tub set on
// the table starts the server; the clean tub only stands there. With the shaft
// low and the 8F key hole joined, a cable runs on to the next room; with the shaft
// at the bottom its compartment walls this room's way east.
#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class ServerController;

class _7f_server_west_controller : public StageObject {
    VEMRA_COMPONENT(_7f_server_west_controller)
public:
    Handle<GameObject> goTubEmpty;
    Handle<GameObject> goTubBlood;
    Handle<ServerController> scServer;
    Handle<GameObject> goNextConnector;
    Handle<GameObject> goWallLow;
    Handle<GameObject> goWallBottom;
    Handle<GameObject> goArrowRight;

    static constexpr int SOUND_TUB_EMPTY = 50;
    static constexpr int SOUND_TUB_BLOOD = 51;
    static constexpr int SOUND_SERVER_UP = 84;
    static constexpr float SERVER_START_DELAY = 0.5f;
    static constexpr float SERVER_UP_SOUND_DELAY = 2.0f;

    void OnClickTable();

protected:
    void _Start() override;

private:
    Routine ServerStarts();
    // A tub whose blood was given to the server stays on the table for good.
    void FixTubBlood();
};

}  // namespace vemra
