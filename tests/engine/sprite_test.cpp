// Sprite entries of sprites.json and the choice of which vector rasters to make,
// keep and borrow. Nothing here rasterises.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/sprite_library.h"
#include "engine/sprite_raster.h"

namespace vemra {
namespace {

TEST(SpriteEntry, ReadsArtAndPlaceholderKeys) {
    Sprite s;
    std::string error;
    auto entry = Json::parse(R"({"size": [100, 22], "color": [70, 60, 60, 235], "shape": "roundrect",
        "label": "@title_start", "file": "art/title/button.svg",
        "label_box": [4, -1, 80, 16], "label_size": 9, "label_color": [219, 229, 239],
        "file_box": [0, 2, 60, 18], "raster_scale": 0.5})");
    ASSERT_TRUE(ParseSpriteEntry("title/start", entry, s, error)) << error;
    EXPECT_EQ(s.name, "title/start");
    EXPECT_EQ(s.size.x, 100);
    EXPECT_EQ(s.size.y, 22);
    EXPECT_EQ(s.color, (Color32{70, 60, 60, 235}));
    EXPECT_EQ(s.shape, SpriteShape::RoundRect);
    EXPECT_EQ(s.label, "@title_start");
    EXPECT_EQ(s.file, "art/title/button.svg");
    EXPECT_TRUE(IsVectorFile(s.file));
    EXPECT_EQ(s.label_box.x, 4);
    EXPECT_EQ(s.label_box.y, -1);
    EXPECT_EQ(s.label_box.w, 80);
    EXPECT_EQ(s.label_box.h, 16);
    EXPECT_EQ(s.label_size, 9);
    ASSERT_TRUE(s.label_color.has_value());
    EXPECT_EQ(*s.label_color, (Color32{219, 229, 239, 255}));
    EXPECT_EQ(s.file_box.y, 2);
    EXPECT_EQ(s.file_box.w, 60);
    EXPECT_EQ(s.raster_scale, 0.5f);

    // A bare entry is a default placeholder with no art and automatic words.
    ASSERT_TRUE(ParseSpriteEntry("x", Json::object(), s, error));
    EXPECT_TRUE(s.file.empty());
    EXPECT_FALSE(s.label_color.has_value());
    EXPECT_EQ(s.label_box.w, 0);
    EXPECT_EQ(s.label_size, 0);
    EXPECT_EQ(s.file_box.w, 0);
    EXPECT_EQ(s.raster_scale, 1);
}

TEST(SpriteEntry, RefusesWrongValues) {
    const char* bad[] = {
        R"([1, 2])",
        R"({"size": [10]})",
        R"({"color": [300, 0, 0]})",
        R"({"color": [1, 2]})",
        R"({"color": [0.5, 0, 0]})",
        R"({"file": "/etc/passwd.svg"})",
        R"({"file": "../outside.svg"})",
        R"({"file": 3})",
        R"({"label_box": [0, 0, 10]})",
        R"({"label_color": "white"})",
        R"({"file_box": [1, 2]})",
        R"({"raster_scale": 0})",
        R"({"raster_scale": 2})",
    };
    for (const char* text : bad) {
        Sprite s;
        std::string error;
        EXPECT_FALSE(ParseSpriteEntry("bad", Json::parse(text), s, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// A floor's pictures may live in a file of their own under data/sprites/; a name
// given twice keeps its first entry and is reported.
TEST(SpriteLibraryFiles, FloorFilesAddToTheMainOneAndNeverOverride) {
    const auto root = std::filesystem::temp_directory_path() / "vemra_sprite_files";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "sprites");
    std::ofstream(root / "sprites.json") << R"({"shared": {"size": [10, 10]}})";
    std::ofstream(root / "sprites" / "2f.json") << R"({"2f/plate": {"size": [20, 8]}, "shared": {"size": [99, 99]}})";
    SetDataRoot(root);
    SpriteLibrary::Reset();
    Debug::SetEcho(false);
    Debug::Clear();
    ASSERT_TRUE(SpriteLibrary::Has("2f/plate"));
    EXPECT_EQ(SpriteLibrary::Get("shared")->size, Vec2(10, 10));
    bool reported = false;
    for (const auto& line : Debug::TakeLines())
        reported |= line.find("2f.json: shared: named in another sprite file too") != std::string::npos;
    EXPECT_TRUE(reported);
    SetDataRoot("");
    SpriteLibrary::Reset();
    std::filesystem::remove_all(root);
}

TEST(SpriteEntry, EveryArtFileNamedInTheGameExistsAndIsSvgTheRasteriserCanDraw) {
    SetDataRoot("");
    Json doc = Json::object();
    std::vector<std::filesystem::path> files{DataRoot() / "sprites.json"};
    if (std::filesystem::is_directory(DataRoot() / "sprites"))
        for (const auto& e : std::filesystem::directory_iterator(DataRoot() / "sprites")) files.push_back(e.path());
    for (const auto& file : files) {
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        doc.update(Json::parse(in));
    }
    // Elements and attributes the rasteriser ignores: a file using them draws wrong
    // on the phone without an error anywhere.
    const char* unsupported[] = {"<text", "<image", "<use", "<filter", "<mask", "<clipPath",
                                 "<pattern", "<style", "<symbol", "href=", "filter=", "mask=",
                                 "clip-path=", "class="};
    for (auto& [name, d] : doc.items()) {
        Sprite s;
        std::string error;
        ASSERT_TRUE(ParseSpriteEntry(name, d, s, error)) << name << ": " << error;
        if (s.file.empty()) continue;
        auto path = DataRoot() / s.file;
        ASSERT_TRUE(std::filesystem::exists(path)) << name << ": no file " << path;
        if (!IsVectorFile(s.file)) continue;
        std::ifstream f(path);
        std::string svg((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_NE(svg.find("viewBox"), std::string::npos) << s.file;
        for (const char* u : unsupported) EXPECT_EQ(svg.find(u), std::string::npos) << s.file << " uses " << u;
    }
}

TEST(RasterSize, FollowsTheQuadAtThePicturesOwnProportions) {
    struct Case {
        Vec2 design, quad;
        RasterSize want;
    } cases[] = {
        {{16, 16}, {64, 64}, {64, 64}},      // 4 pixels a unit
        {{180, 320}, {720, 1280}, {720, 1280}},
        {{100, 22}, {250, 55}, {250, 55}},   // 2.5 a unit
        {{100, 22}, {110, 24.2f}, {110, 24}},  // a button scaled by 1.1
        {{16, 24}, {64, 48}, {64, 96}},      // squashed: drawn from the larger scale, not blown up
        {{10, 10}, {0, 0}, {1, 1}},          // never empty
        {{180, 320}, {9000, 16000}, {2304, 4096}},  // capped
    };
    for (const auto& c : cases) {
        RasterSize got = RasterSizeFor(c.design, c.quad);
        EXPECT_EQ(got.w, c.want.w) << c.design.x << "x" << c.design.y << " in " << c.quad.x << "x" << c.quad.y;
        EXPECT_EQ(got.h, c.want.h) << c.design.x << "x" << c.design.y << " in " << c.quad.x << "x" << c.quad.y;
    }
}

// Rasters are ints here: the cache only decides, the renderer draws.
struct Counted {
    std::vector<int> freed;
    RasterCache<int> cache{[this](int& r) { freed.push_back(r); }};
};

TEST(RasterCache, MakesEachSizeOnceAndReusesItForEveryDraw) {
    Counted c;
    auto first = c.cache.Find("a.svg", {64, 64}, 1);
    EXPECT_TRUE(first.make) << "nothing made yet: rasterise at once";
    c.cache.Store("a.svg", {64, 64}, 1, 1);
    for (long frame = 1; frame < 5; ++frame) {
        auto again = c.cache.Find("a.svg", {64, 64}, frame);
        EXPECT_FALSE(again.make);
        ASSERT_NE(again.raster, nullptr);
        EXPECT_EQ(*again.raster, 1);
    }
    // Another file, same size: its own raster.
    EXPECT_TRUE(c.cache.Find("b.svg", {64, 64}, 5).make);
    EXPECT_EQ(c.cache.count(), 1u);
    EXPECT_EQ(c.cache.pixels(), 64u * 64u);
}

TEST(RasterCache, ASizeThatChangesEveryFrameBorrowsASteadyOneIsMade) {
    Counted c;
    c.cache.Store("btn.svg", {100, 22}, 1, 0);
    // A scale tween: a new size each frame borrows the nearest made raster, larger first.
    c.cache.Store("btn.svg", {120, 26}, 2, 0);
    long frame = 1;
    for (RasterSize s : {RasterSize{104, 23}, RasterSize{108, 24}, RasterSize{112, 25}}) {
        auto l = c.cache.Find("btn.svg", s, frame++);
        EXPECT_FALSE(l.make) << s.w;
        ASSERT_NE(l.raster, nullptr);
        EXPECT_EQ(*l.raster, 2) << "the larger neighbour is borrowed for " << s.w;
    }
    auto small = c.cache.Find("btn.svg", {96, 21}, frame++);
    ASSERT_NE(small.raster, nullptr);
    EXPECT_EQ(*small.raster, 1);
    // The tween ends at 110 x 24: the second frame at that size makes it.
    EXPECT_FALSE(c.cache.Find("btn.svg", {110, 24}, frame++).make);
    EXPECT_TRUE(c.cache.Find("btn.svg", {110, 24}, frame++).make);
    // Two sizes drawn in the same frames are both steady.
    Counted d;
    d.cache.Store("heart.svg", {64, 64}, 1, 0);
    EXPECT_FALSE(d.cache.Find("heart.svg", {32, 32}, 1).make);
    EXPECT_FALSE(d.cache.Find("heart.svg", {48, 48}, 1).make);
    EXPECT_TRUE(d.cache.Find("heart.svg", {32, 32}, 2).make);
    EXPECT_TRUE(d.cache.Find("heart.svg", {48, 48}, 2).make);
}

TEST(RasterCache, MemoryStaysBounded) {
    Counted c;
    // A file keeps a few sizes; the least recently drawn goes.
    for (int i = 0; i < 6; ++i) c.cache.Store("a.svg", {10 + i, 10 + i}, i, i);
    EXPECT_EQ(c.cache.count(), RasterCache<int>::kSizesPerFile);
    EXPECT_EQ(c.freed, (std::vector<int>{0, 1}));
    // Rasters not drawn for a while are freed; drawn ones stay.
    c.freed.clear();
    c.cache.Find("a.svg", {15, 15}, 400);
    c.cache.Sweep(400, 300);
    EXPECT_EQ(c.cache.count(), 1u);
    EXPECT_EQ(std::set<int>(c.freed.begin(), c.freed.end()), (std::set<int>{2, 3, 4}));
    // A window resize forgets every size; a file that failed is not retried until then.
    c.cache.MarkFailed("broken.svg");
    EXPECT_FALSE(c.cache.Find("broken.svg", {8, 8}, 401).make);
    EXPECT_EQ(c.cache.Find("broken.svg", {8, 8}, 401).raster, nullptr);
    c.freed.clear();
    c.cache.Clear();
    EXPECT_EQ(c.freed, (std::vector<int>{5}));
    EXPECT_EQ(c.cache.count(), 0u);
    EXPECT_TRUE(c.cache.Find("broken.svg", {8, 8}, 402).make);
}

TEST(SvgRows, ShowsOneStripOfTheSamePictureAtTheSameScale) {
    const std::string svg =
        R"(<?xml version="1.0"?>)"
        "\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"180\" height=\"320\" viewBox=\"0 0 1800 3200\">"
        "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></svg>";
    struct Case {
        RasterSize size;
        int row0, row1;
        const char* root;  // the root element that replaces the original
    } cases[] = {
        {{540, 960}, 0, 120, R"(<svg xmlns="http://www.w3.org/2000/svg" width="540" height="120" viewBox="0 0 1800 400" preserveAspectRatio="none">)"},
        {{540, 960}, 840, 960, R"(<svg xmlns="http://www.w3.org/2000/svg" width="540" height="120" viewBox="0 2800 1800 400" preserveAspectRatio="none">)"},
        {{90, 160}, 0, 160, R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="160" viewBox="0 0 1800 3200" preserveAspectRatio="none">)"},
    };
    for (const auto& c : cases) {
        std::string out = SvgRows(svg, c.size, c.row0, c.row1);
        EXPECT_EQ(out.substr(0, out.find('\n') + 1), "<?xml version=\"1.0\"?>\n") << "the prologue stays";
        EXPECT_NE(out.find(c.root), std::string::npos) << out;
        EXPECT_NE(out.find("<rect x=\"0\""), std::string::npos) << "the drawing stays";
    }
    // Nothing to cut: no root, no viewBox, rows outside the picture.
    EXPECT_EQ(SvgRows("<g/>", {10, 10}, 0, 5), "");
    EXPECT_EQ(SvgRows(R"(<svg width="10" height="10"></svg>)", {10, 10}, 0, 5), "");
    EXPECT_EQ(SvgRows(svg, {10, 10}, 5, 11), "");
    EXPECT_EQ(SvgRows(svg, {10, 10}, 5, 5), "");
}

TEST(FirstVisibleItem, DrawingStartsAtTheLastPictureThatHidesTheWholeScreen) {
    auto sprite = [](SpriteShape shape, uint8_t alpha) {
        auto s = std::make_shared<Sprite>();
        s->shape = shape;
        s->color = {10, 10, 10, alpha};
        s->size = {180, 320};
        return s;
    };
    auto full = [](SpriteRef sp) {
        DrawItem it;
        it.center = {90, 160};
        it.size = {180, 320};
        it.sprite = std::move(sp);
        return it;
    };
    const Vec2 screen{180, 320};
    RenderList list;
    list.items.push_back(full(sprite(SpriteShape::Rect, 255)));  // a room's back wall
    DrawItem prop = full(sprite(SpriteShape::RoundRect, 255));
    prop.size = {40, 40};
    list.items.push_back(prop);
    EXPECT_EQ(FirstVisibleItem(list, screen), 0u);
    // An opaque full-screen rect over them (the caution screen) hides both.
    list.items.push_back(full(sprite(SpriteShape::Rect, 255)));
    EXPECT_EQ(FirstVisibleItem(list, screen), 2u);
    // These do not hide what lies below.
    auto see_through = [&](DrawItem it) {
        RenderList l = list;
        l.items.push_back(std::move(it));
        return FirstVisibleItem(l, screen);
    };
    DrawItem fading = full(sprite(SpriteShape::Rect, 255));
    fading.color.a = 0.5f;
    EXPECT_EQ(see_through(fading), 2u) << "a fade";
    EXPECT_EQ(see_through(full(sprite(SpriteShape::Rect, 110))), 2u) << "a dim";
    EXPECT_EQ(see_through(full(sprite(SpriteShape::RoundRect, 255))), 2u) << "rounded corners";
    DrawItem turned = full(sprite(SpriteShape::Rect, 255));
    turned.rotation = 3;
    EXPECT_EQ(see_through(turned), 2u) << "a tilted room";
    DrawItem shaken = full(sprite(SpriteShape::Rect, 255));
    shaken.center.x += 2;
    EXPECT_EQ(see_through(shaken), 2u) << "a room shaken aside";
    DrawItem words;
    words.kind = DrawItem::Kind::Text;
    words.center = {90, 160};
    words.size = {180, 320};
    EXPECT_EQ(see_through(words), 2u);
    // A plain opaque quad (the fade at full black) hides everything.
    DrawItem black;
    black.center = {90, 160};
    black.size = {200, 340};
    black.color = Color::Black();
    EXPECT_EQ(see_through(black), 3u);
}

}  // namespace
}  // namespace vemra
