// SVG art in a real window (under Xvfb in ctest): rasterised at the window's own
// pixel scale, so an edge stays one pixel sharp at any size, with its words drawn
// over it. Without a display these tests are skipped.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/play.h"
#include "app/runner.h"
#include "engine/engine.h"
#include "engine/sprite_library.h"
#include "tests/app/window_support.h"

namespace vemra {
namespace {

using test::HaveDisplay;
using test::ShotDir;

void AddTestSprite(const char* name, const char* label) {
    Sprite s;
    s.name = name;
    s.size = {60, 60};
    s.color = {255, 0, 255, 255};  // the placeholder, should the art fail
    // Files are named from data/; the fixture lies beside it in the source tree.
    s.file = "../tests/fixtures/art/edge.svg";
    s.label = label;
    s.label_color = Color32{255, 0, 0, 255};
    s.label_size = 10;
    SpriteLibrary::Add(s);
}

struct Shot {
    SDL_Surface* s = nullptr;
    ~Shot() { SDL_FreeSurface(s); }
    uint32_t At(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
};

TEST(WindowArtTest, SvgArtIsSharpAtEveryWindowSizeAndCarriesItsWords) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    AddTestSprite("test/art_edge", "");
    AddTestSprite("test/art_words", "MMMM");
    struct Size {
        int w, h;
    } sizes[] = {{540, 960}, {720, 1280}};
    for (Size size : sizes) {
        PlayOptions options;
        options.probe = "empty";
        options.width = size.w;
        options.height = size.h;
        PlaySession session(options);
        std::string error;
        ASSERT_TRUE(session.Open(error)) << error;
        std::ostringstream out, err;
        Runner runner(session.engine(), out, err);
        ASSERT_EQ(runner.RunLine(std::string("load ") + VEMRA_TEST_FIXTURES + "/templates/art_probe.json", "test:1"),
                  kRunOk)
            << err.str();
        auto png = ShotDir() / ("art_" + std::to_string(size.w) + ".png");
        std::string file = png.string();
        session.Update(Engine::kFixedFrame);
        ASSERT_TRUE(session.Render(&file));
        Shot shot;
        SDL_Surface* raw = IMG_Load(file.c_str());
        ASSERT_NE(raw, nullptr);
        shot.s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(raw);
        ASSERT_EQ(shot.s->w, size.w);
        const float scale = size.w / 180.0f;
        // The edge picture's middle row: black, then white, meeting at the screen's centre.
        int y = static_cast<int>(size.h / 2 - 40 * scale);
        int x0 = static_cast<int>(size.w / 2 - 25 * scale), x1 = static_cast<int>(size.w / 2 + 25 * scale);
        int grey = 0, first_white = -1;
        for (int x = x0; x < x1; ++x) {
            uint32_t c = shot.At(x, y) & 0xFF;
            if (c > 8 && c < 247) ++grey;
            if (c >= 247 && first_white < 0) first_white = x;
        }
        EXPECT_LE(grey, 1) << size.w << ": a blurred edge means the art was scaled, not rasterised at this size";
        EXPECT_NEAR(first_white, size.w / 2, 1) << size.w;
        // The second picture carries its words in red over the black and white.
        int red = 0;
        int wy = static_cast<int>(size.h / 2 + 60 * scale);
        for (int dy = -static_cast<int>(6 * scale); dy <= static_cast<int>(6 * scale); ++dy)
            for (int x = x0; x < x1; ++x) {
                uint32_t c = shot.At(x, wy + dy);
                int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF;
                red += r > 150 && g < 90;
            }
        EXPECT_GT(red, static_cast<int>(20 * scale * scale)) << size.w << ": the label's words over the art";
    }
}

}  // namespace
}  // namespace vemra
