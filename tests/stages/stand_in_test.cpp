// The stand-in rooms of the floors not built yet, entered at every shaft height
// at which they can be on screen: each shows exactly the ways out the map gives
// it there, and the ways work.
#include <set>

#include "engine/components.h"
#include "stages/framework/arrow_controller.h"
#include "stages/framework/building_map.h"
#include "stages/framework/stand_in_room_controller.h"
#include "tests/core/stage_fixture.h"

namespace vemra {
namespace {

class StandInTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        PrefabManager::SetStageFolder({});  // the game's own stages
        map = BuildingMap::Load(BuildingMap::DefaultFile());
        StartMainScene();
    }

    void Enter(int id, int height) {
        status().central_shaft_pos = height;
        gc->ChangeStageImmediately(id);
        engine.RunFrames(1);
    }

    // The targets of the ways a player can take now.
    std::multiset<int> OpenWays() {
        std::multiset<int> out;
        GameObject* s = stage();
        if (!s) return out;
        s->Visit([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            auto* tap = o.GetComponent<TapHandler>();
            if (!tap) return;
            const std::string& m = tap->method;
            if (m.rfind("OnClickWayPoint_", 0) == 0) {
                auto* arrows = dynamic_cast<ArrowController*>(tap->target.get());
                if (!arrows) return;
                const std::string dir = m.substr(16);
                const auto [enabled, to] =
                    dir == "Left"    ? std::pair{arrows->enable_button_left, arrows->stage_id_by_button_left}
                    : dir == "Right" ? std::pair{arrows->enable_button_right, arrows->stage_id_by_button_right}
                    : dir == "Up"    ? std::pair{arrows->enable_button_up, arrows->stage_id_by_button_up}
                                     : std::pair{arrows->enable_button_down, arrows->stage_id_by_button_down};
                if (enabled) out.insert(to);
            } else if (!tap->arg.empty()) {
                out.insert(std::stoi(tap->arg));
            }
        });
        return out;
    }

    BuildingMap map;
};

TEST_F(StandInTest, EachStandInShowsTheWaysOfItsIdAndHeight) {
    int rooms = 0;
    for (const auto& [id, st] : map.stages) {
        if (st.floor == "1F") continue;
        const std::vector<int> heights = st.seen_at.empty() ? std::vector<int>{0} : st.seen_at;
        for (int h : heights) {
            SCOPED_TRACE(testing::Message() << "stage " << id << " at height " << h);
            Enter(id, h);
            ASSERT_TRUE(stage());
            if (!stage()->GetComponent<StandInRoomController>()) break;  // its floor is built
            std::multiset<int> expected;
            for (const auto& e : st.exits)
                if (e.UsableAt(h)) expected.insert(e.to);
            EXPECT_EQ(OpenWays(), expected);
            ++rooms;
        }
    }
    // Once the last floor is built no stand-in is left to look at.
    if (rooms == 0) GTEST_SKIP() << "every room is built";
}

TEST_F(StandInTest, WaysOutLeadWhereTheMapSays) {
    struct Case {
        int from, height;
        const char* object;
        int arrives, steps;
    };
    const Case cases[] = {
        {12, 0, "arrows/way/right", 11, 1},              // into the shaft at its own floor
        {12, 1, "arrows/way/right", 21, 1},              // the compartment one floor up stands there
        {12, 2, "arrows/way/right", 31, 1},
        {22, 1, "arrows/way/left", 31, 1},
        {35, 0, "doors/at_35/door_34", 34, 1},           // the hall's Mirai door
        {35, 0, "buttons/at_35/ride_45", 45, 0},         // a ride costs no step
        {32, 0, "buttons/pod_63", 63, 1},
        {113, 0, "arrows/way/right", 114, 0},            // the final episode walks without steps
    };
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.object << " at height " << c.height);
        Enter(c.from, c.height);
        if (!stage()->GetComponent<StandInRoomController>()) continue;
        GameObject* o = stage()->Find(c.object);
        ASSERT_TRUE(o);
        ASSERT_TRUE(o->activeInHierarchy());
        const int steps = status().step_count;
        Tap(*o);
        EXPECT_EQ(status().current_stage_id, c.arrives);
        ASSERT_GT(FramesUntilTransitionEnds(), 0);
        EXPECT_EQ(status().step_count, steps + c.steps);
    }
}

TEST_F(StandInTest, StoryStandInsGoOnAtOnce) {
    Enter(109, 0);
    if (!stage()->GetComponent<StandInRoomController>()) GTEST_SKIP() << "episode 1 is told now";
    Tap(*stage()->Find("buttons/then_110"));
    EXPECT_EQ(status().current_stage_id, 110);
    EXPECT_FALSE(gc->is_scene_transition());
}

}  // namespace
}  // namespace vemra
