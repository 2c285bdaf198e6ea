#pragma once
// The hint viewer: one hint picture per stage under a block mask that the
// player rubs away like a scratch card. A viewing that ends with more than three
// quarters rubbed off uncovers that hint for good.
#include <array>
#include <memory>

#include "engine/handle.h"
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

    Handle<Image> imgTips;
    Handle<Image> imgBlocks;
    SpriteRef texBlockBase;  // the mask's first picture, 148 x 148
    std::shared_ptr<Texture> texBlocks;  // this viewing's mask; empty when uncovered
    int tips_index = 0;

    void ShowTips(int tips_id);
    void OnClickClose();

    // One rub at mask pixel (px, py): every brush cell clears its four arms.
    static void Rub(Texture& mask, int px, int py);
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
};

}  // namespace vemra
