#pragma once
// What the window tests share: whether a real display is there, where pictures
// are kept, and reading a screenshot back as RGB pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/play.h"

namespace vemra::test {

// The phone-sized window every window test plays in.
inline PlayOptions PhoneWindow() {
    PlayOptions options;
    options.width = 360;
    options.height = 640;
    return options;
}

// A real display, not SDL's fallback that shows nothing.
inline bool HaveDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    std::string driver = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return driver != "offscreen" && driver != "dummy";
}

// $VEMRA_SCREENSHOT_DIR (or here), and sub under it; made if missing.
inline std::filesystem::path ShotDir(std::string_view sub = "") {
    const char* dir = std::getenv("VEMRA_SCREENSHOT_DIR");
    std::filesystem::path p = std::filesystem::path(dir ? dir : ".") / sub;
    std::filesystem::create_directories(p);
    return p;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;  // RGB, row by row
};

// Empty when the file cannot be read.
inline Picture LoadPicture(const std::filesystem::path& png) {
    Picture pic;
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    if (!raw) return pic;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(raw);
    pic.w = s->w;
    pic.h = s->h;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) pic.pixels.push_back(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(s);
    return pic;
}

// The share of pixels that differ (pictures of one size).
inline double Differ(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return a.empty() ? 0 : static_cast<double>(n) / static_cast<double>(a.size());
}

}  // namespace vemra::test
