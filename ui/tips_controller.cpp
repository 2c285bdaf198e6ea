#include "ui/tips_controller.h"

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/components.h"
#include "engine/input.h"
#include "engine/sprite_library.h"
#include "engine/ui.h"
#include "text/system_lang.h"
#include "ui/front_end_hud.h"

namespace vemra {

VEMRA_REGISTER(TipsController) {
    t.field("imgTips", &TipsController::imgTips);
    t.field("imgBlocks", &TipsController::imgBlocks);
    t.field("texBlockBase", &TipsController::texBlockBase);
    t.field("tips_index", &TipsController::tips_index);
    t.method("ShowTips", &TipsController::ShowTips);
    t.method("OnClickClose", &TipsController::OnClickClose);
}

const std::array<std::array<int, TipsController::BRUSH_SIZE>, TipsController::BRUSH_SIZE>
    TipsController::draw_points_small = {{
        {0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0},
        {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0},
        {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
        {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
        {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
        {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0},
        {0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0},
    }};

namespace {

constexpr int kMaskW = static_cast<int>(TipsController::TIPS_WINDOW_WIDTH);
constexpr int kMaskH = static_cast<int>(TipsController::TIPS_WINDOW_HEIGHT);
constexpr Color32 kCleared{0, 0, 0, 0};

bool InTable(int id) { return id >= 0 && id < Config::NUM_OF_TIPS; }

// Clears along one arm until a pixel that is already clear; keep(x, y) says
// whether the arm may still reach that pixel.
template <class Keep>
void ClearArm(Texture& mask, int x, int y, int dx, int dy, Keep keep) {
    for (int k = 1; k <= TipsController::ARM_LENGTH; ++k) {
        int ax = x + dx * k, ay = y + dy * k;
        if (!keep(ax, ay)) break;
        if (mask.GetPixel(ax, ay).a == 0) break;
        mask.SetPixel(ax, ay, kCleared);
    }
}

}  // namespace

void TipsController::Rub(Texture& mask, int px, int py) {
    const int last_x = mask.width() - 1, last_y = mask.height() - 1;
    for (int j = 0; j < BRUSH_SIZE; ++j)
        for (int i = 0; i < BRUSH_SIZE; ++i) {
            if (draw_points_small[static_cast<size_t>(j)][static_cast<size_t>(i)] != 1) continue;
            int x = px + j + DRAW_OFFSET, y = py + i + DRAW_OFFSET;
            if (x < 0 || x > last_x || y < 0 || y > last_y) continue;
            // The arms' limits are not symmetric: the left arm never reaches
            // column 0, while the down arm reaches row 0.
            ClearArm(mask, x, y, 0, -1, [](int, int ay) { return ay >= 0; });
            ClearArm(mask, x, y, 0, 1, [last_y](int, int ay) { return ay <= last_y; });
            ClearArm(mask, x, y, -1, 0, [](int ax, int) { return ax >= 1; });
            ClearArm(mask, x, y, 1, 0, [last_x](int ax, int) { return ax <= last_x; });
        }
}

int TipsController::ClearedPixels(const Texture& mask) {
    int n = 0;
    for (const Color32& c : mask.pixels())
        if (c.a == 0) ++n;
    return n;
}

bool TipsController::IsUncovered(int cleared_pixels) {
    return static_cast<double>(cleared_pixels) / (TIPS_WINDOW_WIDTH * TIPS_WINDOW_HEIGHT) >
           UNCOVER_RATIO;
}

SpriteRef TipsController::TipsSprite(int tips_id) {
    std::optional<std::string> name = SystemLang::Instance().GetTipsImageID(tips_id);
    if (!name) return nullptr;
    return SpriteLibrary::Get("vemra/sprite/en/guide/" + *name);
}

std::shared_ptr<Texture> TipsController::MakeMask() const {
    int w = kMaskW, h = kMaskH;
    Color32 fill{40, 40, 40, 255};
    if (texBlockBase) {
        w = static_cast<int>(texBlockBase->size.x);
        h = static_cast<int>(texBlockBase->size.y);
        fill = texBlockBase->color;
        fill.a = 255;
    }
    auto mask = std::make_shared<Texture>(w, h, fill);
    if (texBlockBase && texBlockBase->texture) {
        const Texture& base = *texBlockBase->texture;
        for (int y = 0; y < h && y < base.height(); ++y)
            for (int x = 0; x < w && x < base.width(); ++x) mask->SetPixel(x, y, base.GetPixel(x, y));
    }
    mask->Apply();
    return mask;
}

void TipsController::ShowTips(int tips_id) {
    tips_index = tips_id;
    const UserConfig& config = UserProfile::Instance().GetUserConfig();
    if (InTable(tips_id) && config.tips_mask_cleared[static_cast<size_t>(tips_id)]) {
        texBlocks.reset();
        if (Image* img = imgBlocks.get()) img->gameObject().SetActive(false);
    } else {
        texBlocks = MakeMask();
        if (Image* img = imgBlocks.get()) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = "tips_mask";
            sprite->size = {static_cast<float>(texBlocks->width()), static_cast<float>(texBlocks->height())};
            sprite->texture = texBlocks;
            img->sprite = std::move(sprite);
            img->gameObject().SetActive(true);
        }
    }
    if (Image* img = imgTips.get())
        if (SpriteRef s = TipsSprite(tips_id)) img->sprite = s;
}

void TipsController::OnClickClose() { Destroy(&gameObject()); }

void TipsController::Update() {
    if (!texBlocks) return;
    if (Camera* cam = Camera::main()) {
        Vec2 world = cam->ScreenToWorldPoint(Input::mousePosition());
        Vec2 local = cam->gameObject().InverseTransformPoint(world);
        float x = local.x + TIPS_WINDOW_WIDTH / 2, y = local.y + TIPS_WINDOW_HEIGHT / 2;
        if (x >= 0 && x < static_cast<float>(texBlocks->width()) && y >= 0 &&
            y < static_cast<float>(texBlocks->height()))
            Rub(*texBlocks, static_cast<int>(x), static_cast<int>(y));
    }
    texBlocks->Apply();
}

void TipsController::OnDisable() {
    FrontEndHud::OnTipsClose(*this);
    if (!texBlocks) return;
    if (!IsUncovered(ClearedPixels(*texBlocks))) return;
    // Stages outside the table (the ending stages) have no flag to keep.
    if (!InTable(tips_index)) return;
    UserProfile& profile = UserProfile::Instance();
    profile.GetUserConfig().tips_mask_cleared[static_cast<size_t>(tips_index)] = true;
    profile.save_config();
}

}  // namespace vemra
