#pragma once
// 8F central: the shaft's compartment on this floor. A golden key turned in the key
// hole joins the servers of 7F; the cable holder swings across, and a stream of
// data runs through the connectors only while the shaft hangs low enough to line
// them up.
#include <vector>

#include "core/stage_object.h"
#include "engine/routine.h"

namespace vemra {

class _8f_central_controller : public StageObject {
    VEMRA_COMPONENT(_8f_central_controller)
public:
    std::vector<Handle<GameObject>> goConnector;  // the two halves that meet with the shaft low
    Handle<GameObject> goStream;
    Handle<GameObject> goCableHolder;  // with an animator

    static constexpr int SOUND_KEY = 87;
    static constexpr float STREAM_DELAY = 0.75f;

    void OnClickKeyHole();

protected:
    void _Start() override;
    void _Destroy() override;

private:
    Routine StreamLater();
};

}  // namespace vemra
