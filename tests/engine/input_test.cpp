/*
 * Sends taps, pointer events and the back key into an Engine and checks which handler runs, or
 * that none does. World objects are built from JSON templates whose "tap" strings name methods
 * registered for TapCounter, and UI objects are built by hand on canvases. A tap goes to the
 * topmost target, so the tests stack colliders, images and buttons and watch the counters. The
 * remaining tests cover camera mapping and the messages given for faulty templates.
 */
#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/paths.h"
#include "engine/registry.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "tests/support/tap.h"

namespace vemra {

// A room-like controller that counts taps by name.
class TapCounter : public Component {
    VEMRA_COMPONENT(TapCounter)
public:
    int door = 0;
    // Holds the last id passed in, so -1 means the handler has not run.
    int girl = -1;
    void OnClickDoor() { ++door; }
    void OnClickGirl(int id) { girl = id; }
};

// Ties the strings used in templates to the methods. A "tap" naming a method that is not
// registered is reported as a template error, as the OnClickWindow case below shows.
VEMRA_REGISTER(TapCounter) {
    t.method("OnClickDoor", &TapCounter::OnClickDoor);
    t.method("OnClickGirl", &TapCounter::OnClickGirl);
}

namespace {

class InputTest : public ::testing::Test {
protected:
    // Takes canvas coordinates and turns them into screen coordinates. The tests read their
    // counters straight after it, so the handler must have run by the time it returns.
    void Tap(Vec2 design) { test::TapAtScreen(engine, Canvas::CanvasToScreen(design)); }
    Engine engine;
};

// The handlers sit on the root's TapCounter while the colliders sit on the children, so a tap
// string is resolved above the object that carries it. "OnClickGirl(3)" also supplies the integer
// argument.
const char* kRoom = R"J({
  "name": "room", "tag": "stage", "components": {"TapCounter": {}},
  "children": [
    {"name": "door", "pos": [0, 20], "sprite": null, "order": 1, "collider": [40, 80], "tap": "OnClickDoor"},
    {"name": "girl", "pos": [50, 0], "order": 1, "collider": {"circle": 10}, "tap": "OnClickGirl(3)"}
  ]})J";

TEST_F(InputTest, TapsReachBoundMethodsAndBlockersSwallowThem) {
    GameObject* room = Instantiate(*Templates::FromJson(Json::parse(kRoom), "room.json"));
    auto* counter = room->GetComponent<TapCounter>();
    Tap({0, 20});
    // This point is 5 units from the centre of the girl's circle, inside its radius of 10, and
    // well clear of the door.
    Tap({50, 5});
    EXPECT_EQ(counter->door, 1);
    EXPECT_EQ(counter->girl, 3);

    // A higher-ordered collider without a handler, like the fade overlay, swallows the tap.
    GameObject* overlay = GameObject::Create("overlay", room);
    overlay->AddComponent<SpriteRenderer>()->sortingOrder = 99;
    overlay->AddComponent<BoxCollider2D>()->size = {180, 320};
    Tap({0, 20});
    EXPECT_EQ(counter->door, 1);
    // The same overlay on an object that has a picture of its own still covers.
    Destroy(overlay);
    // The destroyed overlay needs a frame to go away; otherwise it could still be what swallows
    // the next tap.
    engine.RunFrames(1);
    room->AddComponent<SpriteRenderer>()->sortingOrder = -5;
    // One object now has renderers at -5 and 99, and the door is at 1. The tap is blocked only if
    // the higher order counts, not that of the first renderer.
    room->AddComponent<SpriteRenderer>()->sortingOrder = 99;
    room->AddComponent<BoxCollider2D>()->size = {180, 320};
    Tap({0, 20});
    EXPECT_EQ(counter->door, 1);
    // Removes only the room's own collider. The door's is on a child and must survive, as the next
    // tap shows.
    for (auto* c : room->GetComponents<Collider2D>()) Destroy(c);
    overlay = GameObject::Create("overlay2");

    // A UI interceptor covers the world even at a low order.
    Destroy(overlay);
    engine.RunFrames(1);
    Tap({0, 20});
    // Confirms that the door is reachable again, so the block that follows can be put down to the
    // UI image alone.
    EXPECT_EQ(counter->door, 2);
    GameObject* canvas = GameObject::Create("ui");
    canvas->AddComponent<Canvas>();
    GameObject* blocker = GameObject::Create("intercept", canvas);
    blocker->AddComponent<RectTransform>()->size = {180, 320};
    blocker->AddComponent<Image>();
    Tap({0, 20});
    EXPECT_EQ(counter->door, 2);
    blocker->SetActive(false);
    Tap({0, 20});
    EXPECT_EQ(counter->door, 3);
}

TEST_F(InputTest, PressAndReleaseMustHitTheSameTarget) {
    GameObject* room = Instantiate(*Templates::FromJson(Json::parse(kRoom), "room.json"));
    auto* counter = room->GetComponent<TapCounter>();
    // Presses over the door and releases over the girl, so neither handler may run.
    engine.input().PointerDown(Canvas::CanvasToScreen({0, 20}));
    engine.input().PointerUp(Canvas::CanvasToScreen({50, 0}));
    engine.RunFrames(1);
    EXPECT_EQ(counter->door, 0);
    EXPECT_EQ(counter->girl, -1);
}

TEST_F(InputTest, UiButtonsTopmostCanvasFirstAndLabelsBubble) {
    GameObject* low = GameObject::Create("low");
    low->AddComponent<Canvas>()->sortingOrder = 0;
    GameObject* high = GameObject::Create("high");
    high->AddComponent<Canvas>()->sortingOrder = 5;
    int low_clicks = 0, high_clicks = 0;
    auto make_button = [](GameObject* canvas, int& clicks) {
        GameObject* b = GameObject::Create("button", canvas);
        b->AddComponent<RectTransform>()->size = {60, 20};
        b->AddComponent<Image>();
        // The listener keeps a reference to the caller's counter, so that counter must outlive
        // every click on the button.
        b->AddComponent<Button>()->AddListener([&clicks] { ++clicks; });
        GameObject* label = GameObject::Create("label", b);
        label->AddComponent<RectTransform>()->size = {60, 20};
        // The label covers the whole button, so the hit lands on the label first and the click has
        // to travel up to the parent.
        label->AddComponent<Image>();  // a raycast target inside the button
        return b;
    };
    make_button(low, low_clicks);
    GameObject* top = make_button(high, high_clicks);
    // Both buttons lie under this point; the canvas with order 5 wins over the one with order 0.
    Tap({0, 0});
    EXPECT_EQ(high_clicks, 1);
    EXPECT_EQ(low_clicks, 0);
    top->GetComponent<Button>()->interactable = false;
    Tap({0, 0});  // a disabled button still covers what lies below
    EXPECT_EQ(high_clicks, 1);
    EXPECT_EQ(low_clicks, 0);
}

TEST_F(InputTest, BackKeyIsSeenForOneFrame) {
    engine.input().BackKey();
    engine.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDownBack());
    engine.RunFrames(1);
    EXPECT_FALSE(Input::GetKeyDownBack());
}

TEST_F(InputTest, CameraMapsScreenToWorld) {
    GameObject* cam_obj = GameObject::Create("Main Camera");
    auto* cam = cam_obj->AddComponent<Camera>();
    Screen::SetSize(1080, 1920);
    cam->orthographicSize = 200;
    Vec2 w = cam->ScreenToWorldPoint({1080, 1920});
    // orthographicSize is half the visible height, so the top right corner is at y = 200 and x =
    // 200 * 1080 / 1920 = 112.5.
    EXPECT_NEAR(w.x, 112.5f, 1e-3);
    EXPECT_NEAR(w.y, 200.0f, 1e-3);
    Vec2 s = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(s.x, 1080, 1e-2);
    // The screen size is static, so it is set back to 180 by 320 for the tests that run after this
    // one.
    Screen::SetSize(180, 320);
}

struct TemplateCase {
    const char* json;
    const char* expected;  // a part of the error message
};

TEST_F(InputTest, TemplateErrorsNameFileObjectAndField) {
    const TemplateCase cases[] = {
        {R"J({"name": "r", "components": {"NoSuchType": {}}})J", "bad.json: (root): field 'components': unknown component type 'NoSuchType'"},
        {R"J({"name": "r", "components": {"TapCounter": {"nope": 1}}})J", "bad.json: (root): field 'nope': no field 'nope' on TapCounter"},
        {R"J({"name": "r", "children": [{"name": "d", "tap": "OnClickWindow"}]})J", "bad.json: d: field 'tap': no method 'OnClickWindow'"},
        {R"J({"name": "r", "components": {"TapCounter": {}}, "children": [{"name": "d", "tap": "OnClickGirl"}]})J", "bad.json: d: field 'tap': OnClickGirl needs an integer argument"},
        {R"J({"name": "r", "children": [{"name": "d", "sprite": "no_such_sprite"}]})J", "bad.json: d: field 'sprite': unknown sprite 'no_such_sprite'"},
        {R"J({"name": "r", "children": [{"name": "d", "pos": [1]}]})J", "bad.json: d: field 'pos': expected [x, y]"},
        {R"J({"name": "r", "colour": [1, 2, 3]})J", "bad.json: (root): field 'colour': unknown key"},
        {R"J({"name": "r", "components": {"Toggle": {"group": "missing"}}})J", "bad.json: (root): field 'group': no object at path 'missing'"},
    };
    for (const auto& c : cases) {
        // Parsing the template accepts these mistakes. They come out as a list from Check and as
        // an exception from Instantiate, so each case is tried both ways.
        auto t = Templates::FromJson(Json::parse(c.json), "bad.json");
        auto errors = Templates::Check(*t);
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_NE(errors.front().find(c.expected), std::string::npos) << errors.front();
        EXPECT_THROW(Instantiate(*t), TemplateError);
    }
    // Nothing half-built stays behind.
    EXPECT_TRUE(SceneManager::activeScene().roots().empty());
}

TEST_F(InputTest, MalformedTemplateFileNamesItsLine) {
    // The data root is shared by the whole process. It points at the fixtures only for this load
    // and is then set back to the real data.
    SetDataRoot(VEMRA_TEST_FIXTURES);
    try {
        Templates::Load("templates/broken");
        FAIL() << "no error";
    } catch (const TemplateError& e) {
        std::string what = e.what();
        // The template was asked for without an extension, yet the message must give the actual
        // file name, along with the line of the syntax error.
        EXPECT_NE(what.find("broken.json"), std::string::npos) << what;
        EXPECT_NE(what.find("line 3"), std::string::npos) << what;
    }
    SetDataRoot(VEMRA_DATA_DIR);
}

}  // namespace
}  // namespace vemra
