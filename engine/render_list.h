#pragma once
// What one frame shows, as a flat list in drawing order: world sprites through the
// main camera by sorting order, then the canvases by sorting order with their
// widgets in tree order. Everything is in screen units (Screen's size, origin
// bottom-left, y up), so a backend only scales and draws; no backend code here.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace vemra {

class Scene;
class GameObject;

struct DrawItem {
    enum class Kind {
        Sprite,  // a sprite (PNG, code-made texture or placeholder), or a plain quad without one
        Text,    // a UI text
    };
    Kind kind = Kind::Sprite;
    Vec2 center;          // screen units
    Vec2 size;            // full size in screen units, never negative
    float rotation = 0;   // degrees, counter-clockwise
    bool flipX = false, flipY = false;
    Color color = Color::White();  // tint with every alpha above multiplied in
    SpriteRef sprite;     // null: a plain quad of color
    std::string label;    // the placeholder's words, already resolved
    float fillAmount = 1; // share of the quad shown, from the left

    // Texts: the box is center/size; lines wrap at size.x.
    std::string text;
    float fontSize = 0;   // screen units
    TextAlign alignment = TextAlign::Center;

    const GameObject* object = nullptr;  // where it came from (tests, debugging)
    std::uint64_t textureVersion = 0;    // of the sprite's code-made pixels when listed

    bool operator==(const DrawItem&) const = default;
};

struct RenderList {
    Color clearColor = Color::Black();
    std::vector<DrawItem> items;
    std::string language;  // of the texts and labels ("en", "ja"; empty: unknown), for line breaking
    // Texts and labels are drawn this much larger, as far as their boxes let them
    // (never smaller than their own size).
    float textScale = 1;

    // The same picture: a window showing one need not draw the other.
    bool operator==(const RenderList&) const = default;
};

// Supplies the words of "@key" sprite labels in the current language.
using LabelResolver = std::function<std::string(std::string_view key)>;

struct RenderOptions {
    LabelResolver resolveLabel;  // unset: "@key" labels show the key
    std::function<std::string()> language;  // the current language code; unset: unknown
    std::function<float()> textScale;       // the player's text size; unset: 1
    // Drawn in the top-right corner of every button that cannot be pressed, so it
    // reads as such without its greying; unset: greying only.
    SpriteRef disabledMark;
};

RenderList BuildRenderList(const Scene& scene, const RenderOptions& options = {});

// The words a placeholder shows for a sprite label ("@key" through the resolver).
std::string ResolveLabel(const std::string& label, const RenderOptions& options);

}  // namespace vemra
