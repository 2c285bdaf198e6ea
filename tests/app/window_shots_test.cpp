// Screenshots of every window of the game, in English and in Japanese, taken in a
// real window (under Xvfb in ctest) and kept in VEMRA_SCREENSHOT_DIR. One session
// per language walks from the title through the windows, so the suite stays fast.
// Without a display these tests are skipped.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/play.h"
#include "app/runner.h"
#include "core/user_profile.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/store.h"
#include "tests/app/window_support.h"

namespace vemra {
namespace {

namespace fs = std::filesystem;

using test::HaveDisplay;
using test::ShotDir;

struct Picture {
    std::string name;
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;  // RGB
};

Picture Load(const fs::path& png, std::string name) {
    test::Picture pic = test::LoadPicture(png);
    return {std::move(name), pic.w, pic.h, std::move(pic.pixels)};
}

// The walk: runner lines, "shot NAME" to take a picture, "rub" for a finger
// swept over the hint viewer's mask.
const char* const kWalk[] = {
    "wait 1",
    "shot caution",
    "wait 3",
    "shot title",
    "new",
    "wait 0.4",
    "shot tutorial_page1",
    "tap-handler OnButtonRight",
    "wait 0.2",
    "tap-handler OnButtonRight",
    "wait 0.3",
    "shot tutorial_page3",
    "close",
    "wait 0.4",
    "goto 3",
    "wait 0.3",
    "tap-handler ClickItem",
    "wait 0.2",
    "shot item_dialog",
    "yes",
    "give 27",
    "give 25",
    "select 2",
    "wait 0.5",
    "shot inventory_selected",
    "select 0",
    "set kanamori_index 0",
    "set is_kanamori_awake true",
    "goto 9",
    "wait 0.3",
    "tap-handler OnClickGirl 0",
    "wait 0.3",
    "shot rescue_dialog",
    "no",
    "step 3",  // a game under way: saving is open, and the gate shows no tutorial
    "goto 1",
    "wait 0.4",
    "tap-handler OnButtonMenu",
    "wait 0.5",
    "shot menu",
    "tap-handler SavePoint 0",
    "wait 0.3",
    "shot save_confirm",
    "no",
    "wait 0.2",
    "tap-handler OnClickEndList",
    "wait 0.6",
    "shot end_list",
    "tap-handler OnCloseWindow",
    "tap-handler OnClickShare",
    "wait 0.3",
    "shot share_notice",
    "ok",
    "tap-handler OnClickClose",
    "wait 0.3",
    "tap-handler OnButtonGuide",
    "wait 0.3",
    "shot hint_viewer",
    "rub",
    "shot hint_rubbed",
    "close",
    "wait 0.3",
    "back",
    "wait 0.4",
    "shot quit_dialog",
};

// Pointer positions in screen units (the design space, origin bottom-left).
Vec2 OnScreen(Vec2 design) { return {design.x + 90, design.y + 160}; }

// A finger sweeping back and forth over the upper part of the mask, a few
// samples a row as a quick swipe gives.
void Rub(PlaySession& s) {
    Input& in = s.engine().input();
    in.PointerDown(OnScreen({-60, 60}));
    s.engine().RunFrames(1);
    for (int row = 0; row < 7; ++row) {
        const float y = 60.0f - static_cast<float>(row) * 12;
        const float from = row % 2 ? 60.0f : -60.0f;
        for (int i = 1; i <= 3; ++i) {
            in.PointerMove(OnScreen({from + (row % 2 ? -40.0f : 40.0f) * static_cast<float>(i), y}));
            s.engine().RunFrames(1);
        }
    }
    in.PointerUp(OnScreen({60, -24}));
    in.PointerMove(OnScreen({0, 150}));  // off the mask, so nothing more is rubbed
    s.engine().RunFrames(2);
}

std::vector<Picture> Walk(SystemLanguage lang, const std::string& suffix) {
    std::vector<Picture> pictures;
    KeyValueStore::OpenInMemory();
    UserProfile::ResetInstance();
    Application::OverrideSystemLanguage(lang);
    PlaySession session(test::PhoneWindow());
    std::string error;
    EXPECT_TRUE(session.Open(error)) << error;
    if (!session.closed()) {
        std::ostringstream out, err;
        Runner runner(session.engine(), out, err);
        int line = 0;
        for (const std::string step : kWalk) {
            ++line;
            if (step.rfind("shot ", 0) == 0) {
                const std::string name = step.substr(5) + suffix;
                const fs::path png = ShotDir() / (name + ".png");
                fs::remove(png);
                const std::string file = png.string();
                EXPECT_TRUE(session.Render(&file)) << name;
                pictures.push_back(Load(png, name));
            } else if (step == "rub") {
                Rub(session);
            } else {
                const int status = runner.RunLine(step, "walk:" + std::to_string(line));
                EXPECT_EQ(status, kRunOk) << step << "\n" << err.str();
                if (status != kRunOk) break;
            }
        }
    }
    Application::ClearSystemLanguageOverride();
    return pictures;
}

// Share of pixels in which two pictures differ.
double Differ(const Picture& a, const Picture& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return static_cast<double>(n) / static_cast<double>(std::max<std::size_t>(a.pixels.size(), 1));
}

TEST(WindowShotsTest, EveryWindowInBothLanguagesIsDrawnAndDistinct) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    std::vector<Picture> en = Walk(SystemLanguage::English, "");
    std::vector<Picture> ja = Walk(SystemLanguage::Japanese, "_ja");
    ASSERT_EQ(en.size(), ja.size());
    std::vector<const Picture*> all;
    for (const auto* set : {&en, &ja})
        for (const Picture& p : *set) {
            ASSERT_EQ(p.w, 360) << p.name;
            ASSERT_EQ(p.h, 640) << p.name;
            std::set<uint32_t> colours(p.pixels.begin(), p.pixels.end());
            // Drawn art, anti-aliased edges and words make hundreds of colours; a
            // blank or single-fill window makes a handful.
            EXPECT_GT(colours.size(), 100u) << p.name;
            all.push_back(&p);
        }
    for (std::size_t a = 0; a < all.size(); ++a)
        for (std::size_t b = a + 1; b < all.size(); ++b) {
            // The same window in the other language differs in its words only.
            const bool same_window = a % en.size() == b % en.size();
            EXPECT_GT(Differ(*all[a], *all[b]), same_window ? 0.003 : 0.03)
                << all[a]->name << " vs " << all[b]->name;
        }
    // The rubbing shows: the mask's upper part is gone, its lower part is not.
    for (const auto* set : {&en, &ja}) {
        const Picture* before = nullptr;
        const Picture* after = nullptr;
        for (const Picture& p : *set) {
            if (p.name.rfind("hint_viewer", 0) == 0) before = &p;
            if (p.name.rfind("hint_rubbed", 0) == 0) after = &p;
        }
        ASSERT_TRUE(before && after);
        auto at = [](const Picture& p, Vec2 design) {
            return p.pixels[static_cast<std::size_t>((160 - design.y) * 2) * 360 + static_cast<std::size_t>((design.x + 90) * 2)];
        };
        EXPECT_NE(at(*before, {0, 40}), at(*after, {0, 40})) << "rubbed";
        EXPECT_EQ(at(*before, {0, -66}), at(*after, {0, -66})) << "not rubbed";
    }
}

}  // namespace
}  // namespace vemra
