#pragma once
// The game's window: SDL2 video with the 180 x 320 design space letterboxed into
// it, and the one input path (mouse buttons and fingers become pointer presses in
// design-space screen units; Escape and the phone's back key are the back key).
// Callers see no SDL types.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace vemra {

class Input;
struct RenderList;

struct WindowConfig {
    std::string title = "vemra";
    int width = 0, height = 0;  // 0: a size that suits the display
    bool vsync = true;
};

// Where the design space lies in the window's output pixels.
struct Letterbox {
    float x = 0, y = 0;  // top-left corner of the design space
    float scale = 1;     // output pixels per design unit
    int output_w = 0, output_h = 0;
};

// One text or label as the last drawn frame laid it out, in output pixels (y
// down): the box it was given and the lines it took, and its type size.
struct DrawnText {
    std::string text;
    const void* object = nullptr;  // the GameObject it came from
    float box_x = 0, box_y = 0, box_w = 0, box_h = 0;  // top-left and size
    float x = 0, y = 0, w = 0, h = 0;                  // the lines' ink box
    int px = 0;       // the size drawn
    int base_px = 0;  // its size at the normal text size
    bool label = false;  // words on a picture rather than a UI text
};

// Output pixels per design unit for an output size: whole numbers when that
// loses little, so one-unit lines stay even; otherwise the exact fit.
Letterbox FitLetterbox(int output_w, int output_h);

class SdlWindow {
public:
    // nullptr, with the reason in error, when video cannot start (no display).
    static std::unique_ptr<SdlWindow> Open(const WindowConfig& config, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles every pending event; taps and the back key go to input.
    void PollEvents(Input& input);
    // Sleeps until an event arrives or timeout_ms pass (while paused).
    void WaitForEvent(int timeout_ms);
    // True once after the window was shown, uncovered, resized or changed in any
    // way that may have lost what it showed.
    bool TakeRedrawNeeded();
    bool closeRequested() const;
    // Minimised, hidden, or the app in the background: the game does not run.
    bool paused() const;

    // Called when the window closes and when the app is about to enter the
    // background, so progress survives either.
    std::function<void()> onStoreProgress;

    // Clears and draws the list; Present shows it. A screenshot reads what was
    // drawn since the last Present.
    void Draw(const RenderList& list);
    void Present();
    bool SaveScreenshot(const std::string& png_path, std::string& error);
    // Every text of the last Draw, in drawing order (tests measure the layout).
    const std::vector<DrawnText>& drawnTexts() const;

    void SetFullscreen(bool on);
    bool fullscreen() const;
    void SetVSync(bool on);

    Letterbox letterbox() const;
    uint32_t windowId() const;
    // Window coordinates (the units of mouse events) of a design-space screen point.
    Vec2 DesignToWindow(Vec2 screen) const;
    // The design-space screen point of window coordinates; inside is false in the bars.
    Vec2 WindowToDesign(Vec2 window, bool* inside) const;
    std::string rendererName() const;

    struct Impl;

private:
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vemra
