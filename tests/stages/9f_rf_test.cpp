// The 9F centre and the roof rooms round the pod in a main scene with the HUD,
// the inventory and the sound manager, on the game's own templates: the shaft's
// head and its hatches, the acid pool with its valve, copper board and key, the
// charger, the emblem bay and Tanaka at the east end.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "inventory/battery_indicator_controller.h"
#include "sound/audio_loop.h"
#include "tests/stages/room_fixture.h"

namespace vemra {
namespace {

class RoofTest : public RoomTest {
protected:
    void Fresh() {
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
    }
    bool ColliderOn(std::string_view path) {
        auto* c = Comp<BoxCollider2D>(path);
        return c && c->enabled();
    }
    bool PictureOn(std::string_view path) {
        auto* r = Comp<SpriteRenderer>(path);
        return r && r->enabled();
    }
    std::string Picture(std::string_view path) {
        auto* r = Comp<SpriteRenderer>(path);
        return r && r->sprite ? r->sprite->name : "";
    }
    float Y(std::string_view path) { return Obj(path)->position().y; }
    AudioLoop* drain() { return audio->GetAudioLoop_pool_draining(); }
    AudioLoop* react() { return audio->GetAudioLoop_acid_react(); }
    // A walk to a room and back, each way a step.
    void Walk(int there, int back, std::string_view arrow_there, std::string_view arrow_back) {
        Tap(arrow_there);
        Wait(0.4f);
        ASSERT_EQ(status().current_stage_id, there);
        Tap(arrow_back);
        Wait(0.4f);
        ASSERT_EQ(status().current_stage_id, back);
    }
};

// ---- 9F centre ----

TEST_F(RoofTest, CentreShowsTheHeadOrTheFlatFloorAndTheHatchesByTheTools) {
    struct Case {
        int shaft;
        bool cutter, scissors, launched;
        bool top;                  // the head shown, else the flat floor
        bool cover_0, cover_1;     // covers shown
    };
    for (const Case c : {
             Case{0, true, false, false, true, false, true},   // a new game: the cutter is in place
             Case{0, false, false, false, true, true, true},
             Case{0, true, true, false, true, false, false},
             Case{0, false, true, false, true, true, false},
             Case{1, true, true, false, false, false, false},
             Case{1, false, false, false, false, true, true},
             Case{1, true, true, true, false, true, true},     // after the launch the covers stay as drawn
         }) {
        SCOPED_TRACE(testing::Message() << "shaft " << c.shaft << " cutter " << c.cutter << " scissors " << c.scissors
                                        << " launched " << c.launched);
        Fresh();
        status().central_shaft_pos = c.shaft;
        status().set_east_chaincutter = c.cutter;
        status().set_west_scissors = c.scissors;
        status().launched_pod = c.launched;
        Enter(c.shaft == 0 ? 81 : 89);
        EXPECT_EQ(Shown("base/top"), c.top);
        EXPECT_EQ(Shown("base/flat"), !c.top);
        const char* look = c.top ? "base/top/" : "base/flat/";
        EXPECT_EQ(Shown(std::string(look) + "hatch_0"), c.cover_0);
        EXPECT_EQ(Shown(std::string(look) + "hatch_1"), c.cover_1);
        // Both looks keep their covers in step, for when the other one shows.
        const char* other = c.top ? "base/flat/" : "base/top/";
        EXPECT_EQ(Obj(std::string(other) + "hatch_0")->activeSelf(), c.cover_0);
        EXPECT_EQ(Obj(std::string(other) + "hatch_1")->activeSelf(), c.cover_1);
        EXPECT_EQ(Shown("arrows/way/down"), c.top);
        EXPECT_EQ(Shown("arrows/way/left"), !c.top);
        EXPECT_EQ(Shown("arrows/way/right"), !c.top);
        EXPECT_TRUE(Shown("arrows/way/up"));
    }
}

TEST_F(RoofTest, CentreWaysLeadDownFromTheHeadAndAcrossTheFlatFloor) {
    struct Case {
        int shaft, from;
        const char* arrow;
        int to;
    };
    for (const Case c : {Case{0, 81, "arrows/way/down", 71}, Case{0, 81, "arrows/way/up", 80},
                         Case{1, 89, "arrows/way/left", 82}, Case{1, 89, "arrows/way/right", 84},
                         Case{1, 89, "arrows/way/up", 80}}) {
        SCOPED_TRACE(c.arrow);
        Fresh();
        status().central_shaft_pos = c.shaft;
        Enter(c.from);
        Tap(c.arrow);
        Wait(0.4f);
        EXPECT_EQ(status().current_stage_id, c.to);
        EXPECT_EQ(status().step_count, 2);
    }
    // The head's hidden ways across stay shut.
    Fresh();
    Enter(81);
    Tap("arrows/way/left");
    Wait(0.4f);
    EXPECT_EQ(status().current_stage_id, 81);
}

}  // namespace
}  // namespace vemra
