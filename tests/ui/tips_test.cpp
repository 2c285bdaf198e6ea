#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "tests/ui/front_end_fixture.h"
#include "ui/label_words.h"
#include "ui/tips_controller.h"

namespace vemra {
namespace {

constexpr int kSide = 148;
constexpr int kAll = kSide * kSide;

class TipsTest : public FrontEndTest {
protected:
    TipsTest() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        canvas = GameObject::Create("canvas");
        canvas->AddComponent<Canvas>();
    }

    TipsController* Open(int stage_id) {
        GameObject* w = Instantiate(kTemplate, canvas);
        auto* tips = w->GetComponent<TipsController>();
        tips->ShowTips(stage_id);
        engine.RunFrames(1);
        return tips;
    }
    // Moves the pointer (no press) to a world point.
    void PointAt(Vec2 world) {
        engine.input().PointerMove(Camera::main()->WorldToScreenPoint(world));
        engine.RunFrames(1);
    }
    static void ClearFirst(Texture& mask, int n) {
        for (int i = 0; i < n; ++i) mask.SetPixel(i % kSide, i / kSide, {0, 0, 0, 0});
    }
    void Close(TipsController* tips) {
        Destroy(&tips->gameObject());
        engine.RunFrames(1);
    }
    static bool Cleared(int stage_id) {
        return UserProfile::Instance().GetUserConfig().tips_mask_cleared[static_cast<size_t>(stage_id)];
    }

    static constexpr const char* kTemplate = "ui/tips";
    GameObject* canvas = nullptr;
};

TEST_F(TipsTest, ThreeQuartersClearIsNotEnoughOneMorePixelUncovers) {
    EXPECT_EQ(kAll * 3 / 4, 16428);
    struct Case { int cleared; bool uncovers; };
    for (Case c : {Case{16428, false}, Case{16429, true}}) {
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        TipsController* tips = Open(1);
        ASSERT_TRUE(tips->texBlocks);
        ClearFirst(*tips->texBlocks, c.cleared);
        EXPECT_EQ(TipsController::ClearedPixels(*tips->texBlocks), c.cleared);
        // The pointer rests outside the mask, so the closing count is exactly this.
        PointAt({0, 150});
        Close(tips);
        EXPECT_EQ(Cleared(1), c.uncovers) << c.cleared;
        std::string stored = KeyValueStore::Instance().GetString("tips_mask_cleared", "");
        EXPECT_EQ(!stored.empty() && stored[1] == '1', c.uncovers) << c.cleared;
    }
}

TEST_F(TipsTest, RubbingFollowsThePointerThroughTheCameraAndStopsAtTheSquare) {
    TipsController* tips = Open(2);
    Texture& mask = *tips->texBlocks;
    for (Vec2 outside : {Vec2{-75, 0}, Vec2{74.5f, 0}, Vec2{0, -80}, Vec2{0, 90}}) {
        PointAt(outside);
        EXPECT_EQ(TipsController::ClearedPixels(mask), 0) << outside.x << "," << outside.y;
    }
    PointAt({0, 0});  // mask pixel (74, 74)
    EXPECT_GT(TipsController::ClearedPixels(mask), 100);
    EXPECT_EQ(mask.GetPixel(74, 73).a, 0);
    EXPECT_EQ(mask.GetPixel(10, 10).a, 255);

    // The mask is centred on the camera, wherever the camera is.
    PointAt({0, 150});
    TipsController* moved = Open(4);
    Camera::main()->gameObject().SetLocalPosition({30, 0});
    PointAt({30 - 60, 0});  // 60 left of the camera: mask x 14
    EXPECT_EQ(moved->texBlocks->GetPixel(14, 73).a, 0);
    EXPECT_EQ(moved->texBlocks->GetPixel(74, 73).a, 255);
}

TEST_F(TipsTest, AFastSwipeRubsTheWholeWayBetweenTwoFrames) {
    TipsController* tips = Open(2);
    Texture& mask = *tips->texBlocks;
    // Pressed at the left, then in the next frame already at the right: the strip
    // between is rubbed, not just its two ends.
    engine.input().PointerDown(Camera::main()->WorldToScreenPoint({-60, 0}));
    engine.RunFrames(1);
    PointAt({60, 0});
    for (int x = 14; x <= 134; ++x) ASSERT_EQ(mask.GetPixel(x, 74).a, 0) << "x " << x;
    EXPECT_EQ(mask.GetPixel(74, 74 + 20).a, 255) << "only along the way";
    engine.input().PointerUp(Camera::main()->WorldToScreenPoint({60, 0}));
    engine.RunFrames(1);

    // Released, the pointer jumps: nothing is drawn between where it was and where it is.
    PointAt({0, 60});
    PointAt({0, -60});
    EXPECT_EQ(mask.GetPixel(74, 104).a, 255);
    EXPECT_EQ(mask.GetPixel(74, 14).a, 0);
}

TEST_F(TipsTest, TheShownMaskHasTheMasksHolesWithSoftEdges) {
    TipsController* tips = Open(2);
    ASSERT_TRUE(tips->texShown);
    const Texture& shown = *tips->texShown;
    const int s = TipsController::SHOWN_SCALE;
    ASSERT_EQ(shown.width(), kSide * s);
    EXPECT_EQ(tips->imgBlocks->sprite->texture, tips->texShown);
    PointAt({0, 0});  // a hole round mask pixel (74, 74)
    EXPECT_EQ(shown.GetPixel(74 * s + 1, 74 * s + 1).a, 0);
    EXPECT_EQ(shown.GetPixel(20 * s, 20 * s).a, 255);
    // Across the hole's edge the shown alpha climbs without a jump from clear to covered.
    int soft = 0, last = 0;
    for (int X = 74 * s; X < 100 * s; ++X) {
        const int a = shown.GetPixel(X, 74 * s).a;
        EXPECT_GE(a, last) << "X " << X;
        soft += a > 0 && a < 255;
        last = a;
    }
    EXPECT_GE(soft, 1);
    EXPECT_EQ(last, 255);
}

// The covered foil is drawn once and copied to each viewing: rubbing one viewing
// leaves the next one whole.
TEST_F(TipsTest, EachViewingStartsFromTheWholeFoilWhateverTheLastOneRubbed) {
    TipsController* first = Open(2);
    ASSERT_TRUE(first->texShown);
    const std::vector<Color32> drawn = first->texShown->pixels();
    PointAt({0, 0});
    ASSERT_NE(first->texShown->pixels(), drawn);
    PointAt({1000, 1000});  // off the mask, so the next viewing is not rubbed at once
    Close(first);
    TipsController* second = Open(2);
    EXPECT_EQ(second->texShown->pixels(), drawn);
}

TEST_F(TipsTest, TheViewerSaysItCanBeRubbedOnlyWhileThereIsAMask) {
    TipsController* masked = Open(2);
    ASSERT_TRUE(masked->goRubCue);
    EXPECT_TRUE(masked->goRubCue->activeSelf());
    Close(masked);
    UserProfile::Instance().GetUserConfig().tips_mask_cleared[4] = true;
    TipsController* bare = Open(4);
    EXPECT_FALSE(bare->goRubCue->activeSelf());
}

TEST_F(TipsTest, LeftArmsNeverReachColumnZeroWhileDownArmsReachRowZero) {
    Texture mask(kSide, kSide, {70, 70, 80, 255});
    // Brush cells span columns 1..13 and rows 0..12: without the uneven limits the
    // left arms of columns 1..3 would clear column 0.
    TipsController::Rub(mask, 7, 6);
    for (int y = 0; y < kSide; ++y) ASSERT_EQ(mask.GetPixel(0, y).a, 255) << "column 0, row " << y;
    int row0 = 0;
    for (int x = 0; x < kSide; ++x) row0 += mask.GetPixel(x, 0).a == 0;
    EXPECT_GT(row0, 0);
    EXPECT_EQ(mask.GetPixel(7, 0).a, 0);

    // With brush cells in column 0 only their vertical arms clear it.
    Texture edge(kSide, kSide, {70, 70, 80, 255});
    TipsController::Rub(edge, 0, 74);
    EXPECT_EQ(edge.GetPixel(0, 74).a, 0);    // by the cells above and below
    EXPECT_EQ(edge.GetPixel(0, 65).a, 0);    // the lowest cell's down arm
    EXPECT_EQ(edge.GetPixel(0, 64).a, 255);  // beyond the arms' reach
}

TEST_F(TipsTest, AnArmStopsAtThePixelThatIsAlreadyClear) {
    // Rubbing at (74, 66) puts the lowest brush cell of column 74 at y = 60; only
    // its down arm reaches below it, down to y = 57.
    for (bool blocked : {false, true}) {
        Texture mask(kSide, kSide, {70, 70, 80, 255});
        if (blocked) mask.SetPixel(74, 58, {0, 0, 0, 0});
        TipsController::Rub(mask, 74, 66);
        EXPECT_EQ(mask.GetPixel(74, 59).a, 0) << blocked;
        EXPECT_EQ(mask.GetPixel(74, 57).a, blocked ? 255 : 0) << blocked;
        EXPECT_EQ(mask.GetPixel(74, 56).a, 255) << blocked;
    }
}

TEST_F(TipsTest, AnUncoveredHintShowsNoMaskAndRubbingChangesNothing) {
    UserProfile::Instance().GetUserConfig().tips_mask_cleared[5] = true;
    TipsController* tips = Open(5);
    EXPECT_FALSE(tips->texBlocks);
    EXPECT_FALSE(tips->imgBlocks->gameObject().activeSelf());
    PointAt({0, 0});
    PointAt({10, 10});
    EXPECT_FALSE(tips->texBlocks);
    Close(tips);
    EXPECT_EQ(KeyValueStore::Instance().GetString("tips_mask_cleared", ""), "");
}

TEST_F(TipsTest, AStageOutsideTheHintTableNeverWritesAFlag) {
    TipsController* tips = Open(105);  // an ending stage
    ASSERT_TRUE(tips->texBlocks);
    ClearFirst(*tips->texBlocks, kAll);
    PointAt({0, 150});
    Close(tips);
    EXPECT_EQ(KeyValueStore::Instance().GetString("tips_mask_cleared", ""), "");
}

TEST_F(TipsTest, TheHintPictureShowsItsWordsInTheCurrentLanguage) {
    TipsController* tips = Open(1);
    const SpriteRef& s = tips->imgTips->sprite;
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "vemra/sprite/en/guide/guide_1f_maingate");
    ASSERT_EQ(s->label, "@guide_1f_maingate");
    LabelResolver words = GameLabelResolver();
    EXPECT_EQ(words("guide_1f_maingate").rfind("The gate opens with a card key", 0), 0u);
    UserProfile::Instance().SetLanguageCode(22);
    EXPECT_EQ(words("guide_1f_maingate").rfind("門はカードキーで開く", 0), 0u);
    EXPECT_EQ(words("item_card_key"), "カードキー");
    EXPECT_EQ(words("no_such_text"), "no_such_text");
}

TEST_F(TipsTest, EveryHintOfTheDocumentHasAPictureWithWordsInBothLanguages) {
    for (int id = 0; id < Config::NUM_OF_TIPS; ++id) {
        auto name = SystemLang::Instance().GetTipsImageID(id);
        if (!name) continue;
        SpriteRef s = TipsController::TipsSprite(id);
        ASSERT_TRUE(s) << *name;
        ASSERT_EQ(s->label, "@" + *name);
        for (auto lang : {"en", "ja"})
            EXPECT_TRUE(SystemLang::Instance().FindText(SystemLang::Section::Menu, *name, lang))
                << *name << " " << lang;
    }
}

}  // namespace
}  // namespace vemra
