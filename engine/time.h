#pragma once
// The one game clock, advanced once at the start of every frame.

namespace vemra {

class Time {
public:
    static float deltaTime() { return delta_; }
    static double time() { return time_; }
    static long frameCount() { return frames_; }

    // Called by the frame loop only.
    static void Advance(float dt) {
        delta_ = dt;
        time_ += dt;
        ++frames_;
    }
    static void Reset() { delta_ = 0; time_ = 0; frames_ = 0; }

private:
    static inline float delta_ = 0;
    static inline double time_ = 0;
    static inline long frames_ = 0;
};

}  // namespace vemra
