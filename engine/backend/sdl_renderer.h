#pragma once
// Draws a render list with an SDL renderer: SVG art rasterised at the size it is
// drawn, PNG files, placeholder shapes, code-made textures and texts (a Latin and
// a CJK font, chosen per run of characters), at the window's real pixel scale.
// Backend-internal.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/backend/sdl_window.h"
#include "engine/render_list.h"
#include "engine/sprite_raster.h"
#include "engine/backend/text_wrap.h"

namespace vemra {

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Draw(const RenderList& list, const Letterbox& box);
    const std::vector<DrawnText>& drawnTexts() const { return drawn_; }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t version = 0;
        long used = 0;
        std::weak_ptr<Texture> source;  // code-made textures only
        int ink_w = 0;                   // texts: the widest line
    };
    struct Quad {
        float cx, cy, w, h;  // output pixels, y down
        double angle;        // SDL's: degrees clockwise
        SDL_RendererFlip flip;
    };

    struct Raster {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };

    void DrawSprite(const DrawItem& item, const Quad& q, float scale);
    void DrawLabel(const DrawItem& item, const Sprite& sp, const Quad& q, Color words, float scale);
    void DrawShape(const DrawItem& item, const Sprite& sp, const Quad& q, float scale);
    const Raster* VectorTexture(const std::string& file, Vec2 design, Vec2 pixels);
    void DrawText(const std::string& text, float font_px, float wrap_px, TextAlign align,
                  Color color, const Quad& q, const DrawItem& item, bool label);
    // The text at the player's size, stepped down until its lines fit the box's
    // height, but never below font_px.
    Cached* FittedText(const std::string& text, int font_px, float box_h, int wrap_px,
                       TextAlign align, int& drawn_px);
    void Blit(SDL_Texture* tex, int tex_w, int tex_h, const Quad& q, Color color, float fill,
              bool exact);
    Cached* ShapeTexture(SpriteShape shape, int w, int h, int border);
    Cached* FileTexture(const std::string& file);
    Cached* CodeTexture(const std::shared_ptr<Texture>& tex);
    Cached* TextTexture(const std::string& text, int px, int wrap_px, TextAlign align);
    TTF_Font* Font(int which, int px);
    void Evict();

    SDL_Renderer* renderer_;
    SDL_Texture* white_ = nullptr;
    long frame_ = 0;
    std::map<std::tuple<int, int, int, int>, Cached> shapes_;
    std::map<std::string, Cached, std::less<>> files_;
    RasterCache<Raster> vectors_;
    float vector_scale_ = 0;  // the window scale the vector rasters were made for
    std::map<const Texture*, Cached> code_;
    std::map<std::tuple<std::string, int, int, int, std::string>, Cached> texts_;  // + language
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::string font_paths_[2];  // Latin, CJK
    bool ttf_ok_ = false;
    LineBreaker breaker_;
    std::string language_;  // of the list being drawn
    float text_scale_ = 1;  // of the list being drawn
    std::vector<DrawnText> drawn_;
    // The size each text settled on, by text, size, box height, wrap, alignment, language.
    std::map<std::tuple<std::string, int, int, int, int, std::string>, int> fitted_;
};

}  // namespace vemra
