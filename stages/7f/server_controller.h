#pragma once
// The server machinery of the two 7F server rooms: two tubes that fill, the blood
// stream with its ripple, and the LED that lights once the server computes. Its
// bubbling and humming loops belong to the room it stands in.
#include <vector>

#include "engine/registry.h"
#include "engine/routine.h"

namespace vemra {

class ServerController : public Component {
    VEMRA_COMPONENT(ServerController)
public:
    std::vector<Handle<GameObject>> goTube;  // two, with their animators
    Handle<GameObject> goBloodStream;
    Handle<GameObject> goServerLED;
    Handle<GameObject> goBloodRipple;

    static constexpr int SOUND_START = 61;
    static constexpr float SECOND_TUBE_DELAY = 0.2f;
    static constexpr float STREAM_DELAY = 1.2f;
    static constexpr float LED_DELAY = 1.2f;  // after the stream
    static constexpr float LOOP_FADE = 0.5f;

    // The server starting up: the tubes fill, the blood runs, the LED lights.
    void ActivateServer();
    // Already running: everything at once.
    void ActivateServerInit();

protected:
    void OnDestroy() override;

private:
    Routine StartUp();
};

}  // namespace vemra
