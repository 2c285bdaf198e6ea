#pragma once
// A scene holds the object tree and runs its components' lifecycle; the scene
// manager switches between the registered scenes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace vemra {

class Scene {
public:
    Scene(int index, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int index() const { return index_; }
    const std::string& name() const { return name_; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    // First active object with the tag, in tree order.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // Object by path from a root: "root/child/grandchild" (inactive ones too).
    GameObject* Find(std::string_view path) const;
    void Visit(const std::function<void(GameObject&)>& fn) const;
    // Tears the tree down now (OnDisable, OnDestroy) instead of at the end of the frame.
    void DestroyImmediate(GameObject* object);

    RoutineScheduler& routines() { return routines_; }
    // True while the scene is being torn down (a switch or the end): components
    // that go with it must not look for other scenes' objects then.
    bool tearingDown() const { return tearing_down_; }
    // Tears every object down (OnDisable, then OnDestroy) while the scene is still
    // the active one, so their hooks can still look around it.
    void Unload();

    // Frame phases, called by the engine in its fixed order.
    void RunStarts();
    void RunUpdates();
    void ProcessDestroys();

private:
    friend class GameObject;
    friend class Component;
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*, float);
    void QueueStart(Component* c);
    void TrackUpdates(Component* c);
    void Teardown(GameObject& object);
    void Teardown(const std::vector<std::shared_ptr<GameObject>>& objects);
    void Detach(GameObject& object);
    std::vector<std::shared_ptr<GameObject>>& SiblingsOf(GameObject& object);

    int index_;
    std::string name_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<std::weak_ptr<Component>> start_queue_;
    std::vector<std::weak_ptr<Component>> updatable_;
    std::vector<std::weak_ptr<GameObject>> pending_objects_;
    std::vector<std::weak_ptr<Component>> pending_components_;
    RoutineScheduler routines_;
    bool tearing_down_ = false;
};

// Progress of an asynchronous scene load.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class Engine;
    float progress_ = 0;
    bool done_ = false;
    int scene_index_ = -1;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    // Scene index → name and the function that fills a fresh scene.
    static void Register(int index, std::string name, Builder builder);
    static bool IsRegistered(int index);
    // The switch happens at the end of the current frame.
    static void LoadScene(int index);
    // Loads over a few frames; progress stops at 0.9 until activation is allowed.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    static Scene& activeScene();
    static int activeSceneIndex();
};

}  // namespace vemra
