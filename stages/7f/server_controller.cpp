/*
 * Drives one server's visuals and sound loops in two ways. ActivateServer() plays a timed sequence
 * in a routine; ActivateServerInit() reaches the same end state in one call, without the start
 * sound. OnDestroy() fades whichever loop is still playing.
 */
#include "stages/7f/server_controller.h"

#include "sound/audio_loop.h"
#include "sound/audio_manager.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(ServerController) {
    VEMRA_FIELDS(ServerController, goTube, goBloodStream, goServerLED, goBloodRipple);
}

namespace {

// Null when there is no audio manager; PlayLoop() and OnDestroy() both check for that.
AudioLoop* Bubble() {
    AudioManager* audio = Sound();
    return audio ? audio->GetAudioLoop_blood_bubble() : nullptr;
}

AudioLoop* Computer() {
    AudioManager* audio = Sound();
    return audio ? audio->GetAudioLoop_computer() : nullptr;
}

void PlayLoop(AudioLoop* loop) {
    if (loop) loop->PlayLoop(1);
}

}  // namespace

void ServerController::ActivateServer() { StartRoutine(*this, StartUp()); }

Routine ServerController::StartUp() {
    PlaySound(SOUND_START);
    Show(At(goTube, 0));
    Trigger(At(goTube, 0), "on");
    co_await Wait(SECOND_TUBE_DELAY);
    Show(At(goTube, 1));
    Trigger(At(goTube, 1), "on");
    // 1.2 - 0.2 = 1.0 s more, so the stream starts 1.2 s after the first tube.
    co_await Wait(STREAM_DELAY - SECOND_TUBE_DELAY);
    Show(goBloodStream);
    Show(goBloodRipple);
    PlayLoop(Bubble());
    // Counted from the stream, so the LED comes 2.4 s after the start.
    co_await Wait(LED_DELAY);
    Show(goServerLED);
    PlayLoop(Computer());
}

void ServerController::ActivateServerInit() {
    for (const auto& tube : goTube) {
        Show(tube);
        Trigger(tube, "init");
    }
    Show(goBloodStream);
    Show(goBloodRipple);
    Show(goServerLED);
    PlayLoop(Bubble());
    PlayLoop(Computer());
}

// The loops fade with the room; the room's flashes and delays go with every tween.
void ServerController::OnDestroy() {
    for (AudioLoop* loop : {Bubble(), Computer()})
        if (loop && loop->IsLoopPlaying()) loop->FadeOutLoop(LOOP_FADE);
    Tweens::KillAll();
}

}  // namespace vemra
