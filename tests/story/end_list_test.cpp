/*
 * Opens the list of endings from the title menu for three states of the stored achievements and
 * checks its marks, pictures, empty note, sliding frames and the menu's dimming, each round
 * closing both the list and the menu again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "story/end_list_controller.h"
#include "tests/ui/menu_fixture.h"
#include "ui/ui_controller.h"

namespace vemra {
namespace {

using EndListTest = MenuTest;

TEST_F(EndListTest, EndListShowsReachedEndingsAToDAndUndimsTheMenuWhenClosed) {
    struct Case { std::vector<int> reached; std::vector<bool> marks; };
    // Achievement k belongs to mark k - 1: reached {1, 3} gives the marks true, false, true,
    // false. Index 0 has no mark, so {0} must look like nothing reached.
    for (const Case& c : {Case{{}, {false, false, false, false}}, Case{{0}, {false, false, false, false}},
                          Case{{1, 3}, {true, false, true, false}}}) {
        UserConfig& cfg = UserProfile::Instance().GetUserConfig();
        // Clears what the previous case set.
        cfg.ending_achievement = {};
        for (int k : c.reached) cfg.ending_achievement[static_cast<size_t>(k)] = true;
        Open();
        menu->OnClickEndList();
        engine.RunFrames(1);
        GameObject* list = FindOpenWindow("endlist");
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(Obj("Interceptor")->activeSelf());
        auto* ctl = list->GetComponent<EndListController>();
        EXPECT_TRUE(ctl->is_attached);
        for (int k = 1; k <= 4; ++k) {
            // The images are indexed from 1 and the marks from 0, as are the sprite names: image 1
            // shows ed_text_0.
            EXPECT_EQ(ctl->goTypeImages[static_cast<size_t>(k)]->activeSelf(), c.marks[static_cast<size_t>(k - 1)]) << k;
            EXPECT_EQ(ctl->imgSubjects[static_cast<size_t>(k)]->sprite->name,
                      "vemra/sprite/en/ed_text/ed_text_" + std::to_string(k - 1));
        }
        // Only a list without a mark says that no ending is reached yet.
        const bool none = std::find(c.marks.begin(), c.marks.end(), true) == c.marks.end();
        ASSERT_TRUE(ctl->goEmptyNote);
        EXPECT_EQ(ctl->goEmptyNote->activeSelf(), none);
        EXPECT_LT(ctl->rectFrame[1]->anchoredPosition().x, -120) << "frame 1 comes in from outside";
        // Long enough for the frames to arrive at -44 and 44.
        engine.RunSeconds(0.5);
        EXPECT_FLOAT_EQ(ctl->rectFrame[1]->anchoredPosition().x, -44);
        EXPECT_FLOAT_EQ(ctl->rectFrame[2]->anchoredPosition().x, 44);
        ctl->OnCloseWindow();
        engine.RunFrames(1);
        EXPECT_EQ(FindOpenWindow("endlist"), nullptr);
        EXPECT_FALSE(Obj("Interceptor")->activeSelf());
        Close();
    }
}

}  // namespace
}  // namespace vemra
