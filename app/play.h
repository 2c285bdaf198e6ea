#pragma once
// `vemra play`: the game in a window, with screenshots, a script played first,
// and frame statistics.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render_list.h"

namespace vemra {

class Engine;
class SdlWindow;
class Scene;

struct PlayOptions {
    std::optional<std::string> screenshot;  // PNG written after `after` game seconds
    double after = 0;
    std::optional<std::string> script;      // runner script played in the window first
    bool stats = false;                     // start-up and frame times, then exit
    int width = 0, height = 0;              // window size; 0: one that suits the display
    std::string probe;                      // a renderer test picture instead of the game
};

// Play's own arguments (the common ones are taken before); false with a message.
bool ParsePlayArgs(const std::vector<std::string>& args, PlayOptions& out, std::string& error);
int RunPlay(const PlayOptions& options);

// One windowed game: the engine, the window and the game wired between them.
class PlaySession {
public:
    explicit PlaySession(PlayOptions options);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Opens the window and starts the game; false with the reason when there is no display.
    bool Open(std::string& error);

    // Events and one game frame of dt seconds (nothing while paused).
    void Update(float dt);
    // Draws the frame, writes the screenshot when asked, and presents it.
    bool Render(const std::string* screenshot = nullptr);

    Engine& engine() { return *engine_; }
    SdlWindow& window() { return *window_; }
    bool closed() const;
    bool paused() const;

    struct Times {
        double logic_ms = 0, draw_ms = 0, present_ms = 0;
    };
    const Times& lastTimes() const { return times_; }
    // From the process start to the first frame on screen.
    double firstFrameMs() const { return first_frame_ms_; }

private:
    void WireGame();

    PlayOptions options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SdlWindow> window_;
    Times times_;
    int vsync_ = -1;
    double first_frame_ms_ = 0;
    RenderList shown_;  // what the window shows now
    std::chrono::steady_clock::time_point shown_at_;
    RenderOptions render_;  // the game's word lookup for "@key" sprite labels and its language
};

// Renderer test pictures ("shapes", "texts", or "empty"), built into the empty scene; false
// for an unknown name.
bool BuildProbeScene(const std::string& name, Scene& scene);

}  // namespace vemra
