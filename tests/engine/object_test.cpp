/*
 * Drives game objects and components through an Engine and checks callback order, activation
 * through parents, delayed destruction, handles, lookups and transforms. Probe reports its
 * callbacks as "label:event" to the list behind g_events, which the fixture points at its own
 * vector for the length of one test. The lifecycle tests act, run frames and then compare the
 * whole list, so a missing, extra or misplaced callback fails them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace vemra {
namespace {

// AddComponent<Probe>() is given no arguments, so probes find the running test's list through this
// pointer. While it is null, Log drops the event.
std::vector<std::string>* g_events = nullptr;

class Probe : public Component {
public:
    std::string label = "p";
    int updates = 0;

protected:
    void Awake() override { Log("awake"); }
    void OnEnable() override { Log("enable"); }
    void Start() override { Log("start"); }
    void Update() override {
        // Only the first update is logged, so the expected lists do not depend on how many frames
        // a test runs.
        if (updates++ == 0) Log("update");
    }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override { Log("destroy"); }

private:
    void Log(const char* what) {
        if (g_events) g_events->push_back(label + ":" + what);
    }
};

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    // Members are destroyed in reverse order, so events goes before engine. With the pointer
    // cleared first, a probe called while the engine shuts down cannot write to a dead vector.
    void TearDown() override { g_events = nullptr; }
    Engine engine;
    std::vector<std::string> events;
};

TEST_F(ObjectTest, LifecycleRunsInOrder) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Probe>();
    // Awake and OnEnable have run by the time AddComponent returns, before any frame, while Start
    // waits for the first frame.
    EXPECT_EQ(events, (std::vector<std::string>{"p:awake", "p:enable"}));
    engine.RunFrames(2);
    Destroy(o);
    EXPECT_FALSE(o->isDestroyed());  // not before the end of the frame
    engine.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:update",
                                                "p:disable", "p:destroy"}));
}

TEST_F(ObjectTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    // The child itself is switched on, but its parent is off, so the probe gets no callback at
    // all, not even Awake.
    auto* p = child->AddComponent<Probe>();
    engine.RunFrames(1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    engine.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:update"}));
    events.clear();
    // Switching the component takes effect at once, without a frame, and repeats neither Awake nor
    // Start.
    p->SetEnabled(false);
    p->SetEnabled(true);
    EXPECT_EQ(events, (std::vector<std::string>{"p:disable", "p:enable"}));
}

TEST_F(ObjectTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            // The flag limits the spawner to one probe; otherwise each frame would add another and
            // the second list would not match.
            if (!spawned) {
                spawned = true;
                gameObject().AddComponent<Probe>();
            }
        }
    };
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Spawner>();
    engine.RunFrames(1);
    // The probe wakes in the middle of the update pass, yet its Start and Update are held back
    // until the next frame.
    EXPECT_EQ(events, (std::vector<std::string>{"p:awake", "p:enable"}));
    engine.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:update"}));
}

TEST_F(ObjectTest, DestroyedTreeDisablesAllBeforeDestroyingAny) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    // The label is set after AddComponent has returned, so the awake and enable events still carry
    // "p". The clear below drops them along with the first frame's events.
    a->AddComponent<Probe>()->label = "a";
    b->AddComponent<Probe>()->label = "b";
    engine.RunFrames(1);
    events.clear();
    Destroy(a);
    engine.RunFrames(1);
    // Two passes over the tree, parent before child in each: a component can still reach the
    // others in the tree while it is being disabled.
    EXPECT_EQ(events, (std::vector<std::string>{"a:disable", "b:disable", "a:destroy", "b:destroy"}));
}

TEST_F(ObjectTest, HandlesReadEmptyAfterDestroyAtEndOfFrame) {
    GameObject* o = GameObject::Create("o");
    auto* p = o->AddComponent<Probe>();
    Handle<GameObject> ho(o);
    Handle<Probe> hp(p);
    Destroy(o, 0.5f);
    // One frame short of the delay: 29 frames at 60 per second are about 0.483 s.
    engine.RunFrames(29);
    EXPECT_TRUE(ho);
    EXPECT_TRUE(hp);
    engine.RunFrames(1);  // 30 frames = 0.5 s
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hp);
    EXPECT_EQ(ho.get(), nullptr);
}

TEST_F(ObjectTest, DestroyedComponentLeavesObject) {
    GameObject* o = GameObject::Create("o");
    auto* p = o->AddComponent<Probe>();
    Handle<Probe> hp(p);
    Destroy(p);
    // Destroy only schedules the removal, so the object still finds the component until the frame
    // has run.
    EXPECT_EQ(o->GetComponent<Probe>(), p);
    engine.RunFrames(1);
    EXPECT_FALSE(hp);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_FALSE(o->isDestroyed());
}

TEST_F(ObjectTest, FindByTagSeesOnlyActiveObjects) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetTag("stage");
    hidden->SetActive(false);
    GameObject* holder = GameObject::Create("holder");
    holder->SetActive(false);
    GameObject* nested = GameObject::Create("nested", holder);
    nested->SetTag("stage");
    // One tagged object is off itself and the other sits under a parent that is off; both must be
    // passed over.
    EXPECT_EQ(SceneManager::activeScene().FindWithTag("stage"), nullptr);
    GameObject* shown = GameObject::Create("shown");
    shown->SetTag("stage");
    EXPECT_EQ(SceneManager::activeScene().FindWithTag("stage"), shown);
    holder->SetActive(true);
    // Switching holder on makes nested count beside shown. The object hidden is still off, which
    // leaves two.
    EXPECT_EQ(SceneManager::activeScene().FindGameObjectsWithTag("stage").size(), 2u);
}

TEST_F(ObjectTest, FindByPathAndTransforms) {
    GameObject* root = GameObject::Create("root");
    GameObject* door = GameObject::Create("door", root);
    GameObject* knob = GameObject::Create("knob", door);
    EXPECT_EQ(SceneManager::activeScene().Find("root/door/knob"), knob);
    EXPECT_EQ(root->Find("door/knob"), knob);
    EXPECT_EQ(root->Find("door/none"), nullptr);
    EXPECT_EQ(knob->path(), "root/door/knob");

    root->SetLocalPosition({10, 0});
    root->SetLocalRotation(90);
    root->SetLocalScale({2, 2});
    door->SetLocalPosition({5, 0});
    // Scale comes first, then rotation, then offset: (5, 0) doubles to (10, 0), turns by 90
    // degrees to (0, 10), and root's (10, 0) makes it (10, 10).
    Vec2 p = door->position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 10, 1e-4);
    EXPECT_FLOAT_EQ(door->rotation(), 90);
    // SetPosition takes a world position and has to undo the parent's transform: the door's local
    // position becomes (0, 5), which root doubles, turns to (-10, 0) and shifts to the origin.
    door->SetPosition({0, 0});
    EXPECT_NEAR(door->position().x, 0, 1e-4);
    EXPECT_NEAR(door->position().y, 0, 1e-4);
    knob->SetParent(nullptr);  // world position stays
    EXPECT_NEAR(knob->position().x, 0, 1e-4);
}

}  // namespace
}  // namespace vemra
