/*
 * Draws a RenderList into an SDL window. Draw paints the black bars and the background, turns each
 * visible item into a Quad in window pixels and passes it to DrawText or DrawSprite, and both put
 * their pictures on screen through Blit. The textures come from caches that are filled on first
 * use and stamped with frame_, which Evict compares with the current frame to free what has gone
 * unused. Draw sets language_ and text_scale_ before it draws an item, since the text methods read
 * them instead of taking them as arguments. The caches hold raw SDL handles, so the SDL_Renderer
 * must outlive this object.
 */
#include "engine/backend/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/backend/text_wrap.h"
#include "engine/components.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/read_file.h"

namespace vemra {

namespace {

// These index kFontFiles, font_paths_ and the font pair in TextTexture; Font swaps one for the
// other when a script has no font file.
constexpr int kLatin = 0, kCjk = 1;
// Unused textures live this many frames before they are freed; vector art, the
// largest, goes sooner: a room left or a screen gone is not drawn again soon.
constexpr long kKeepFrames = 300;
constexpr long kVectorKeepFrames = 60;
// A frame placeholder's border, in design units.
constexpr float kFrameBorder = 1.5f;
// A placeholder label's largest size, in design units.
constexpr float kLabelSize = 8;
// Vector art is rasterised in strips of about this many pixels.
constexpr int kStripPixels = 64 * 1024;

// Listed by preference: the constructor takes the first file that exists and stops at nullptr, so
// each row must keep one. The CJK row already fills its four places.
const char* const kFontFiles[2][4] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr},
    {"/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
     "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf",
     "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", nullptr},
};

// Clamped before the cast, since a tint outside 0..1 would not fit a byte; 0.5 becomes 127.5 and
// rounds to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Whether a sample point (pixels, y down, inside w x h) lies in the shape.
bool Inside(SpriteShape shape, float x, float y, float w, float h, float border) {
    switch (shape) {
        case SpriteShape::Ellipse: {
            // Scaled so that the ellipse becomes a unit circle around the origin.
            float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
            return dx * dx + dy * dy <= 1;
        }
        case SpriteShape::RoundRect: {
            // dx and dy measure how far the point lies beyond the straight part of each side, and
            // are 0 alongside it, so only the corners are cut. At 100 x 50 the radius is 10; the
            // point (98, 48) gives 8 and 8, and 128 > 100 puts it outside.
            float r = std::min(w, h) * 0.2f;
            float dx = std::max(std::fabs(x - w / 2) - (w / 2 - r), 0.0f);
            float dy = std::max(std::fabs(y - h / 2) - (h / 2 - r), 0.0f);
            return dx * dx + dy * dy <= r * r;
        }
        case SpriteShape::Triangle:  // apex up
            // The half width grows from 0 at the top to w / 2 at the bottom: halfway down a shape
            // 100 wide, points within 25 of the middle are inside.
            return std::fabs(x - w / 2) <= (w / 2) * (y / h);
        case SpriteShape::Frame:
            return x < border || x > w - border || y < border || y > h - border;
        default:
            return true;
    }
}

// A white mask of the shape with anti-aliased edges, drawn at its on-screen size.
SDL_Surface* MakeShape(SpriteShape shape, int w, int h, int border) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Each pixel is tested at 16 points, the centres of a 4 x 4 grid, and its alpha is the share
    // that hit: 8 of 16 gives 127.
    constexpr int kSub = 4;
    for (int y = 0; y < h; ++y) {
        // Rows are found by pitch, since SDL may pad them beyond w * 4 bytes.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx)
                    hits += Inside(shape, x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub,
                                   static_cast<float>(w), static_cast<float>(h),
                                   static_cast<float>(border));
            uint8_t* p = row + x * 4;
            // White even where alpha is 0, so that linear filtering does not pull a dark rim into
            // the edges and the tint alone decides the colour.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(hits * 255 / (kSub * kSub));
        }
    }
    // The caller owns the surface and must free it.
    return s;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), vectors_([](Raster& r) {
          // The vector cache is given this to free its rasters; it captures nothing, so it does
          // not depend on the renderer object's state.
          if (r.texture) SDL_DestroyTexture(r.texture);
          r.texture = nullptr;
      }) {
    // One white pixel serves for every solid rectangle: Blit stretches it and tints it with the
    // colour and alpha mods. With all bytes 0xFF the channel order does not matter.
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const uint32_t white = 0xFFFFFFFFu;
    SDL_UpdateTexture(white_, nullptr, &white, 4);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    ttf_ok_ = TTF_Init() == 0;  // counted: each renderer quits its own
    if (!ttf_ok_) Debug::Log(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
    for (int which = 0; which < 2; ++which) {
        for (const char* const* f = kFontFiles[which]; *f; ++f)
            if (std::filesystem::exists(*f)) {
                // Only the path is kept here; Font opens the file once for each pixel size that is
                // asked for.
                font_paths_[which] = *f;
                break;
            }
        if (font_paths_[which].empty())
            Debug::Log(std::string("text: no ") + (which == kLatin ? "Latin" : "CJK") +
                       " font found (install fonts-dejavu-core and fonts-vlgothic)");
    }
}

SdlRenderer::~SdlRenderer() {
    auto free_all = [](auto& cache) {
        for (auto& [_, c] : cache)
            if (c.texture) SDL_DestroyTexture(c.texture);
        cache.clear();
    };
    free_all(shapes_);
    free_all(files_);
    free_all(code_);
    free_all(texts_);
    vectors_.Clear();
    // Fonts have to be closed before TTF_Quit. An entry may be null, because Font remembers failed
    // opens too.
    for (auto& [_, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (white_) SDL_DestroyTexture(white_);
    if (ttf_ok_) TTF_Quit();
}

void SdlRenderer::Draw(const RenderList& list, const Letterbox& box) {
    // Advanced before anything is drawn, so that textures used in this frame carry its number.
    ++frame_;
    language_ = list.language;
    text_scale_ = list.textScale;
    drawn_.clear();
    // The clip left by the last frame is lifted so that the whole window is cleared to black,
    // which makes the letterbox bars. The clip set further down then keeps items that reach past
    // the design area off those bars.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const float s = box.scale;
    if (s != vector_scale_) {
        // Art made for the old window size would only be scaled: make it again, and
        // let the old sizes go so a resize does not pile them up.
        vectors_.Clear();
        vector_scale_ = s;
    }
    const float design_w = Screen::width(), design_h = Screen::height();
    SDL_Rect area{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                  static_cast<int>(std::lround(design_w * s)),
                  static_cast<int>(std::lround(design_h * s))};
    SDL_RenderSetClipRect(renderer_, &area);
    // The background as every other solid is drawn, through the white texture: a
    // software rasteriser compiles and keeps a program for each distinct state.
    const Color& bg = list.clearColor;
    // The white texture keeps the scale mode and mods of its last Blit, so they are all set again
    // here. Alpha is fixed at 255: the background is opaque whatever the clear colour's alpha.
    SDL_SetTextureScaleMode(white_, SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(white_, Byte(bg.r), Byte(bg.g), Byte(bg.b));
    SDL_SetTextureAlphaMod(white_, 255);
    SDL_RenderCopy(renderer_, white_, nullptr, &area);

    // List order is paint order: a later item covers an earlier one.
    for (std::size_t i = FirstVisibleItem(list, {design_w, design_h}); i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        Quad q;
        q.cx = box.x + item.center.x * s;
        // Design y counts up from the bottom and window y down from the top: with a design height
        // of 500, scale 2 and box.y 10, a centre at y 400 lands at 10 + 100 * 2 = 210. The angle
        // below changes sign because SDL turns clockwise for positive degrees.
        q.cy = box.y + (design_h - item.center.y) * s;
        q.w = item.size.x * s;
        q.h = item.size.y * s;
        q.angle = -item.rotation;
        // Only sprites are mirrored by this; DrawText builds its own quad without a flip, so words
        // stay readable.
        q.flip = static_cast<SDL_RendererFlip>((item.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                               (item.flipY ? SDL_FLIP_VERTICAL : 0));
        if (item.kind == DrawItem::Kind::Text)
            DrawText(item.text, item.fontSize * s, q.w, item.alignment, item.color, q, item, false);
        else
            DrawSprite(item, q, s);
    }
    if (frame_ % 120 == 0) Evict();
}

// Tries the sources of a picture in turn: a code-made texture, then the art file, then the
// sprite's shape. One that yields no texture falls through to the next, so a missing file still
// shows something. Labels go on art and shapes, not on code-made textures.
void SdlRenderer::DrawSprite(const DrawItem& item, const Quad& q, float scale) {
    // Nothing to see: no picture is made for it (a shutter scaled to nothing).
    if (item.color.a <= 0 || q.w < 0.5f || q.h < 0.5f) return;
    const Sprite* sp = item.sprite.get();
    // An item without a sprite is a plain rectangle in its own colour.
    if (!sp) {
        Blit(white_, 1, 1, q, item.color, item.fillAmount, false);
        return;
    }
    if (sp->texture) {
        if (Cached* c = CodeTexture(sp->texture)) {
            Blit(c->texture, c->w, c->h, q, item.color, item.fillAmount, false);
            return;
        }
    }
    if (!sp->file.empty()) {
        SDL_Texture* tex = nullptr;
        int tw = 0, th = 0;
        // Art over part of the sprite sits in its box; the placeholder fills the rest.
        Quad art = q;
        Vec2 art_size = sp->size;
        const Rect& fb = sp->file_box;
        if (fb.w > 0 && fb.h > 0) {
            // Pixels per design unit of this object, which may be stretched against its sprite: a
            // sprite 40 units high drawn 120 pixels high gives 3. Without a height the window's
            // scale stands in.
            float f = sp->size.y > 0 ? q.h / sp->size.y : scale;
            // The art's offset from the sprite's centre turns with the object. An offset of 10
            // units to the right at f = 3 and a screen angle of 90 degrees moves the art 30 pixels
            // down.
            double a = q.angle * M_PI / 180.0;
            float dx = fb.x * f, dy = -fb.y * f;
            art.cx += static_cast<float>(dx * std::cos(a) - dy * std::sin(a));
            art.cy += static_cast<float>(dx * std::sin(a) + dy * std::cos(a));
            art.w = fb.w * f;
            art.h = fb.h * f;
            art_size = {fb.w, fb.h};
        }
        if (IsVectorFile(sp->file)) {
            // raster_scale changes how many pixels the art is rasterised with, not the size it is
            // drawn at, which stays art.w x art.h.
            if (const Raster* r = VectorTexture(sp->file, art_size, {art.w * sp->raster_scale, art.h * sp->raster_scale}))
                tex = r->texture, tw = r->w, th = r->h;
        } else if (Cached* c = FileTexture(sp->file)) {
            tex = c->texture, tw = c->w, th = c->h;
        }
        if (tex) {
            if (fb.w > 0 && fb.h > 0) DrawShape(item, *sp, q, scale);
            Blit(tex, tw, th, art, item.color, item.fillAmount, false);
            // Words on art are white unless the sprite names a colour, and take the item's tint
            // and alpha so that they fade along with the picture.
            Color words = sp->label_color ? Color(*sp->label_color) : Color::White();
            words.r *= item.color.r, words.g *= item.color.g, words.b *= item.color.b;
            words.a *= item.color.a;
            DrawLabel(item, *sp, q, words, scale);
            return;
        }
    }
    DrawShape(item, *sp, q, scale);
    Color base = sp->color;
    Color tint{base.r * item.color.r, base.g * item.color.g, base.b * item.color.b,
               base.a * item.color.a};
    if (tint.a > 0) {
        // Dark words on light shapes, light on dark; a frame's words sit on what lies below.
        float lum = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
        // Brightness is judged from the sprite's own colour, before the item's tint: pure green
        // weighs 0.59 and gets dark words, pure red 0.3 and gets white ones.
        bool dark_words = sp->shape != SpriteShape::Frame && sp->shape != SpriteShape::None
                              ? lum > 0.55f
                              : false;
        Color words = dark_words ? Color{0.08f, 0.08f, 0.08f, tint.a} : Color{1, 1, 1, tint.a};
        if (sp->label_color) {
            // The chosen colour is kept as it is here and only its alpha follows the tint, unlike
            // the words drawn over art.
            words = *sp->label_color;
            words.a *= tint.a;
        }
        DrawLabel(item, *sp, q, words, scale);
    }
}

void SdlRenderer::DrawShape(const DrawItem& item, const Sprite& sp, const Quad& q, float scale) {
    Color base = sp.color;
    Color tint{base.r * item.color.r, base.g * item.color.g, base.b * item.color.b,
               base.a * item.color.a};
    // The mask is made at the whole-pixel size it is shown at, so an upright one is copied pixel
    // for pixel. These sizes are also the cache key: a shape that grows gets a new mask at each
    // pixel size.
    int w = std::max(1, static_cast<int>(std::lround(q.w)));
    int h = std::max(1, static_cast<int>(std::lround(q.h)));
    switch (sp.shape) {
        case SpriteShape::None:
            break;
        case SpriteShape::Rect:
            Blit(white_, 1, 1, q, tint, item.fillAmount, false);
            break;
        default: {
            // A frame's border is at least one pixel, so it survives small windows; at scale 2 it
            // is 3 pixels. The other shapes pass 0, so the border does not split their cache
            // entries.
            int border = sp.shape == SpriteShape::Frame
                             ? std::max(1, static_cast<int>(std::lround(kFrameBorder * scale)))
                             : 0;
            if (Cached* c = ShapeTexture(sp.shape, w, h, border))
                Blit(c->texture, c->w, c->h, q, tint, item.fillAmount, false);
        }
    }
}

// Centres the item's label on the quad, or in the sprite's label box when it has one. words
// arrives with the tint's alpha already worked in.
void SdlRenderer::DrawLabel(const DrawItem& item, const Sprite& sp, const Quad& q, Color words,
                            float scale) {
    if (item.label.empty() || words.a <= 0) return;
    // Pixels per design unit of this quad: the window's scale times the object's.
    float f = sp.size.y > 0 ? q.h / sp.size.y : scale;
    Quad box = q;
    if (sp.label_box.w > 0 && sp.label_box.h > 0) {
        // The box turns with the picture; y is up in design units, down on screen.
        double a = q.angle * M_PI / 180.0;
        float dx = sp.label_box.x * f, dy = -sp.label_box.y * f;
        box.cx += static_cast<float>(dx * std::cos(a) - dy * std::sin(a));
        box.cy += static_cast<float>(dx * std::sin(a) + dy * std::cos(a));
        box.w = sp.label_box.w * f;
        box.h = sp.label_box.h * f;
    }
    // A size given by the sprite scales with the object. Otherwise the label takes kLabelSize,
    // held to 45% of the box height: at scale 2 in a box 30 pixels high, min(16, 13.5) gives 13.5.
    float px = sp.label_size > 0 ? sp.label_size * f : std::min(kLabelSize * scale, box.h * 0.45f);
    // Without a label box the words keep 4% of the width free on each side; an explicit box is
    // used in full.
    float wrap = sp.label_box.w > 0 ? box.w : box.w * 0.92f;
    if (px >= 4) DrawText(item.label, px, wrap, TextAlign::Center, words, box, item, true);
}

// Gives the raster of an SVG file for this size, making it when the cache asks for one. Null means
// the caller has to draw the shape instead.
const SdlRenderer::Raster* SdlRenderer::VectorTexture(const std::string& file, Vec2 design,
                                                       Vec2 pixels) {
    RasterSize want = RasterSizeFor(design, pixels);
    auto found = vectors_.Find(file, want, frame_);
    if (!found.make) return found.raster;
    auto path = DataRoot() / file;
    // Failures from here on leave through this, so that they are logged and marked in the cache.
    // It does not free the texture; once that exists it must be destroyed first.
    auto fail = [&](const std::string& why) -> const Raster* {
        Debug::Log("sprites: cannot draw " + path.string() + ": " + why);
        vectors_.MarkFailed(file);
        return nullptr;
    };
    const auto read = ReadFileText(path);
    if (!read) return fail("no such file");
    const std::string& svg = *read;
    Raster r;
    r.w = want.w;
    r.h = want.h;
    r.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, r.w, r.h);
    if (!r.texture) return fail(SDL_GetError());
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    // Strip by strip: the pixels on their way to the texture stay small.
    const int strip = std::max(1, kStripPixels / want.w);
    for (int row = 0; row < want.h; row += strip) {
        // The last strip takes what is left: 150 rows in strips of 64 go as 64, 64 and 22.
        int rows = std::min(strip, want.h - row);
        std::string band = SvgRows(svg, want, row, row + rows);
        // The stream reads band's memory without copying it, so band has to live until the stream
        // is closed. Loading does not close the stream; that is done here whether or not it
        // worked.
        SDL_RWops* rw = band.empty() ? nullptr : SDL_RWFromConstMem(band.data(), static_cast<int>(band.size()));
        SDL_Surface* surf = rw ? IMG_LoadSizedSVG_RW(rw, want.w, rows) : nullptr;
        if (rw) SDL_RWclose(rw);
        // SDL_UpdateTexture copies raw bytes, so the surface must have the texture's format. If
        // the conversion fails surf becomes null and the check below deals with it.
        if (surf && surf->format->format != SDL_PIXELFORMAT_RGBA32) {
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surf);
            surf = conv;
        }
        if (!surf) {
            // One bad strip drops the whole raster, so a half-drawn picture is never stored.
            SDL_DestroyTexture(r.texture);
            return fail(band.empty() ? "no <svg> element with a viewBox" : IMG_GetError());
        }
        // Held to the smaller of surface and strip, so that the copy neither reads past the
        // surface nor writes past the texture.
        SDL_Rect dst{0, row, std::min(surf->w, want.w), std::min(surf->h, rows)};
        SDL_UpdateTexture(r.texture, &dst, surf->pixels, surf->pitch);
        SDL_FreeSurface(surf);
    }
    return vectors_.Store(file, want, r, frame_);
}

// Draws text centred on the quad at its texture's own size, never stretched to the box, and
// records where it went in drawn_. The quad's height only limits how far FittedText may enlarge
// it.
void SdlRenderer::DrawText(const std::string& text, float font_px, float wrap_px,
                           TextAlign align, Color color, const Quad& q, const DrawItem& item,
                           bool label) {
    int px = static_cast<int>(std::lround(font_px));
    if (px < 3 || text.empty() || color.a <= 0) return;
    const int wrap = static_cast<int>(std::lround(wrap_px));
    int drawn_px = px;
    // drawn_px comes back as the size really used, which may be above px when the text scale
    // enlarges it.
    Cached* c = FittedText(text, px, q.h, wrap, align, drawn_px);
    if (!c) return;
    Quad tq{q.cx, q.cy, static_cast<float>(c->w), static_cast<float>(c->h), q.angle, SDL_FLIP_NONE};
    Blit(c->texture, c->w, c->h, tq, color, 1, true);
    DrawnText d;
    d.text = text;
    d.object = item.object;
    d.box_x = q.cx - q.w / 2;
    d.box_y = q.cy - q.h / 2;
    d.box_w = q.w;
    d.box_h = q.h;
    // The texture is as wide as the wrap box, so the record is narrowed to the widest line: in a
    // texture 200 wide with 80 of ink, the shift is 0 for left, 60 for centred and 120 for right.
    // Rotation is left out of the recorded positions.
    const float left = q.cx - static_cast<float>(c->w) / 2;
    const float shift = align == TextAlign::Left    ? 0
                        : align == TextAlign::Right ? static_cast<float>(c->w - c->ink_w)
                                                    : static_cast<float>(c->w - c->ink_w) / 2;
    d.x = left + shift;
    d.y = q.cy - static_cast<float>(c->h) / 2;
    d.w = static_cast<float>(c->ink_w);
    d.h = static_cast<float>(c->h);
    d.px = drawn_px;
    d.base_px = px;
    d.label = label;
    drawn_.push_back(std::move(d));
}

// Picks the largest size between the asked one and its scaled size whose wrapped text fits the box
// height. A scale below 1 never shrinks text, and the asked size is accepted even if it overflows.
SdlRenderer::Cached* SdlRenderer::FittedText(const std::string& text, int font_px, float box_h,
                                             int wrap_px, TextAlign align, int& drawn_px) {
    const int want = std::max(font_px, static_cast<int>(std::lround(static_cast<float>(font_px) * text_scale_)));
    drawn_px = font_px;
    if (want == font_px) return TextTexture(text, font_px, wrap_px, align);
    const int box = static_cast<int>(std::floor(box_h));
    auto key = std::make_tuple(text, font_px, box, wrap_px, static_cast<int>(align), language_);
    if (auto it = fitted_.find(key); it != fitted_.end()) {
        drawn_px = it->second;
        return TextTexture(text, drawn_px, wrap_px, align);
    }
    // Larger first; a box with no height (a bare text) takes the full size.
    Cached* c = nullptr;
    // Size 20 at text scale 1.3 tries 26, 25 and so on down to 20. Each try makes a texture that
    // stays in texts_ until it is swept, which is why the outcome is remembered.
    for (int px = want; px >= font_px; --px) {
        c = TextTexture(text, px, wrap_px, align);
        drawn_px = px;
        if (!c || box <= 0 || c->h <= box) break;
    }
    if (fitted_.size() > 4096) fitted_.clear();  // changing texts (digits) must not pile up
    fitted_[key] = drawn_px;
    return c;
}

// Draws a texture, or its left part when fill is below 1, tinted and turned about the quad's
// centre. exact keeps the given size and rounds only the position, so that text maps pixel to
// pixel.
void SdlRenderer::Blit(SDL_Texture* tex, int tex_w, int tex_h, const Quad& q, Color color,
                       float fill, bool exact) {
    if (!tex || q.w <= 0 || q.h <= 0 || color.a <= 0) return;
    fill = std::clamp(fill, 0.0f, 1.0f);
    SDL_Rect src{0, 0, tex_w, tex_h};
    float w = q.w, cx = q.cx, cy = q.cy;
    if (fill < 1) {
        // Filled from the object's left edge, which turns with it.
        if (tex_w > 1) src.w = std::max(1, static_cast<int>(std::lround(tex_w * fill)));
        // The source is cropped by the same share, so the picture is cut off and not squeezed.
        // With w 100 and fill 0.25, cut is 75 and the centre moves 37.5 towards the left edge,
        // along the turned axis, which keeps that edge in place.
        float cut = w * (1 - fill);
        double a = q.angle * M_PI / 180.0;
        cx -= static_cast<float>(std::cos(a)) * cut / 2;
        cy -= static_cast<float>(std::sin(a)) * cut / 2;
        w -= cut;
    }
    SDL_FRect dst{cx - w / 2, cy - q.h / 2, w, q.h};
    bool upright = q.angle == 0;
    if (upright) {
        // Whole pixels: edges stay sharp and neighbours meet without seams.
        float x0 = std::round(dst.x), y0 = std::round(dst.y);
        // Both edges are rounded instead of the width: a quad from 10.4 to 30.7 covers 10 to 31,
        // and a neighbour that starts at 30.7 also starts at 31.
        float x1 = exact ? x0 + w : std::round(dst.x + dst.w);
        float y1 = exact ? y0 + q.h : std::round(dst.y + dst.h);
        // At least one pixel each way, so a thin line does not round away.
        dst = {x0, y0, std::max(1.0f, x1 - x0), std::max(1.0f, y1 - y0)};
    }
    // Nearest is exact when one texel meets one pixel, and a single white pixel has nothing to
    // smooth; scaled or turned pictures are filtered. Mode and mods stay on a texture, and cached
    // ones are shared, so each draw sets them anew.
    bool native = std::fabs(dst.w - src.w) < 0.5f && std::fabs(dst.h - src.h) < 0.5f;
    SDL_SetTextureScaleMode(tex, upright && (native || tex == white_) ? SDL_ScaleModeNearest
                                                                      : SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(tex, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(tex, Byte(color.a));
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, q.angle, nullptr, q.flip);
}

// Masks are white and shared by all colours, since Blit applies the tint. A failure is not
// remembered, so the next draw tries again.
SdlRenderer::Cached* SdlRenderer::ShapeTexture(SpriteShape shape, int w, int h, int border) {
    auto key = std::make_tuple(static_cast<int>(shape), w, h, border);
    auto it = shapes_.find(key);
    if (it == shapes_.end()) {
        SDL_Surface* surf = MakeShape(shape, w, h, border);
        if (!surf) return nullptr;
        Cached c;
        c.texture = SDL_CreateTextureFromSurface(renderer_, surf);
        c.w = w;
        c.h = h;
        SDL_FreeSurface(surf);
        if (!c.texture) return nullptr;
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        it = shapes_.emplace(key, c).first;
    }
    it->second.used = frame_;
    return &it->second;
}

SdlRenderer::Cached* SdlRenderer::FileTexture(const std::string& file) {
    auto it = files_.find(file);
    if (it == files_.end()) {
        Cached c;
        auto path = DataRoot() / file;
        // A missing file passes without a log line; one that exists but will not load is logged
        // once, since its empty entry is kept.
        if (std::filesystem::exists(path)) {
            c.texture = IMG_LoadTexture(renderer_, path.string().c_str());
            if (!c.texture) Debug::Log("sprites: cannot load " + path.string() + ": " + IMG_GetError());
        }
        if (c.texture) {
            SDL_QueryTexture(c.texture, nullptr, nullptr, &c.w, &c.h);
            SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        }
        // A missing file is remembered too, so the placeholder serves without retrying.
        it = files_.emplace(file, c).first;
    }
    it->second.used = frame_;
    return it->second.texture ? &it->second : nullptr;
}

// Keeps an SDL copy of a texture whose pixels are set by code, and uploads them again only when
// its version changes.
SdlRenderer::Cached* SdlRenderer::CodeTexture(const std::shared_ptr<Texture>& tex) {
    auto it = code_.find(tex.get());
    // The key is a bare address, which a new Texture may take over once the old one is gone; the
    // expired source reveals that. A changed size also needs a new SDL texture, as its dimensions
    // are fixed.
    if (it != code_.end() && (it->second.source.expired() || it->second.w != tex->width() ||
                              it->second.h != tex->height())) {
        SDL_DestroyTexture(it->second.texture);
        code_.erase(it);
        it = code_.end();
    }
    if (it == code_.end()) {
        Cached c;
        c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                      tex->width(), tex->height());
        if (!c.texture) return nullptr;
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        c.w = tex->width();
        c.h = tex->height();
        // Held weakly, so the cache does not keep the Texture alive.
        c.source = tex;
        c.version = tex->version() + 1;  // forces the first upload
        it = code_.emplace(tex.get(), c).first;
    }
    Cached& c = it->second;
    if (c.version != tex->version()) {
        // Texture rows count from the bottom; SDL's from the top.
        std::vector<Color32> flipped(tex->pixels().size());
        // In a texture 3 rows high, row 0 goes to row 2 and row 1 stays.
        for (int y = 0; y < c.h; ++y)
            std::copy_n(tex->pixels().begin() + static_cast<std::ptrdiff_t>(y) * c.w, c.w,
                        flipped.begin() + static_cast<std::ptrdiff_t>(c.h - 1 - y) * c.w);
        SDL_UpdateTexture(c.texture, nullptr, flipped.data(), c.w * 4);
        c.version = tex->version();
    }
    c.used = frame_;
    return &c;
}

TTF_Font* SdlRenderer::Font(int which, int px) {
    if (!ttf_ok_) return nullptr;
    // With one script's font missing the other serves for both. The key is made after the swap, so
    // the two share one open font for each size.
    if (font_paths_[which].empty()) which = which == kCjk ? kLatin : kCjk;
    if (font_paths_[which].empty()) return nullptr;
    auto key = std::make_pair(which, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(font_paths_[which].c_str(), px);
    if (!f) Debug::Log("text: cannot open " + font_paths_[which] + ": " + TTF_GetError());
    // A failed open is stored as null, so it is logged once for each size. Fonts are not swept;
    // they stay open until the destructor.
    return fonts_[key] = f;
}

// Renders wrapped text in white as one texture: breaks it into lines, splits each line into runs
// of one font, measures them, then blits the runs onto a clear surface. Colour is left to Blit, so
// one texture serves all tints.
SdlRenderer::Cached* SdlRenderer::TextTexture(const std::string& text, int px, int wrap_px,
                                              TextAlign align) {
    // The language belongs to the key because line breaking takes it into account.
    auto key = std::make_tuple(text, px, wrap_px, static_cast<int>(align), language_);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.used = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    // Entered before any work: an early return below leaves an entry without a texture, and later
    // calls get null at once instead of trying again.
    Cached& entry = texts_[key];
    entry.used = frame_;
    TTF_Font* fonts[2] = {Font(kLatin, px), Font(kCjk, px)};
    if (!fonts[kLatin] && !fonts[kCjk]) return nullptr;
    // From here on both places hold a font, so the code below can index either without a check.
    if (!fonts[kLatin]) fonts[kLatin] = fonts[kCjk];
    if (!fonts[kCjk]) fonts[kCjk] = fonts[kLatin];

    // ASCII skips the glyph lookup. Other characters outside CJK, such as accented letters, use
    // the Latin font if it has them and the CJK font otherwise.
    auto font_of = [&](char32_t c) {
        if (IsCjk(c)) return kCjk;
        if (c < 0x80) return kLatin;
        return TTF_GlyphIsProvided32(fonts[kLatin], c) ? kLatin : kCjk;
    };
    auto advance = [&](char32_t c) {
        int adv = 0;
        TTF_GlyphMetrics32(fonts[font_of(c)], c, nullptr, nullptr, nullptr, nullptr, &adv);
        return static_cast<float>(adv);
    };
    std::u32string u = DecodeUtf8(text);
    // A wrap width of 0 or less sets no limit on the line width.
    float width = wrap_px > 0 ? static_cast<float>(wrap_px) : std::numeric_limits<float>::infinity();
    std::vector<std::u32string> lines = breaker_.WrapLines(u, width, advance, language_);

    // Each line as runs of one font, measured; the block is as wide as the box.
    struct Run {
        int font;
        std::string utf8;
        int w;
    };
    std::vector<std::vector<Run>> runs(lines.size());
    std::vector<int> line_w(lines.size(), 0);
    // Starts at the wrap width so that lines align against the whole box, and grows if a line
    // turns out wider. At least 1, since a surface needs a width.
    int block_w = std::max(wrap_px, 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t a = 0;
        const auto& line = lines[i];
        while (a < line.size()) {
            int f = font_of(line[a]);
            // Spaces join the run before them, whatever its font: a Latin word, a space and two
            // kanji make two runs, the first ending in the space.
            std::size_t b = a + 1;
            while (b < line.size() && (line[b] == U' ' || font_of(line[b]) == f)) ++b;
            Run r{f, EncodeUtf8(std::u32string_view(line).substr(a, b - a)), 0};
            int h = 0;
            TTF_SizeUTF8(fonts[f], r.utf8.c_str(), &r.w, &h);
            line_w[i] += r.w;
            runs[i].push_back(std::move(r));
            a = b;
        }
        block_w = std::max(block_w, line_w[i]);
    }
    int ascent = std::max(TTF_FontAscent(fonts[kLatin]), TTF_FontAscent(fonts[kCjk]));
    int skip = std::max(TTF_FontLineSkip(fonts[kLatin]), TTF_FontLineSkip(fonts[kCjk]));
    int height = std::max(TTF_FontHeight(fonts[kLatin]), TTF_FontHeight(fonts[kCjk]));
    // The last line needs only the font height, not a full skip: 3 lines with skip 24 and height
    // 22 take 70 pixels. This relies on at least one line, as does the widest-line search below.
    int block_h = skip * static_cast<int>(lines.size() - 1) + height;

    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, block_w, block_h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    // White and clear, so blended glyph edges stay white rather than going grey.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int x = align == TextAlign::Left     ? 0
                : align == TextAlign::Right ? block_w - line_w[i]
                                            : (block_w - line_w[i]) / 2;
        int top = static_cast<int>(i) * skip;
        for (const Run& r : runs[i]) {
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(fonts[r.font], r.utf8.c_str(), white);
            if (glyphs) {
                // Lowers the font with the smaller ascent so that mixed runs share a baseline:
                // with ascents 19 and 17 the second font's glyphs start 2 pixels further down.
                SDL_Rect at{x, top + ascent - TTF_FontAscent(fonts[r.font]), glyphs->w, glyphs->h};
                // Blended, not copied, so that the clear pixels of one run do not wipe out the
                // edge of the one before.
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(glyphs, nullptr, block, &at);
                SDL_FreeSurface(glyphs);
            }
            // Moves on by the measured width even when a run could not be rendered, so the rest of
            // the line keeps its place.
            x += r.w;
        }
    }
    entry.texture = SDL_CreateTextureFromSurface(renderer_, block);
    entry.w = block_w;
    entry.h = block_h;
    entry.ink_w = *std::max_element(line_w.begin(), line_w.end());
    SDL_FreeSurface(block);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return &entry;
}

// Frees textures that have gone unused for long. Draw calls it every 120 frames, so they live
// somewhat beyond the limit: one last used on frame 100 is too recent at 360 and goes at 480.
void SdlRenderer::Evict() {
    auto sweep = [this](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (frame_ - it->second.used > kKeepFrames) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                // Erasing returns the next entry, so the loop goes on from there. A text entry
                // without a texture goes as well, after which that text is tried afresh.
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(shapes_);
    sweep(code_);
    sweep(texts_);
    vectors_.Sweep(frame_, kVectorKeepFrames);
    // Bitmap files stay: they are few and reloading them would stall a frame.
}

}  // namespace vemra
