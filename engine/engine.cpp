/*
 * Keeps the one current engine, steps its systems each frame and swaps scenes. Scene requests are
 * only recorded when made and carried out at the end of Frame, after the destroys, so no object
 * loses its scene in the middle of an update. The SceneManager functions forward to the current
 * engine and therefore throw when none exists. A scene must be registered before it can be loaded.
 */
#include "engine/engine.h"

#include <stdexcept>

#include "engine/animator.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "engine/tween.h"

namespace vemra {

namespace {
Engine* g_current = nullptr;
constexpr int kAsyncLoadFrames = 3;
}  // namespace

Engine::Engine() {
    if (g_current) throw std::logic_error("only one Engine may exist at a time");
    // Set before the systems are built, so Get() already works in their constructors.
    g_current = this;
    Time::Reset();
    Application::ResetQuit();
    input_ = std::make_unique<Input>();
    tweens_ = std::make_unique<TweenManager>();
    animators_ = std::make_unique<AnimatorSystem>();
    physics_ = std::make_unique<PhysicsWorld>();
    audio_ = std::make_unique<AudioSystem>();
    scene_ = std::make_unique<Scene>(-1, "empty");
}

Engine::~Engine() {
    // The scene goes while every system still exists, so teardown code in its objects can reach
    // them through Get().
    scene_->Unload();
    scene_.reset();
    tweens_.reset();
    animators_.reset();
    physics_.reset();
    audio_.reset();
    input_.reset();
    g_current = nullptr;
}

Engine& Engine::Get() {
    if (!g_current) throw std::logic_error("no Engine exists");
    return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

void Engine::Frame(float dt) {
    Time::Advance(dt);
    input_->Dispatch();
    scene_->RunStarts();
    scene_->RunUpdates();
    scene_->routines().Run();
    tweens_->Update(dt);
    animators_->Update(dt);
    physics_->Update(dt);
    audio_->Update(dt);
    scene_->ProcessDestroys();
    // Runs before the pending switch: if both fall due in one frame, the requested scene replaces
    // the async one.
    AdvanceAsyncLoads();
    if (pending_scene_ >= 0) {
        int index = pending_scene_;
        // Cleared before switching, so a request made by the new scene's builder is kept for the
        // next frame.
        pending_scene_ = -1;
        SwitchScene(index);
    }
}

void Engine::RunSeconds(double seconds) {
    // Frames are whole; a part frame counts as one.
    int n = static_cast<int>(seconds * 60.0 + 0.5 - 1e-9);
    // 0.005 s is 0.3 of a frame and rounds to 0, so it is raised to 1; zero or negative time runs
    // nothing.
    if (n < 1 && seconds > 0) n = 1;
    RunFrames(n);
}

void Engine::RegisterScene(int index, std::string name, SceneManager::Builder builder) {
    registry_[index] = {std::move(name), std::move(builder)};
}

void Engine::RequestScene(int index) {
    if (!IsRegistered(index)) {
        Debug::Log("scene " + std::to_string(index) + " is not registered");
        return;
    }
    // The last valid request in a frame wins; -1 means none, so scene indexes start at 0.
    pending_scene_ = index;
}

std::shared_ptr<AsyncOperation> Engine::RequestSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_index_ = index;
    if (!IsRegistered(index)) {
        Debug::Log("scene " + std::to_string(index) + " is not registered");
        // Already done, so a caller waiting on the operation does not wait forever.
        op->done_ = true;
        return op;
    }
    async_ = op;
    return op;
}

void Engine::AdvanceAsyncLoads() {
    if (!async_) return;
    auto& op = *async_;
    if (op.progress_ < 0.9f) {
        // Counting from 0, progress goes 0.3, 0.6, 0.9, then holds there until a later call finds
        // activation allowed.
        op.progress_ = std::min(0.9f, op.progress_ + 0.9f / kAsyncLoadFrames);
        return;
    }
    if (!op.allowSceneActivation) return;
    // Taken out first, so an async load requested by the new scene's builder lands in an empty
    // async_ and is kept.
    auto done = std::move(async_);
    async_.reset();
    SwitchScene(done->scene_index_);
    done->progress_ = 1;
    done->done_ = true;
}

void Engine::LoadSceneNow(int index) {
    if (!IsRegistered(index)) throw std::logic_error("scene " + std::to_string(index) + " is not registered");
    SwitchScene(index);
}

void Engine::SwitchScene(int index) {
    auto& entry = registry_.at(index);
    // The old scene goes first, so singletons clear before the new ones wake; it is
    // still the active scene while its objects go.
    scene_->Unload();
    scene_.reset();
    // Must come before the builder runs, or the new scene's own tweens would be killed too.
    tweens_->KillAll();
    scene_ = std::make_unique<Scene>(index, entry.name);
    // scene_ is already the new scene here, so activeScene() works inside the builder.
    entry.builder(*scene_);
}

// ---- SceneManager ----

void SceneManager::Register(int index, std::string name, Builder builder) {
    Engine::Get().RegisterScene(index, std::move(name), std::move(builder));
}
bool SceneManager::IsRegistered(int index) { return Engine::Get().IsRegistered(index); }
void SceneManager::LoadScene(int index) { Engine::Get().RequestScene(index); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    return Engine::Get().RequestSceneAsync(index);
}
Scene& SceneManager::activeScene() { return Engine::Get().scene(); }
int SceneManager::activeSceneIndex() { return Engine::Get().scene().index(); }

}  // namespace vemra
