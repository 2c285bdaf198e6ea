/*
 * Runs the scratch card over a hint picture. ShowTips either hides the cover or builds two
 * textures: a coarse mask, which alone decides what counts as cleared, and a finer picture of it
 * for the screen. Update rubs the mask along the pointer's path and redraws just the area touched,
 * so a change to the mask has to be followed by DrawShown to become visible. OnDisable measures
 * the mask once, at the end of the viewing, and stores the hint as uncovered if enough is gone.
 */
#include "ui/tips_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
    t.field("goRubCue", &TipsController::goRubCue);
    t.field("tips_index", &TipsController::tips_index);
    t.method("ShowTips", &TipsController::ShowTips);
    t.method("OnClickClose", &TipsController::OnClickClose);
}

// A 13 x 13 disc in which 1 marks a cell that rubs. It is the same when rows and columns are
// swapped, which matters because Rub adds the row index to x and the column index to y.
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

// Guards each index into tips_mask_cleared; ids outside the range can still be shown.
bool InTable(int id) { return id >= 0 && id < Config::NUM_OF_TIPS; }

// Clears along one arm until a pixel that is already clear; keep(x, y) says
// whether the arm may still reach that pixel.
template <class Keep>
bool ClearArm(Texture& mask, int x, int y, int dx, int dy, Keep keep) {
    bool cleared = false;
    for (int k = 1; k <= TipsController::ARM_LENGTH; ++k) {
        int ax = x + dx * k, ay = y + dy * k;
        // Tested before the pixel is read, so the arm stops at the mask's border without touching
        // a pixel outside it.
        if (!keep(ax, ay)) break;
        // A clear pixel ends the arm even if covered ones lie beyond it: if the first step is
        // already clear, this arm does nothing.
        if (mask.GetPixel(ax, ay).a == 0) break;
        mask.SetPixel(ax, ay, kCleared);
        cleared = true;
    }
    return cleared;
}

// How far a rub reaches from its centre: the brush's half width and an arm.
constexpr int kReach = TipsController::BRUSH_SIZE / 2 + TipsController::ARM_LENGTH;

// The upper bounds are exclusive, so cutting the point to whole numbers gives a valid pixel: on a
// mask 148 wide, 147.9 becomes column 147 and 148.0 is refused.
bool OnMask(const Texture& mask, Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(mask.width()) &&
           p.y < static_cast<float>(mask.height());
}

bool RubAt(Texture& mask, Vec2 p) {
    return OnMask(mask, p) && TipsController::Rub(mask, static_cast<int>(p.x), static_cast<int>(p.y));
}

float Smoothstep(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The foil's light factor can pass 1, so the result is clamped before the cast: 250 at 1.1 would
// be 275 and becomes 255 instead of wrapping round.
uint8_t Shade(uint8_t c, float f) {
    return static_cast<uint8_t>(std::clamp(std::lround(c * f), 0L, 255L));
}

}  // namespace

bool TipsController::RubAlong(Texture& mask, Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A path 5 pixels long gives 2 steps, rubbed at 2 and 4, and the end point follows below. A
    // path of zero length gives no steps, so the division by length is never reached. The start
    // itself is not rubbed.
    const int steps = static_cast<int>(length / BRUSH_STEP);
    bool cleared = false;
    for (int i = 1; i <= steps; ++i)
        cleared |= RubAt(mask, from + d * (static_cast<float>(i) * BRUSH_STEP / length));
    // The last rub stands first in the expression so that it always runs; the other way round, it
    // would be skipped whenever an earlier step had cleared something.
    return RubAt(mask, to) || cleared;
}

void TipsController::DrawShown(const Texture& mask, Texture& shown, Color32 base, int x0, int y0,
                               int x1, int y1) {
    const int w = mask.width(), h = mask.height();
    // Callers may pass a box that hangs over the edge; it is cut to the mask here, and a box
    // wholly outside ends up inverted and draws nothing.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, w - 1), y1 = std::min(y1, h - 1);
    if (x0 > x1 || y0 > y1) return;
    // Covered share of each mask pixel's 3 x 3 neighbourhood, over the area and a
    // border of one, so the edge between covered and clear becomes a slope ...
    const int bx0 = std::max(x0 - 1, 0), by0 = std::max(y0 - 1, 0);
    const int bx1 = std::min(x1 + 1, w - 1), by1 = std::min(y1 + 1, h - 1);
    const int bw = bx1 - bx0 + 1;
    std::vector<float> soft(static_cast<std::size_t>(bw * (by1 - by0 + 1)));
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
            // Neighbours beyond the mask repeat its border pixels, so the border itself is not
            // softened. Along a straight rubbed edge the last covered pixel gets 6/9 and the first
            // clear one 3/9.
            int covered = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i)
                    covered += mask.GetPixel(std::clamp(x + i, 0, w - 1), std::clamp(y + j, 0, h - 1)).a != 0;
            soft[static_cast<std::size_t>((y - by0) * bw + (x - bx0))] = static_cast<float>(covered) / 9.0f;
        }
    // Sampling can ask for a pixel just outside the buffer, for instance column -1 at the left
    // border, so the indexes are held to the part that was computed.
    auto at = [&](int x, int y) {
        x = std::clamp(x, bx0, bx1), y = std::clamp(y, by0, by1);
        return soft[static_cast<std::size_t>((y - by0) * bw + (x - bx0))];
    };
    // ... which, sampled between the pixels and cut at its middle, gives a smooth
    // outline one fine pixel wide.
    const int s = shown.width() / w;
    const float W = static_cast<float>(shown.width()), H = static_cast<float>(shown.height());
    for (int Y = y0 * s; Y < (y1 + 1) * s; ++Y)
        for (int X = x0 * s; X < (x1 + 1) * s; ++X) {
            // Maps the centre of a fine pixel to mask coordinates in which whole numbers are pixel
            // centres. At scale 3, X = 4 gives 1.0, the middle of mask pixel 1, and X = 5 gives
            // 1.33.
            const float fx = (static_cast<float>(X) + 0.5f) / static_cast<float>(s) - 0.5f;
            const float fy = (static_cast<float>(Y) + 0.5f) / static_cast<float>(s) - 0.5f;
            // This needs floor, not a plain cast: X = 0 at scale 3 gives -0.33, which must fall in
            // cell -1 with a weight of 0.67; a cast would give cell 0 and a negative weight.
            const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
            const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
            const float m = (at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx) * (1 - ty) +
                            (at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx) * ty;
            // Below 0.3 the foil is gone, above 0.7 it is solid, and 0.5 is half transparent. A
            // single covered pixel away from the border reaches at most 1/9, so it is not drawn
            // although the mask still counts it as covered.
            const float alpha = Smoothstep(0.3f, 0.7f, m);
            // A scratch card's foil: lit from the upper left, broad diagonal bands,
            // a fine grain, a dark rim.
            float f = 1.18f - 0.36f * ((static_cast<float>(X) / W) + (1 - static_cast<float>(Y) / H)) / 2;
            // The bands repeat every 12 mask pixels along X + Y; at scale 3 that is 36 fine
            // pixels, the first 6 bright and the next 3 fainter.
            const int band = (X + Y) % (12 * s);
            if (band < 2 * s) f += 0.10f;
            else if (band < 3 * s) f += 0.04f;
            // The grain, like the light and the bands, depends only on the pixel's position, so a
            // partial redraw matches the foil around it. The arithmetic is unsigned because the
            // products wrap.
            const unsigned grain = (static_cast<unsigned>(X) * 73856093u) ^ (static_cast<unsigned>(Y) * 19349663u);
            f += static_cast<float>(grain % 9) * 0.008f - 0.032f;
            // The rim is one mask pixel wide and is darkened last, after the light, bands and
            // grain are summed.
            if (X < s || Y < s || X >= shown.width() - s || Y >= shown.height() - s) f *= 0.5f;
            shown.SetPixel(X, Y, {Shade(base.r, f), Shade(base.g, f), Shade(base.b, f),
                                  static_cast<uint8_t>(std::lround(alpha * 255))});
        }
}

// The reference points into the static list, and a later call may move or drop the entry, so a
// caller that keeps the picture must copy it.
const Texture& TipsController::FreshShown(const Texture& mask, Color32 color) {
    // Every viewing starts from the same covered mask, and drawing the whole foil
    // is the dearest thing a tap does: drawn once per mask and colour.
    struct Drawn {
        std::vector<Color32> mask;
        Color32 color;
        Texture shown;
    };
    static auto* drawn = new std::vector<Drawn>;  // never destroyed, like the file caches
    for (const auto& d : *drawn)
        if (d.color == color && d.mask == mask.pixels()) return d.shown;
    Texture shown(mask.width() * SHOWN_SCALE, mask.height() * SHOWN_SCALE);
    DrawShown(mask, shown, color, 0, 0, mask.width() - 1, mask.height() - 1);
    // At most eight drawings are held; a ninth pushes out the oldest.
    if (drawn->size() >= 8) drawn->erase(drawn->begin());
    drawn->push_back({mask.pixels(), color, std::move(shown)});
    return drawn->back().shown;
}

bool TipsController::Rub(Texture& mask, int px, int py) {
    bool cleared = false;
    const int last_x = mask.width() - 1, last_y = mask.height() - 1;
    for (int j = 0; j < BRUSH_SIZE; ++j)
        for (int i = 0; i < BRUSH_SIZE; ++i) {
            // The cell's own pixel is not cleared here, just those along its arms; inside the
            // brush the arms of neighbouring cells take care of it.
            if (draw_points_small[static_cast<size_t>(j)][static_cast<size_t>(i)] != 1) continue;
            // The offset of -6 centres the 13 cells on the rubbed pixel, covering px - 6 to px +
            // 6.
            int x = px + j + DRAW_OFFSET, y = py + i + DRAW_OFFSET;
            // A cell off the mask is dropped with its arms, even where an arm would have reached
            // back in.
            if (x < 0 || x > last_x || y < 0 || y > last_y) continue;
            // The arms' limits are not symmetric: the left arm never reaches
            // column 0, while the down arm reaches row 0.
            cleared |= ClearArm(mask, x, y, 0, -1, [](int, int ay) { return ay >= 0; });
            // The results are joined with |=, which does not short-circuit, so all four arms run
            // whatever the earlier ones cleared.
            cleared |= ClearArm(mask, x, y, 0, 1, [last_y](int, int ay) { return ay <= last_y; });
            cleared |= ClearArm(mask, x, y, -1, 0, [](int ax, int) { return ax >= 1; });
            cleared |= ClearArm(mask, x, y, 1, 0, [last_x](int ax, int) { return ax <= last_x; });
        }
    return cleared;
}

int TipsController::ClearedPixels(const Texture& mask) {
    int n = 0;
    for (const Color32& c : mask.pixels())
        if (c.a == 0) ++n;
    return n;
}

bool TipsController::IsUncovered(int cleared_pixels) {
    // The comparison is strict: of 148 x 148 = 21904 pixels, 16428 are exactly three quarters and
    // not enough, while 16429 are.
    return static_cast<double>(cleared_pixels) / (TIPS_WINDOW_WIDTH * TIPS_WINDOW_HEIGHT) >
           UNCOVER_RATIO;
}

SpriteRef TipsController::TipsSprite(int tips_id) {
    std::optional<std::string> name = SystemLang::Instance().GetTipsImageID(tips_id);
    if (!name) return nullptr;
    return SpriteLibrary::Get("vemra/sprite/en/guide/" + *name);
}

Color32 TipsController::MaskColor() const {
    Color32 fill{40, 40, 40, 255};
    if (texBlockBase) {
        fill = texBlockBase->color;
        // Alpha 0 means cleared, so the fill is forced opaque; a transparent tint would otherwise
        // start the mask as already rubbed.
        fill.a = 255;
    }
    return fill;
}

std::shared_ptr<Texture> TipsController::MakeMask() const {
    int w = kMaskW, h = kMaskH;
    if (texBlockBase) {
        w = static_cast<int>(texBlockBase->size.x);
        h = static_cast<int>(texBlockBase->size.y);
    }
    // The fill comes first so that any part the base picture does not reach is still covered.
    auto mask = std::make_shared<Texture>(w, h, MaskColor());
    if (texBlockBase && texBlockBase->texture) {
        const Texture& base = *texBlockBase->texture;
        // The pixels are copied into a new texture for each viewing, because rubbing changes the
        // mask and must not alter the base sprite.
        for (int y = 0; y < h && y < base.height(); ++y)
            for (int x = 0; x < w && x < base.width(); ++x) mask->SetPixel(x, y, base.GetPixel(x, y));
    }
    mask->Apply();
    return mask;
}

void TipsController::ShowTips(int tips_id) {
    // OnDisable uses this id to decide which hint's flag to set.
    tips_index = tips_id;
    const UserConfig& config = UserProfile::Instance().GetUserConfig();
    if (InTable(tips_id) && config.tips_mask_cleared[static_cast<size_t>(tips_id)]) {
        // An empty texBlocks is the sign of an uncovered hint: Update then rubs nothing and
        // OnDisable has nothing to store.
        texBlocks.reset();
        texShown.reset();
        if (Image* img = imgBlocks.get()) img->gameObject().SetActive(false);
    } else {
        texBlocks = MakeMask();
        // A copy is taken because Update draws holes into texShown; drawn into the cached foil,
        // they would still be there at the next viewing.
        texShown = std::make_shared<Texture>(FreshShown(*texBlocks, MaskColor()));
        texShown->Apply();
        if (Image* img = imgBlocks.get()) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = "tips_mask";
            // The sprite takes the mask's size, not the finer texture's, so a 148-pixel mask drawn
            // with 444 pixels still covers 148 units.
            sprite->size = {static_cast<float>(texBlocks->width()), static_cast<float>(texBlocks->height())};
            sprite->texture = texShown;
            img->sprite = std::move(sprite);
            img->gameObject().SetActive(true);
        }
    }
    if (GameObject* cue = goRubCue.get()) cue->SetActive(texBlocks != nullptr);
    if (Image* img = imgTips.get())
        if (SpriteRef s = TipsSprite(tips_id)) img->sprite = s;
}

void TipsController::OnClickClose() { Destroy(&gameObject()); }

void TipsController::Update() {
    if (!texBlocks) return;
    if (Camera* cam = Camera::main()) {
        Vec2 world = cam->ScreenToWorldPoint(Input::mousePosition());
        Vec2 local = cam->gameObject().InverseTransformPoint(world);
        // Local coordinates start at the window's middle and mask pixels at a corner, so half the
        // window is added: (0, 0) becomes (74, 74).
        const Vec2 p{local.x + TIPS_WINDOW_WIDTH / 2, local.y + TIPS_WINDOW_HEIGHT / 2};
        // A finger held down since last frame has swept the way between; otherwise
        // only where the pointer is now is rubbed.
        const bool held = Input::Get().pointerHeld();
        // The last point is used only if the pointer was also down in the previous frame, so a new
        // press does not draw a line from where the last one ended.
        const Vec2 from = held && dragging_ ? last_ : p;
        const bool cleared = from.x != p.x || from.y != p.y ? RubAlong(*texBlocks, from, p) : RubAt(*texBlocks, p);
        // Both are stored before the early return below; otherwise a frame that cleared nothing
        // would leave the next sweep starting from an old point.
        dragging_ = held;
        last_ = p;
        // Most frames rub where the mask is already clear; then nothing is redrawn.
        if (!cleared) return;
        if (texShown) {
            // The box extends by the brush's reach, 6 + 3 = 9, and one more, because a cleared
            // pixel also changes its neighbours' averages. With both points at x = 50 it runs from
            // 40 to 60.
            const int x0 = static_cast<int>(std::floor(std::min(from.x, p.x))) - kReach - 1;
            const int y0 = static_cast<int>(std::floor(std::min(from.y, p.y))) - kReach - 1;
            const int x1 = static_cast<int>(std::ceil(std::max(from.x, p.x))) + kReach + 1;
            const int y1 = static_cast<int>(std::ceil(std::max(from.y, p.y))) + kReach + 1;
            DrawShown(*texBlocks, *texShown, MaskColor(), x0, y0, x1, y1);
            texShown->Apply();
        }
        texBlocks->Apply();
    }
}

void TipsController::OnDisable() {
    // The HUD is told before any of the returns below, so it hears of every closing, stored or
    // not.
    FrontEndHud::OnTipsClose(*this);
    if (!texBlocks) return;
    // A viewing that falls short keeps nothing; the next ShowTips builds a fresh mask.
    if (!IsUncovered(ClearedPixels(*texBlocks))) return;
    // Stages outside the table (the ending stages) have no flag to keep.
    if (!InTable(tips_index)) return;
    UserProfile& profile = UserProfile::Instance();
    profile.GetUserConfig().tips_mask_cleared[static_cast<size_t>(tips_index)] = true;
    profile.save_config();
}

}  // namespace vemra
