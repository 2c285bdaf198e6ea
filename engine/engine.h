#pragma once
// The engine: owns the active scene and the per-frame systems, and runs one frame
// in the fixed order:
//   input taps → start of new components → updates → routines → tweens and delayed
//   calls → animators (and their events) → physics steps → end-of-frame destroys
//   (and a pending scene switch) → render.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/scene.h"

namespace vemra {

class Input;
class TweenManager;
class AnimatorSystem;
class PhysicsWorld;
class AudioSystem;
class Camera;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process; exactly one exists while the game or a test runs.
    static Engine& Get();
    static bool Exists();

    Scene& scene() { return *scene_; }
    Input& input() { return *input_; }
    TweenManager& tweens() { return *tweens_; }
    AnimatorSystem& animators() { return *animators_; }
    PhysicsWorld& physics() { return *physics_; }
    AudioSystem& audio() { return *audio_; }

    // Runs one frame of dt seconds.
    void Frame(float dt);
    // Headless frames of exactly 1/60 s.
    static constexpr float kFixedFrame = 1.0f / 60.0f;
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) Frame(kFixedFrame);
    }
    void RunSeconds(double seconds);

    // Scene registry and switching (SceneManager forwards here).
    void RegisterScene(int index, std::string name, SceneManager::Builder builder);
    bool IsRegistered(int index) const { return registry_.count(index) != 0; }
    void RequestScene(int index);
    std::shared_ptr<AsyncOperation> RequestSceneAsync(int index);
    // Switches at once (start-up, tests).
    void LoadSceneNow(int index);

    // Goes up whenever an object changes parent, for caches that follow the tree.
    std::uint64_t hierarchyVersion() const { return hierarchy_version_; }
    void NoteHierarchyChange() { ++hierarchy_version_; }

private:
    void SwitchScene(int index);
    void AdvanceAsyncLoads();

    struct SceneEntry {
        std::string name;
        SceneManager::Builder builder;
    };
    std::map<int, SceneEntry> registry_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<AnimatorSystem> animators_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AudioSystem> audio_;
    int pending_scene_ = -1;
    std::uint64_t hierarchy_version_ = 0;
    std::shared_ptr<AsyncOperation> async_;
};

}  // namespace vemra
