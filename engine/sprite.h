#pragma once
// Pictures: sprites named in data/sprites.json, drawn from their file (SVG art,
// rasterised per on-screen size, or a PNG) when it exists and otherwise as a
// placeholder of their size, colour, shape and label.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace vemra {

// Pixels that code reads and writes (the scratch-off hint mask).
class Texture {
public:
    Texture(int width, int height, Color32 fill = {255, 255, 255, 255});
    int width() const { return width_; }
    int height() const { return height_; }
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    const std::vector<Color32>& pixels() const { return pixels_; }
    // Marks the pixels changed so a renderer uploads them again.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

private:
    int width_, height_;
    std::vector<Color32> pixels_;
    uint64_t version_ = 0;
};

enum class SpriteShape { Rect, Ellipse, Frame, RoundRect, Triangle, None };

struct Sprite {
    std::string name;   // resource path, e.g. "vemra/sprite/en/title"
    Vec2 size{16, 16};  // in design units at scale 1
    Color32 color{200, 200, 200, 255};
    SpriteShape shape = SpriteShape::Rect;
    std::string label;  // words drawn on the picture; "@key" names a localized text
    std::string file;   // SVG or PNG under data/, drawn instead of the placeholder when present
    // Where a label sits on drawn art: a box (centre offset and size, design
    // units) and a type size; zero sizes mean the whole picture and the default.
    Rect label_box;
    float label_size = 0;
    // Where the file's picture lies when it covers only part of the sprite (the
    // rest is the placeholder): centre offset and size in design units; zero size
    // means the whole sprite. A flat backdrop then costs no pixels of its own.
    Rect file_box;
    // Pixels of vector art per on-screen pixel: below 1 for big soft pictures (a
    // full-screen back wall), which then cost a fraction of the memory and are
    // drawn smoothed; 1 keeps the art as sharp as the screen.
    float raster_scale = 1;
    std::optional<Color32> label_color;  // unset: chosen from the placeholder's colour, white on art
    std::shared_ptr<Texture> texture;  // code-made pixels, drawn instead of both
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace vemra
