// Renderer test pictures: every placeholder shape, mirroring, rotation, scale,
// alpha and code-made pixels ("shapes"); English and Japanese texts wrapped in
// boxes, alignments and a faded dialog ("texts"). Screenshot tests shoot them.
#include <memory>
#include <string>

#include "app/play.h"
#include "engine/components.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace vemra {

namespace {

// Makes an untextured sprite. The name is built from the label first, because the last assignment
// moves the label away; without a label the name is just "probe/".
SpriteRef Shape(SpriteShape shape, Vec2 size, Color32 color, std::string label = "") {
    auto s = std::make_shared<Sprite>();
    s->name = "probe/" + label;
    s->shape = shape;
    s->size = size;
    s->color = color;
    s->label = std::move(label);
    return s;
}

// Places a sprite in the scene under an optional parent. The object is returned so that callers
// can scale, turn or tint it afterwards; a higher order is meant to draw over a lower one.
GameObject* Put(Scene& scene, const std::string& name, SpriteRef sprite, Vec2 pos, int order,
                GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent);
    o->SetLocalPosition(pos);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = std::move(sprite);
    sr->sortingOrder = order;
    return o;
}

// The UI counterpart of Put: the size lives in a RectTransform rather than in a sprite, and the
// caller adds the Image or Text. The position is local to the parent.
GameObject* Widget(Scene& scene, const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* o = scene.CreateObject(name, parent);
    o->SetLocalPosition(pos);
    o->AddComponent<RectTransform>()->size = size;
    return o;
}

// Puts a Text on a new Widget, so size is the box that the words are aligned and wrapped in, not
// the size of the letters.
Text* Words(Scene& scene, const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
            const std::string& words, int font_size, TextAlign align, Color color) {
    auto* t = Widget(scene, name, parent, pos, size)->AddComponent<Text>();
    t->text = words;
    t->fontSize = font_size;
    t->alignment = align;
    t->color = color;
    return t;
}

void Camera_(Scene& scene, Color background) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->backgroundColor = background;
}

// Each object shows one renderer feature, and the sorting orders settle what covers what where
// they overlap. Positions, sizes and colours are part of the expected picture, so changing one
// changes what the screenshot tests see.
void BuildShapes(Scene& scene) {
    Camera_(scene, Color32{40, 44, 52, 255});
    Put(scene, "floor", Shape(SpriteShape::Rect, {180, 90}, {92, 70, 56, 255}), {0, -115}, 0);
    Put(scene, "door", Shape(SpriteShape::RoundRect, {50, 90}, {150, 110, 70, 255}, "door"), {-40, 0}, 1);
    Put(scene, "knob", Shape(SpriteShape::Ellipse, {8, 8}, {230, 200, 60, 255}), {-24, -14}, 2);
    // Same position as the door but 6 units larger each way, and order 3 against the door's 1, so
    // the outline surrounds it.
    Put(scene, "frame", Shape(SpriteShape::Frame, {56, 96}, {240, 240, 240, 255}), {-40, 0}, 3);
    GameObject* up = Put(scene, "arrow_up", Shape(SpriteShape::Triangle, {20, 16}, {80, 200, 120, 255}), {40, 60}, 1);
    // Scaling by 1.5 takes the 20 by 16 triangle to 30 by 24, while the flipped one below keeps
    // its size.
    up->SetLocalScale({1.5f, 1.5f});
    GameObject* down = Put(scene, "arrow_down", Shape(SpriteShape::Triangle, {20, 16}, {200, 80, 80, 255}), {40, 20}, 1);
    down->GetComponent<SpriteRenderer>()->flipY = true;
    GameObject* turned = Put(scene, "turned", Shape(SpriteShape::Rect, {30, 14}, {90, 140, 230, 255}, "box"), {45, -30}, 1);
    turned->SetLocalRotation(30);
    GameObject* ghost = Put(scene, "ghost", Shape(SpriteShape::Ellipse, {60, 60}, {255, 255, 255, 255}), {50, -60}, 4);
    // The sprite itself is opaque white; the fade comes from the renderer's colour, so this tests
    // the tint apart from the sprite's own alpha.
    ghost->GetComponent<SpriteRenderer>()->color = {1, 1, 1, 0.35f};
    // A sprite with no shape still carries a label, which shows how text is drawn without a body
    // behind it.
    Put(scene, "hidden_label", Shape(SpriteShape::None, {60, 14}, {0, 0, 0, 255}, "NONE"), {0, -110}, 5);

    // Code-made pixels: a checkerboard with a red bottom row, to show which way is up.
    auto tex = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tex->SetPixel(x, y, y == 0 ? Color32{220, 40, 40, 255}
                                       : ((x + y) % 2 ? Color32{20, 20, 20, 255} : Color32{250, 250, 250, 255}));
    tex->Apply();
    // The copy is a Sprite held here, so the texture can be set on it before Put shares it.
    auto board = std::make_shared<Sprite>(*Shape(SpriteShape::Rect, {32, 32}, {255, 255, 255, 255}));
    board->texture = tex;
    GameObject* mirrored = Put(scene, "board", board, {-50, -70}, 1);
    // Mirroring sends column x to 7 - x, which turns an even x + y odd. Dark and light squares
    // therefore swap, while the red row stays at the same end.
    mirrored->SetLocalScale({-1, 1});

    GameObject* snow = scene.CreateObject("snow");
    snow->SetLocalPosition({0, 100});
    auto* ps = snow->AddComponent<ParticleSystem>();
    ps->burst = 40;
    ps->emissionRate = 30;
    ps->startSpeed = 25;
    ps->startSize = 3;
    ps->direction = -90;
    ps->spread = 20;
    ps->shapeRadius = 80;
    ps->startLifetime = 4;
    ps->shape = ParticleShape::Circle;
    ps->startColor = Color32{230, 240, 255, 255};
    // One above the highest sprite order used here, 5, so the snow falls in front of the shapes;
    // the canvas below takes 10.
    ps->sortingOrder = 6;

    GameObject* canvas = scene.CreateObject("hud");
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    auto* bar = Widget(scene, "header", canvas, {0, 150}, {180, 20})->AddComponent<Image>();
    bar->color = Color32{20, 20, 24, 230};
    auto* gauge = Widget(scene, "gauge", canvas, {0, 128}, {160, 6})->AddComponent<Image>();
    gauge->color = Color32{220, 60, 60, 255};
    // A partly filled bar: 0.6 of the 160 unit width is 96 units.
    gauge->fillAmount = 0.6f;
    Words(scene, "steps", canvas, {0, 150}, {170, 20}, "STEP 12", 10, TextAlign::Left, Color::White());
}

// Lays out text cases from top to bottom. The two aligned lines sit 14 units apart, which is also
// their box height, so they touch without overlapping.
void BuildTexts(Scene& scene) {
    Camera_(scene, Color32{16, 24, 32, 255});
    Put(scene, "room", Shape(SpriteShape::RoundRect, {150, 120}, {70, 90, 110, 255}, "ROOM"), {0, 70}, 0);
    GameObject* canvas = scene.CreateObject("ui");
    canvas->AddComponent<Canvas>()->sortingOrder = 0;
    Words(scene, "left", canvas, {0, 150}, {170, 14}, "Left aligned", 9, TextAlign::Left, Color::White());
    Words(scene, "right", canvas, {0, 136}, {170, 14}, "Right aligned", 9, TextAlign::Right,
          Color32{255, 220, 120, 255});
    // The sentence is too long for one line of a 160 unit box at this size, so it has to wrap.
    Words(scene, "english", canvas, {0, -5}, {160, 40},
          "The door is locked. Something heavy blocks it from the other side.", 9,
          TextAlign::Center, Color::White());

    // A faded dialog: the window, its text and its button all take the group's alpha.
    GameObject* dialog = Widget(scene, "dialog", canvas, {0, -85}, {164, 110});
    dialog->AddComponent<Image>()->color = Color32{250, 246, 236, 255};
    dialog->AddComponent<CanvasGroup>()->alpha = 0.9f;
    Words(scene, "ja", dialog, {0, 15}, {150, 70},
          "「扉には鍵がかかっている。」向こう側から何か重いもので塞がれているようだ。"
          "もう一度、確かめてみよう！",
          10, TextAlign::Left, Color32{30, 30, 30, 255});
    // The button hangs under the dialog and its label under the button, so the group's alpha
    // reaches both. Positions add up: -85 and -38 put the button at -123 on the canvas.
    GameObject* ok = Widget(scene, "ok", dialog, {0, -38}, {60, 20});
    ok->AddComponent<Image>()->color = Color32{60, 120, 200, 255};
    Words(scene, "ok_label", ok, {0, 0}, {60, 20}, "はい / OK", 9, TextAlign::Center, Color::White());
}

}  // namespace

// Adds the named picture to the scene without clearing it first. An unknown name returns false
// with the scene untouched, and PlaySession then logs it and keeps the window open without
// starting the game.
bool BuildProbeScene(const std::string& name, Scene& scene) {
    if (name == "empty") return true;  // for tests that load their own objects
    if (name == "shapes") BuildShapes(scene);
    else if (name == "texts") BuildTexts(scene);
    else return false;
    return true;
}

}  // namespace vemra
