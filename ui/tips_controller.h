#pragma once
// The hint viewer: one hint picture per stage under a block mask that the
// player rubs away like a scratch card. A viewing that ends with more than three
// quarters rubbed off uncovers that hint for good.
#include <array>
#include <memory>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/sprite.h"

namespace vemra {

class Image;

class TipsController : public Component {
    VEMRA_COMPONENT(TipsController)
public:
    static constexpr float TIPS_WINDOW_WIDTH = 148.0f;
    static constexpr float TIPS_WINDOW_HEIGHT = 148.0f;
    static constexpr int DRAW_OFFSET = -6;
    static constexpr int BRUSH_SIZE = 13;
    static constexpr int ARM_LENGTH = 3;
    static constexpr double UNCOVER_RATIO = 0.75;
    static const std::array<std::array<int, BRUSH_SIZE>, BRUSH_SIZE> draw_points_small;

    // The mask as drawn: SHOWN_SCALE pixels per mask pixel, its edges smoothed.
    static constexpr int SHOWN_SCALE = 3;

    Handle<Image> imgTips;
    Handle<Image> imgBlocks;
    SpriteRef texBlockBase;  // the mask's first picture, 148 x 148
    std::shared_ptr<Texture> texBlocks;  // this viewing's mask; empty when uncovered
    // What the player sees of texBlocks: the same cleared area, drawn finer and
    // with soft edges, so the rubbed holes are round rather than stepped.
    std::shared_ptr<Texture> texShown;
    // The line and the hand that say the picture can be rubbed; shown while masked.
    Handle<GameObject> goRubCue;
    int tips_index = 0;

    void ShowTips(int tips_id);
    void OnClickClose();

    // One rub at mask pixel (px, py): every brush cell clears its four arms. True
    // when a pixel was cleared.
    static bool Rub(Texture& mask, int px, int py);
    // The rubs of a pointer dragged from (x0, y0) to (x1, y1) in mask pixels: one
    // every BRUSH_STEP pixels along the way, so a fast swipe leaves no gaps, and
    // one at the end. Points off the mask are skipped.
    static bool RubAlong(Texture& mask, Vec2 from, Vec2 to);
    static constexpr float BRUSH_STEP = 2.0f;
    // The whole foil over a covered mask, as DrawShown makes it.
    static const Texture& FreshShown(const Texture& mask, Color32 color);
    // Redraws the shown mask over the mask pixels x0..x1, y0..y1 (inclusive).
    static void DrawShown(const Texture& mask, Texture& shown, Color32 base, int x0, int y0, int x1,
                          int y1);
    // Pixels whose alpha is 0.
    static int ClearedPixels(const Texture& mask);
    static bool IsUncovered(int cleared_pixels);
    // The sprite of the hint picture of a stage, or nullptr when it has none.
    static SpriteRef TipsSprite(int tips_id);

protected:
    void Update() override;
    void OnDisable() override;

private:
    std::shared_ptr<Texture> MakeMask() const;
    Color32 MaskColor() const;
    // Where the pointer was on the mask last frame, while it was held down.
    bool dragging_ = false;
    Vec2 last_{};
};

}  // namespace vemra
