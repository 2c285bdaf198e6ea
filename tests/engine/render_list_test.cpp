/*
 * Checks the list that BuildRenderList makes from a scene: what is drawn, in which order, where on
 * the screen, in what colour and with which label. The fixture's helpers build small scenes, and
 * most tests read the list back without running a frame, because it reflects the scene as it
 * stands at the call. Other tests compare whole lists, or pass RenderOptions to change labels,
 * text scale and the mark on disabled buttons.
 */
#include "engine/render_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/ui.h"

namespace vemra {
namespace {

// Each call makes a separate sprite without setting a texture. A label that starts with "@" is a
// key to be resolved, as the label test shows.
SpriteRef MakeSprite(Vec2 size, std::string label = "") {
    auto s = std::make_shared<Sprite>();
    s->size = size;
    s->label = std::move(label);
    return s;
}

class RenderListTest : public ::testing::Test {
protected:
    GameObject* SpriteObject(const std::string& name, int order, Vec2 pos = {},
                             GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetLocalPosition(pos);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = MakeSprite({10, 20});
        sr->sortingOrder = order;
        return o;
    }
    // The trailing underscore matters: a member called Canvas would hide the component type used
    // in the body.
    GameObject* Canvas_(const std::string& name, int order) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<Canvas>()->sortingOrder = order;
        return o;
    }
    GameObject* ImageObject(const std::string& name, GameObject* parent, float alpha = 1) {
        GameObject* o = GameObject::Create(name, parent);
        o->AddComponent<RectTransform>()->size = {40, 10};
        o->AddComponent<Image>()->color.a = alpha;
        return o;
    }
    // Gives one name per drawn item, not per object, so an object that draws several items appears
    // several times in a row.
    std::vector<std::string> Names(const RenderList& list) {
        std::vector<std::string> out;
        for (const auto& item : list.items) out.push_back(item.object->name());
        return out;
    }
    Engine engine;
};

TEST_F(RenderListTest, WorldBySortingOrderThenTreeOrderThenCanvasesByOrder) {
    // The scene is built in an order unlike the expected one, with canvases before sprites and the
    // higher canvas first, so creation order alone cannot pass.
    GameObject* ui_top = Canvas_("ui_top", 5);
    ImageObject("top_a", ui_top);
    ImageObject("top_b", ui_top);
    GameObject* ui_low = Canvas_("ui_low", -3);
    GameObject* panel = ImageObject("low_panel", ui_low);
    ImageObject("low_child", panel);
    ImageObject("low_after", ui_low);
    SpriteObject("front", 2);
    GameObject* back = SpriteObject("back", 0);
    SpriteObject("back_child", 0, {}, back);
    SpriteObject("middle", 1);
    SpriteObject("back_later", 0);

    RenderList list = BuildRenderList(engine.scene());
    // World sprites come before canvases whatever their numbers: ui_low has order -3 and still
    // follows "front" with order 2. The three sprites of order 0 keep tree order, with a child
    // right after its parent and before the parent's next sibling.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"back", "back_child", "back_later", "middle",
                                                      "front", "low_panel", "low_child",
                                                      "low_after", "top_a", "top_b"}));
}

TEST_F(RenderListTest, InactiveObjectsAndDisabledComponentsAreSkipped) {
    // Each object here is left out for a different reason: switched off itself, under a parent
    // that is off, renderer disabled, no sprite, inside a closed window, or on a disabled canvas.
    // Only "shown" has none of them.
    GameObject* hidden = SpriteObject("hidden", 0);
    SpriteObject("under_hidden", 0, {}, hidden);
    hidden->SetActive(false);
    SpriteObject("disabled", 0)->GetComponent<SpriteRenderer>()->SetEnabled(false);
    SpriteObject("no_sprite", 0)->GetComponent<SpriteRenderer>()->sprite = nullptr;
    SpriteObject("shown", 0);
    GameObject* canvas = Canvas_("ui", 0);
    GameObject* closed = ImageObject("closed_window", canvas);
    ImageObject("closed_button", closed);
    closed->SetActive(false);
    GameObject* off = Canvas_("off_canvas", 1);
    ImageObject("on_off_canvas", off);
    off->GetComponent<Canvas>()->SetEnabled(false);

    EXPECT_EQ(Names(BuildRenderList(engine.scene())), (std::vector<std::string>{"shown"}));
}

TEST_F(RenderListTest, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject* canvas = Canvas_("ui", 0);
    GameObject* window = ImageObject("window", canvas, 0.8f);
    window->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // This object has a group but no graphic. It adds no item of its own, yet its 0.5 must still
    // reach the button and the label below it.
    GameObject* inner = GameObject::Create("inner", window);
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    ImageObject("button", inner, 1.0f);
    GameObject* label = GameObject::Create("label", inner);
    label->AddComponent<RectTransform>()->size = {40, 10};
    auto* text = label->AddComponent<Text>();
    text->text = "OK";
    text->color = {1, 0, 0, 0.5f};
    GameObject* gone = ImageObject("gone", canvas);
    // A group at zero alpha takes its items out of the list altogether, so "gone" is missing from
    // the names below instead of being there with alpha 0.
    gone->AddComponent<CanvasGroup>()->alpha = 0;
    ImageObject("sibling", canvas, 1.0f);

    RenderList list = BuildRenderList(engine.scene());
    ASSERT_EQ(Names(list), (std::vector<std::string>{"window", "button", "label", "sibling"}));
    EXPECT_FLOAT_EQ(list.items[0].color.a, 0.4f);    // its own 0.8 x its group's 0.5
    EXPECT_FLOAT_EQ(list.items[1].color.a, 0.25f);   // 0.5 x 0.5
    EXPECT_FLOAT_EQ(list.items[2].color.a, 0.125f);  // and the text's own 0.5
    EXPECT_EQ(list.items[2].kind, DrawItem::Kind::Text);
    EXPECT_EQ(list.items[2].text, "OK");
    EXPECT_FLOAT_EQ(list.items[3].color.a, 1.0f);    // a sibling's group does not apply
}

TEST_F(RenderListTest, QuadsAreInScreenUnitsThroughTheCamera) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographicSize = 80;  // twice the design zoom
    // The camera's position lands on the middle of the screen, (90, 160). A point 5 units above it
    // is drawn 5 x 2 = 10 higher, at y = 170.
    cam->SetLocalPosition({10, 0});
    GameObject* parent = GameObject::Create("parent");
    parent->SetLocalPosition({10, 10});
    parent->SetLocalRotation(90);
    parent->SetLocalScale({-1, 2});
    GameObject* o = SpriteObject("door", 0, {5, 0}, parent);
    o->GetComponent<SpriteRenderer>()->flipY = true;

    RenderList list = BuildRenderList(engine.scene());
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    // World (10, 5): the parent's -1 x-scale and quarter turn bring (5, 0) to (0, -5).
    EXPECT_NEAR(item.center.x, 90 + (10 - 10) * 2, 1e-3);
    EXPECT_NEAR(item.center.y, 160 + 5 * 2, 1e-3);
    // Sizes are measured along the sprite's own axes, before rotation, and stay positive: 10 x 20
    // becomes 20 x 80 from the scale's magnitudes 1 and 2 and the zoom of 2. The minus sign
    // survives only as flipX.
    EXPECT_NEAR(item.size.x, 10 * 1 * 2, 1e-3);
    EXPECT_NEAR(item.size.y, 20 * 2 * 2, 1e-3);
    EXPECT_FLOAT_EQ(item.rotation, 90);
    EXPECT_TRUE(item.flipX);  // negative scale mirrors
    EXPECT_TRUE(item.flipY);  // the renderer's own flag
}

TEST_F(RenderListTest, LiveParticlesDrawInTheirSystemsSortingOrder) {
    SpriteObject("behind", 0);
    SpriteObject("in_front", 5);
    GameObject* smoke = GameObject::Create("smoke");
    smoke->SetLocalPosition({20, -10});
    auto* ps = smoke->AddComponent<ParticleSystem>();
    // With playing on awake turned off, the three particles from Emit are the only ones.
    ps->playOnAwake = false;
    ps->sortingOrder = 3;
    ps->startSpeed = 0;
    ps->startSize = 4;
    ps->startColor = {1, 0.5f, 0, 1};
    ps->shape = ParticleShape::Circle;
    // Emit puts the particles out at once. No frame runs before the list is built, so they have
    // neither moved nor faded.
    ps->Emit(3);

    RenderList list = BuildRenderList(engine.scene());
    ASSERT_EQ(Names(list), (std::vector<std::string>{"behind", "smoke", "smoke", "smoke", "in_front"}));
    const DrawItem& p = list.items[1];
    EXPECT_NEAR(p.center.x, 90 + 20, 1e-3);  // no camera: the design space's own scale
    EXPECT_NEAR(p.center.y, 160 - 10, 1e-3);
    EXPECT_FLOAT_EQ(p.size.x, 4);
    // The system's shape setting decides the sprite its particles are drawn with: Circle becomes
    // an ellipse.
    EXPECT_EQ(p.sprite->shape, SpriteShape::Ellipse);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
}

TEST_F(RenderListTest, LabelsResolveThroughTheGamesCallback) {
    GameObject* o = SpriteObject("sign", 0);
    o->GetComponent<SpriteRenderer>()->sprite = MakeSprite({30, 10}, "@exit_sign");
    SpriteObject("plain", 0)->GetComponent<SpriteRenderer>()->sprite = MakeSprite({30, 10}, "EXIT");
    RenderOptions options;
    // The callback gets the key without its "@". The brackets show which labels went through it:
    // "EXIT" has no "@" and must come out unchanged.
    options.resolveLabel = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    RenderList list = BuildRenderList(engine.scene(), options);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].label, "<exit_sign>");
    EXPECT_EQ(list.items[1].label, "EXIT");
    // With no callback the key itself is the label, still without the "@".
    EXPECT_EQ(BuildRenderList(engine.scene()).items[0].label, "exit_sign");
}

// Orders far apart sort as near ones do, in tree order among equals.
TEST_F(RenderListTest, FarApartOrdersSortTheSameWay) {
    SpriteObject("top", 30000);
    SpriteObject("bottom", -30000);
    SpriteObject("middle", 0);
    // Shares its order with "bottom" but is created last, so it shows that equal orders keep their
    // tree order even when the range spans 60000.
    SpriteObject("bottom_later", -30000);
    EXPECT_EQ(Names(BuildRenderList(engine.scene())),
              (std::vector<std::string>{"bottom", "bottom_later", "middle", "top"}));
}

// A window skips drawing a list equal to the one it shows: every change of the
// picture, code-made pixels included, must make the lists differ.
TEST_F(RenderListTest, AnUnchangedSceneGivesTheSamePictureAndEveryChangeANewOne) {
    GameObject* a = SpriteObject("a", 0);
    GameObject* b = SpriteObject("b", 1);
    auto pixels = std::make_shared<Texture>(4, 4);
    auto drawn = std::make_shared<Sprite>(*MakeSprite({4, 4}));
    // The test keeps its own reference to the texture, so it can repaint the pixels later without
    // touching any component of the scene.
    drawn->texture = pixels;
    b->GetComponent<SpriteRenderer>()->sprite = drawn;
    const RenderList first = BuildRenderList(engine.scene());
    // A frame in which nothing changes must leave the list equal, so nothing that merely counts
    // time or frames may take part in the comparison.
    engine.RunFrames(1);
    EXPECT_EQ(BuildRenderList(engine.scene()), first);
    pixels->SetPixel(1, 1, {0, 0, 0, 255});
    pixels->Apply();
    // Both lists refer to the same sprite and texture, so comparing the current pixels through
    // them would find no difference. The list has to keep, from the moment it was built, something
    // that a repaint changes.
    EXPECT_NE(BuildRenderList(engine.scene()), first);
    // The repaint stays in place, so the remaining steps need a new list to compare against.
    const RenderList second = BuildRenderList(engine.scene());
    a->SetLocalPosition({1, 0});
    EXPECT_NE(BuildRenderList(engine.scene()), second);
    a->SetLocalPosition({});
    // Moving the object back restores equality: the comparison goes by the picture, not by how
    // many edits were made.
    EXPECT_EQ(BuildRenderList(engine.scene()), second);
    b->GetComponent<SpriteRenderer>()->color.a = 0.5f;
    EXPECT_NE(BuildRenderList(engine.scene()), second);
}

TEST_F(RenderListTest, AButtonThatCannotBePressedCarriesTheMarkOnItsCorner) {
    GameObject* canvas = Canvas_("ui", 0);
    ImageObject("on", canvas)->AddComponent<Button>();
    // The button is half transparent, so a mark that took over its colour would fail the alpha
    // check below.
    GameObject* off = ImageObject("off", canvas, 0.5f);
    off->SetLocalPosition({0, 40});
    off->AddComponent<Button>()->interactable = false;
    ImageObject("after", canvas);

    EXPECT_EQ(Names(BuildRenderList(engine.scene())), (std::vector<std::string>{"on", "off", "after"}))
        << "no mark without one given";
    RenderOptions options;
    options.disabledMark = MakeSprite({8, 8});
    RenderList list = BuildRenderList(engine.scene(), options);
    // The mark belongs to the same object and follows its button directly, so "off" appears twice
    // and later siblings are still drawn over both.
    ASSERT_EQ(Names(list), (std::vector<std::string>{"on", "off", "off", "after"}));
    const DrawItem& button = list.items[1];
    const DrawItem& mark = list.items[2];
    EXPECT_EQ(mark.sprite, options.disabledMark);
    EXPECT_FLOAT_EQ(mark.color.a, 1.0f) << "the mark is not greyed with the button";
    // Square, no larger than the button's height, in its top-right corner.
    EXPECT_FLOAT_EQ(mark.size.x, mark.size.y);
    EXPECT_LE(mark.size.y, button.size.y);
    // A quarter of the width to the right of the centre puts the middle of the mark in the
    // button's rightmost quarter.
    EXPECT_GT(mark.center.x, button.center.x + button.size.x / 4);
    EXPECT_GT(mark.center.y, button.center.y);
    // The half mark on both sides cancels out: the mark's centre may reach the button's right edge
    // but not pass it, so at most half of the mark hangs over.
    EXPECT_LE(mark.center.x + mark.size.x / 2, button.center.x + button.size.x / 2 + mark.size.x / 2);

    // The flag is read at each build, so the mark disappears without a frame being run.
    off->GetComponent<Button>()->interactable = true;
    EXPECT_EQ(BuildRenderList(engine.scene(), options).items.size(), 3u) << "pressable again: no mark";
}

TEST_F(RenderListTest, TheTextScaleTravelsWithTheListAndNeverShrinks) {
    RenderOptions options;
    // With no callback set, the scale is 1.
    EXPECT_FLOAT_EQ(BuildRenderList(engine.scene(), options).textScale, 1.0f);
    // Scales of 1 and above pass through unchanged, while 0.5 is raised to 1.
    for (auto [given, want] : {std::pair{1.4f, 1.4f}, std::pair{1.0f, 1.0f}, std::pair{0.5f, 1.0f}}) {
        // The capture makes its own copy of given, because C++17 does not let a lambda capture a
        // structured binding by name alone.
        options.textScale = [given = given] { return given; };
        EXPECT_FLOAT_EQ(BuildRenderList(engine.scene(), options).textScale, want) << given;
    }
}

}  // namespace
}  // namespace vemra
