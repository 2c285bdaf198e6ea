#pragma once
// Pointer and key input. Fingers and the mouse both arrive as pointer presses and
// releases in screen pixels; a tap is a press and a release on the same target.
// Hit testing goes topmost first: canvases by sorting order (later siblings above
// earlier ones), then world colliders by their sprite's sorting order. Whatever is
// hit swallows the tap, handler or not, so overlays and interceptors block what
// lies below them.
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace vemra {

class GameObject;

class Input {
public:
    // Queued by the backend or the runner; handled at the start of the next frame.
    void PointerDown(Vec2 screen);
    void PointerUp(Vec2 screen);
    void PointerMove(Vec2 screen);
    void BackKey();

    // The frame's input phase.
    void Dispatch();

    // True during the frame in which the back key went down.
    bool backKeyDown() const { return back_down_; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return pointer_; }  // screen pixels
    Vec2 pointerWorldPosition() const;
    bool pointerDownThisFrame() const { return down_this_frame_; }
    bool pointerUpThisFrame() const { return up_this_frame_; }

    // The topmost object under a screen point that takes taps, or nullptr.
    GameObject* HitTest(Vec2 screen) const;
    // The screen point at the centre of an object's tap area (the runner's `tap`).
    static bool ScreenPointOf(const GameObject& o, Vec2& out);
    // Delivers a tap to an object as if it had been pressed and released on it.
    static void Click(GameObject& target);

    // Static access for game code: the engine's input.
    static Input& Get();
    static bool GetKeyDownBack() { return Get().backKeyDown(); }
    static Vec2 mousePosition() { return Get().pointerPosition(); }

private:
    enum class Kind { Down, Up, Move, Back };
    struct Event {
        Kind kind;
        Vec2 pos;
    };
    std::vector<Event> queue_;
    Handle<GameObject> pressed_;
    Vec2 pointer_;
    bool held_ = false;
    bool back_down_ = false;
    bool down_this_frame_ = false;
    bool up_this_frame_ = false;
};

}  // namespace vemra
