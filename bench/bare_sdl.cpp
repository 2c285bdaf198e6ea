// The floor for `vemra play --stats`: the same window, presenting empty frames,
// measured the same way. Only SDL2, nothing of the game.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame_stats.h"

namespace {

using vemra::stats::Clock;
using vemra::stats::MillisecondsSinceProcessStart;
using vemra::stats::MsSince;
using vemra::stats::Percentile;

}  // namespace

int main(int argc, char** argv) {
    int w = 0, h = 0;
    for (int i = 1; i < argc; ++i) {
        // A malformed size leaves w or h at 0: "400" sets only the width, and the computed size
        // below then replaces both.
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &w, &h);
        // --stats is the only mode; accepted for the same command line as the game's.
    }
    // Stops SDL from making mouse events out of touches, and the next hint stops the reverse, so
    // one press is not reported twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_sdl: no display (%s)\n", SDL_GetError());
        return 1;
    }
    if (w <= 0 || h <= 0) {
        // These values remain in use if the display bounds cannot be read.
        SDL_Rect usable{0, 0, 720, 1280};
        SDL_GetDisplayUsableBounds(0, &usable);
        float fit = std::min(usable.w / 180.0f, usable.h * 0.9f / 320.0f);
        // Whole scales are preferred, but below 1 the fraction is kept because rounding down would
        // give a zero-sized window. A usable area of 1920x1040 gives min(10.67, 2.925), so scale 2
        // and a 360x640 window.
        float scale = fit >= 1 ? std::floor(fit) : fit;
        w = static_cast<int>(180 * scale);
        h = static_cast<int>(320 * scale);
    }
    SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                          h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // Also catches a failed window, since the renderer is then left null.
    if (!renderer) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    auto clear = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    };
    clear();
    SDL_RenderPresent(renderer);
    // Taken only after the first present returns, so the figure includes SDL and window set-up.
    double startup_ms = MillisecondsSinceProcessStart();
    std::vector<double> logic, draw, present;
    bool quit = false;
    // Each pass adds one sample to each list, so the size of logic counts the frames. A quit event
    // still lets its pass finish, which keeps the three lists equally long.
    while (!quit && logic.size() < 600) {
        auto t0 = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        logic.push_back(MsSince(t0));
        auto t1 = Clock::now();
        clear();
        draw.push_back(MsSince(t1));
        auto t2 = Clock::now();
        // With vsync this call may wait for the display, so that wait counts as present time and
        // not as draw time.
        SDL_RenderPresent(renderer);
        present.push_back(MsSince(t2));
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    std::printf("startup: %.1f ms from process start to the first presented frame (%s)\n", startup_ms,
                info.name);
    std::printf("frames: %zu  logic median %.3f ms p99 %.3f ms  draw median %.3f ms p99 %.3f ms"
                "  present median %.3f ms p99 %.3f ms\n",
                logic.size(), Percentile(logic, 0.5), Percentile(logic, 0.99), Percentile(draw, 0.5),
                Percentile(draw, 0.99), Percentile(present, 0.5), Percentile(present, 0.99));
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
