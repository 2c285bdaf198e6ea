/*
 * Builds the tutorial window under a canvas and calls its button handlers directly, then steps
 * engine time to watch the page strip, the page number, the arrows, the sounds and the closing.
 * Pages are 160 units apart, so page n rests at x = -160 * (n - 1). Waits of 0.2 s let a slide
 * end; shorter ones catch it under way.
 */
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/ui.h"
#include "tests/ui/front_end_fixture.h"
#include "sound/audio_manager.h"
#include "ui/tutorial_controller.h"

namespace vemra {
namespace {

class TutorialTest : public FrontEndTest {
protected:
    TutorialTest() {
        // Made before the window, so the audio manager exists by the time a page turn plays its
        // sound.
        GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        canvas = GameObject::Create("canvas");
        canvas->AddComponent<Canvas>();
        window = Instantiate("ui/tutorial", canvas);
        tutorial = window->GetComponent<TutorialController>();
        // The callback holds its own share of the counter, so the count stays valid however long
        // the window keeps the callback.
        tutorial->OnClose = [n = closed] { ++*n; };
        engine.RunFrames(1);
    }
    float StripX() const { return tutorial->rectContents->anchoredPosition().x; }
    bool Shown(const char* name) const { return window->Find(name)->activeSelf(); }
    // Sounds started so far.
    long Sounds() { return engine.audio().nullOutput()->startedCount(); }

    GameObject* canvas = nullptr;
    GameObject* window = nullptr;
    TutorialController* tutorial = nullptr;
    std::shared_ptr<int> closed = std::make_shared<int>(0);
};

TEST_F(TutorialTest, PagesShowTheirPicturesOfTheCurrentLanguage) {
    ASSERT_EQ(tutorial->imgPage.size(), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(tutorial->imgPage[i]->sprite->name, "vemra/sprite/en/tutorial/tutorial_" + std::to_string(i));
    EXPECT_EQ(tutorial->page_no, 1);
    EXPECT_FALSE(Shown("Left"));
    EXPECT_TRUE(Shown("Right"));
}

TEST_F(TutorialTest, ASecondQuickRightTapFinishesTheFirstSlideAndPlaysTheSoundOnce) {
    // Compared as a difference, so sounds started during setup do not matter.
    const long before = Sounds();
    tutorial->OnButtonRight();
    engine.RunFrames(2);
    ASSERT_GT(StripX(), -160);  // still sliding
    tutorial->OnButtonRight();
    EXPECT_FLOAT_EQ(StripX(), -160);  // the first slide completed at once
    // The second tap was not lost: the strip goes on from -160 to -320, page 3, though only one
    // sound was started.
    engine.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(StripX(), -320);
    EXPECT_EQ(tutorial->page_no, 3);
    EXPECT_EQ(Sounds() - before, 1);
    bool page_sound = false;
    for (const auto& v : engine.audio().nullOutput()->voices()) page_sound |= v.clip == "se_008";
    EXPECT_TRUE(page_sound);

    tutorial->OnButtonRight();  // the slide has ended: this one is heard
    engine.RunFrames(1);
    EXPECT_EQ(Sounds() - before, 2);
}

TEST_F(TutorialTest, ArrowsHideAtTheFirstAndLastPage) {
    ASSERT_TRUE(tutorial->textPageCounter);
    EXPECT_EQ(tutorial->textPageCounter->text, "1 / 10");
    // Nine turns lead from page 1 to page 10, at -160 * 9 = -1440.
    for (int i = 0; i < 9; ++i) {
        tutorial->OnButtonRight();
        engine.RunSeconds(0.2);
    }
    EXPECT_EQ(tutorial->page_no, 10);
    EXPECT_EQ(tutorial->textPageCounter->text, "10 / 10");
    EXPECT_FLOAT_EQ(StripX(), -1440);
    EXPECT_FALSE(Shown("Right"));
    EXPECT_TRUE(Shown("Left"));
    tutorial->OnButtonRight();  // no page beyond the last
    engine.RunSeconds(0.2);
    EXPECT_EQ(tutorial->page_no, 10);
    EXPECT_FLOAT_EQ(StripX(), -1440);

    for (int i = 0; i < 9; ++i) {
        tutorial->OnButtonLeft();
        engine.RunSeconds(0.2);
    }
    EXPECT_EQ(tutorial->page_no, 1);
    EXPECT_FLOAT_EQ(StripX(), 0);
    EXPECT_FALSE(Shown("Left"));
    EXPECT_TRUE(Shown("Right"));
    tutorial->OnButtonLeft();
    EXPECT_EQ(tutorial->page_no, 1);
}

TEST_F(TutorialTest, CloseFadesTheButtonsAndPageThenGoes) {
    // Moves to page 2, whose picture is imgPage[1] because the list counts from 0.
    tutorial->OnButtonRight();
    engine.RunSeconds(0.2);
    // Tells whether the window still exists, which the raw pointer cannot.
    Handle<GameObject> w(window);
    tutorial->OnButtonClose();
    EXPECT_FALSE(Shown("Left"));
    EXPECT_FALSE(Shown("Right"));
    // Part of the way through the fade: the window is still there and the callback has not run. At
    // 0.25 s in all, both have changed.
    engine.RunSeconds(0.1);
    ASSERT_TRUE(w);
    EXPECT_LT(tutorial->imgPage[1]->color.a, 1);
    EXPECT_FLOAT_EQ(tutorial->imgPage[0]->color.a, 1);  // not the page on show
    EXPECT_EQ(*closed, 0);
    engine.RunSeconds(0.15);
    EXPECT_FALSE(w);
    EXPECT_EQ(*closed, 1);
}

}  // namespace
}  // namespace vemra
