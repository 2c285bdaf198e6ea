// The header of the HUD: step counter, quick load, guide and menu buttons, the
// header lock, interception and the item-slot toggles.
#include "tests/ui/hud_fixture.h"

#include <algorithm>

#include "core/config.h"
#include "engine/animator.h"
#include "engine/render_list.h"
#include "ui/tips_controller.h"

namespace vemra::test {
namespace {

// Drives the header and footer of the HUD with taps and direct UIController calls, then checks the
// counter, the buttons, the open windows and the item slots. Several things can lock the header:
// disabled saving, the menu, the tutorial, the guide viewer and an interception. Quick load also
// needs ten stored states and the guide a hint for the current stage, so tests of a lock set these
// up first, which leaves the lock as the reason for a disabled button.
class HudTest : public HudFixture {
protected:
    Text* StepText() { return hud->Find("header/Step/Digits")->GetComponent<Text>(); }
    Image* QuickLoadIcon() { return hud->Find("header/Step/QuickLoad")->GetComponent<Image>(); }
    Button* GuideButton() { return hud->Find("header/Guide")->GetComponent<Button>(); }
    Animator* StepAnimator() { return hud->Find("header/Step")->GetComponent<Animator>(); }
};

TEST_F(HudTest, StepCounterShowsTheLastFourDigitsAndHopsOnlyAfterAStep) {
    struct Case {
        int steps;
        const char* shown;
        bool hop;
    };
    // The last four characters are kept, not the number modulo 10000: 10000 shows "0000" and 12345
    // shows "2345", while 7 stays "7" without padding.
    for (Case c : {Case{0, "0", false}, Case{7, "7", true}, Case{9999, "9999", true},
                   Case{10000, "0000", true}, Case{12345, "2345", true}}) {
        ui->UpdateStep(c.steps);
        EXPECT_EQ(StepText()->text, c.shown) << c.steps;
        EXPECT_EQ(StepAnimator()->IsTriggerSet("on"), c.hop) << c.steps;
        // No frame runs in this loop, so nothing else uses up the trigger; left set, it would make
        // the next case look like a hop.
        StepAnimator()->ResetTrigger("on");
    }
}

TEST_F(HudTest, QuickLoadIsDimmedBelowTenStatesAndAsksForConfirmationFromTen) {
    const Color32 bright{255, 255, 255, 255}, dimmed{200, 200, 200, 128};
    // One state short of the limit, so asking for the button with true must still leave it dimmed.
    FillQuickSaves(9);
    ui->EnableQuickLoadButton(true);
    EXPECT_EQ(Color32::From(QuickLoadIcon()->color), dimmed);
    EXPECT_FALSE(ui->IsQuickLoadEnabled());
    Tap("header/Step");
    EXPECT_TRUE(OpenTags().empty()) << "a dimmed step counter takes no taps";

    FillQuickSaves(10);
    ui->EnableQuickLoadButton(true);
    EXPECT_EQ(Color32::From(QuickLoadIcon()->color), bright);
    Tap("header/Step");
    ASSERT_EQ(OpenTags(), std::vector<std::string>{"iteminfo"});
    GameObject* confirm = FindOpenWindow("iteminfo");
    // Several dialogs use the tag "iteminfo"; the component and the text are what identify this
    // one as the quick-load question.
    ASSERT_NE(confirm->GetComponent<ConfirmEvent>(), nullptr);
    EXPECT_EQ(confirm->GetComponentInChildren<Text>()->text,
              SystemLang::Instance().GetNoticeText("notice_quick_load", "en"));

    // Asked for, but not available: saving is off, or the caller says no.
    UserProfile::Instance().is_disable_save = true;
    ui->EnableQuickLoadButton(true);
    // Ten states are still stored, so disabled saving alone accounts for the dimmed icon.
    EXPECT_EQ(Color32::From(QuickLoadIcon()->color), dimmed);
    UserProfile::Instance().is_disable_save = false;
    ui->EnableQuickLoadButton(false);
    EXPECT_FALSE(ui->IsQuickLoadEnabled());
}

TEST_F(HudTest, TappingTheStepCounterClosesAnOpenQuitDialogInstead) {
    // Makes quick load available, so the tap would open its question if the quit dialog were not
    // handled first.
    FillQuickSaves(10);
    ui->EnableQuickLoadButton(true);
    bool ok = false, cancel = false;
    ui->ShowQuitInfoDialog([&] { ok = true; }, [&] { cancel = true; });
    engine.RunFrames(1);
    ASSERT_EQ(OpenTags(), std::vector<std::string>{"exitinfo"});
    Tap("header/Step");
    engine.RunFrames(1);
    EXPECT_TRUE(OpenTags().empty()) << "closed, and no quick-load question either";
    EXPECT_FALSE(ok);
    EXPECT_FALSE(cancel);
}

TEST_F(HudTest, GuideButtonFollowsTheStagesHintAndTogglesTheViewer) {
    // Replaces the text with a small one: stage 1 has a free hint, stage 2 has one that needs a
    // reached ending, and stage 3 has none, so the button stays off there even when the ending is
    // set.
    ASSERT_TRUE(SystemLang::Instance().LoadFromString(R"(<data><tips>
        <tip id="1">guide_free</tip><tip id="2" cleared="1">guide_after_ending</tip></tips></data>)"));
    struct Case {
        int stage;
        bool cleared;
        bool available;
    };
    for (Case c : {Case{1, false, true}, Case{2, false, false}, Case{2, true, true}, Case{3, true, false}}) {
        Record().current_stage_id = c.stage;
        UserProfile::Instance().SetEndingAchievement(Config::END_TYPE_A, c.cleared);
        ui->UpdateStep(1);
        EXPECT_EQ(GuideButton()->interactable, c.available) << "stage " << c.stage << " cleared " << c.cleared;
    }

    // The last case left the ending achieved, so the hint of stage 2 is available and the button
    // can be tapped.
    Record().current_stage_id = 2;
    ui->UpdateStep(1);
    FillQuickSaves(10);
    ui->EnableQuickLoadButton(true);
    // Drops the sounds made so far, so the check below sees just those of the guide button.
    TakeSounds();
    Tap("header/Guide");
    GameObject* viewer = FindOpenWindow("tips");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetComponent<TipsController>()->tips_index, 2) << "told the current stage";
    EXPECT_FALSE(ui->IsQuickLoadEnabled()) << "the viewer locks quick load";
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se_009"});

    Tap("header/Guide");
    engine.RunFrames(1);
    EXPECT_EQ(FindOpenWindow("tips"), nullptr) << "a second press closes it";
    EXPECT_TRUE(ui->IsQuickLoadEnabled()) << "closing the viewer unlocks the header";
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(HudTest, TheGuideButtonLooksAvailableExactlyWhenItOpensTheViewer) {
    GameObject* guide = hud->Find("header/Guide");
    // Looks for the button's own entry in the render list, so it measures the alpha that is really
    // drawn after animation and tint, and not the interactable flag. -1 means the button is not in
    // the list.
    auto drawn_alpha = [&] {
        for (const DrawItem& item : BuildRenderList(SceneManager::activeScene()).items)
            if (item.object == guide) return item.color.a;
        return -1.0f;
    };
    // Each step below changes whether a tap opens the viewer, some with the
    // button's animation and some without.
    Record().current_stage_id = 3;  // no hint
    ui->UpdateStep(1);
    // Half a second lets the button's animation settle before the next change, so each check sees
    // a resting state.
    engine.RunSeconds(0.5);
    Record().current_stage_id = 1;  // a hint, made available without animation
    ui->OnMenuClose();
    engine.RunSeconds(0.5);
    ASSERT_TRUE(GuideButton()->interactable);
    EXPECT_FLOAT_EQ(drawn_alpha(), 1.0f);
    ui->ShowTutorial();  // locks it
    engine.RunSeconds(0.5);
    ASSERT_FALSE(GuideButton()->interactable);
    EXPECT_LT(drawn_alpha(), 0.75f);
    Tap(FindOpenWindow("tutorial")->Find("Image/Close"));
    // This wait has to cover both the tutorial's closing fade, which comes before the unlock, and
    // the button's own change of look.
    engine.RunSeconds(0.5);
    ASSERT_TRUE(GuideButton()->interactable);
    EXPECT_FLOAT_EQ(drawn_alpha(), 1.0f);
    Tap("header/Guide");
    EXPECT_NE(FindOpenWindow("tips"), nullptr);
}

TEST_F(HudTest, HeaderStaysLockedWhileSavingIsDisabledOrTheMenuIsOpen) {
    Record().current_stage_id = 1;  // has a hint in the game's document
    FillQuickSaves(10);
    // Starts from a locked header, so the call with true below has something to unlock and its
    // refusal can be seen.
    ui->EnableHeaderButtons(false);
    UserProfile::Instance().is_disable_save = true;
    ui->EnableHeaderButtons(true);
    EXPECT_FALSE(ui->IsQuickLoadEnabled());
    EXPECT_FALSE(GuideButton()->interactable);
    UserProfile::Instance().is_disable_save = false;

    ui->ShowMenuInfoDialog();
    // Saving is allowed again here, so the open menu is the one remaining reason to refuse.
    ui->EnableHeaderButtons(true);
    EXPECT_FALSE(ui->IsQuickLoadEnabled());
    EXPECT_FALSE(GuideButton()->interactable);
    // The window is destroyed directly, without a tap on the menu button, so the unlocking must
    // hang on the menu's end and not on the way it was closed.
    Destroy(FindOpenWindow("menuinfo"));
    engine.RunFrames(1);
    EXPECT_TRUE(ui->IsQuickLoadEnabled()) << "the menu unlocks the header when it goes";
    EXPECT_TRUE(GuideButton()->interactable);
}

TEST_F(HudTest, InterceptionBlocksTheStageAndLocksTheHeaderButNotTheMenuButton) {
    Record().current_stage_id = 1;
    FillQuickSaves(10);
    ui->InterceptInput(true);
    EXPECT_TRUE(ui->IsMainIntercept());
    EXPECT_FALSE(ui->IsQuickLoadEnabled());
    EXPECT_FALSE(GuideButton()->interactable);
    Tap("footer/ItemSlots/Slot1");
    // The toggle would switch on with a tap that got through; staying off shows that the
    // interception covers the footer as well.
    EXPECT_FALSE(hud->Find("footer/ItemSlots/Slot1")->GetComponent<Toggle>()->isOn());
    // The pod picker opens while input is intercepted and must still take taps.
    ui->ShowPodConfirmDialog(nullptr, nullptr);
    engine.RunFrames(1);
    Tap(FindOpenWindow("iteminfo")->Find("Image/Cancel"));
    engine.RunFrames(1);
    EXPECT_TRUE(OpenTags().empty());
    Tap("header/Menu");
    EXPECT_NE(FindOpenWindow("menuinfo"), nullptr);

    Destroy(FindOpenWindow("menuinfo"));
    engine.RunFrames(1);
    EXPECT_FALSE(ui->IsQuickLoadEnabled()) << "closing the menu does not end an interception";
    // The front end and the endings reach it by name, with a 0/1 flag.
    EXPECT_EQ(CallMethod(*ui, "InterceptInput", "0"), "");
    EXPECT_FALSE(ui->IsMainIntercept());
    // Ending the interception is enough to bring both buttons back, as the ten states and the hint
    // of stage 1 are still there.
    EXPECT_TRUE(ui->IsQuickLoadEnabled());
    EXPECT_TRUE(GuideButton()->interactable);
}

TEST_F(HudTest, MenuButtonClosesTheEndListBeforeTheMenu) {
    Tap("header/Menu");
    GameObject* menu = FindOpenWindow("menuinfo");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se_006"});
    GameObject* end_list = GameObject::Create("EndList", menu);
    // The tag is what makes this bare object count as an open end list, for OpenTags as well as
    // for the menu button.
    end_list->SetTag("endlist");

    Tap("header/Menu");
    engine.RunFrames(1);
    // One press closes one layer: the end list goes first although it is a child of the menu, and
    // the menu needs a second press.
    EXPECT_EQ(OpenTags(), std::vector<std::string>{"menuinfo"});
    Tap("header/Menu");
    engine.RunFrames(1);
    EXPECT_TRUE(OpenTags().empty());

    ui->EnableMenuButton(false);
    Tap("header/Menu");
    EXPECT_TRUE(OpenTags().empty()) << "a disabled menu button does nothing";
}

TEST_F(HudTest, TutorialLocksTheHeaderAndMenuUntilItCloses) {
    Record().current_stage_id = 1;
    FillQuickSaves(10);
    ui->ShowTutorial();
    // The second call must not stack another tutorial on the first; the check below expects a
    // single tag.
    ui->ShowTutorial();
    engine.RunFrames(1);
    EXPECT_EQ(OpenTags(), std::vector<std::string>{"tutorial"});
    EXPECT_FALSE(hud->Find("header/Menu")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(ui->IsQuickLoadEnabled());
    Tap(FindOpenWindow("tutorial")->Find("Image/Close"));
    engine.RunSeconds(0.3);  // the close fade
    EXPECT_TRUE(OpenTags().empty());
    EXPECT_TRUE(hud->Find("header/Menu")->GetComponent<Button>()->interactable);
    EXPECT_TRUE(ui->IsQuickLoadEnabled());
}

TEST_F(HudTest, SwitchingSlotsEndsWithTheNewSlotSelected) {
    Tap("footer/ItemSlots/Slot1");
    // Slot ids count from 0 while the object names count from 1, so Slot1 is 0 and Slot3 is 2; -1
    // means no selection.
    EXPECT_EQ(inventory->GetSelectSlotID(), 0);
    Tap("footer/ItemSlots/Slot3");
    // The order matters because switching a slot off clears the selection. If slot 3's on came
    // first, slot 1's off would wipe it and leave -1.
    EXPECT_EQ(inventory->GetSelectSlotID(), 2) << "slot 1's off came before slot 3's on";
    EXPECT_FALSE(hud->Find("footer/ItemSlots/Slot1/Selected")->activeSelf());
    EXPECT_TRUE(hud->Find("footer/ItemSlots/Slot3/Selected")->activeSelf());
    Tap("footer/ItemSlots/Slot3");
    EXPECT_EQ(inventory->GetSelectSlotID(), -1) << "a second tap clears the selection";
}

TEST_F(HudTest, ASelectedSlotLosesItsHighlightWithItsItem) {
    GameObject* mark = hud->Find("footer/ItemSlots/Slot2/Selected");
    // Items go into the lowest empty slot, so the card key takes Slot1 and the detergent Slot2,
    // the one selected below.
    inventory->Acquire(Item::CARD_KEY);
    inventory->Acquire(Item::DETERGENT);
    Tap("footer/ItemSlots/Slot2");
    ASSERT_TRUE(mark->activeSelf());
    inventory->Discard(2);  // used up: the selection stays, the highlight goes
    engine.RunFrames(1);
    EXPECT_EQ(inventory->GetSelectSlotID(), 1);
    EXPECT_FALSE(mark->activeSelf());
    // Slot1 still holds the card key, so the bar lands in Slot2. As that slot never lost its
    // selection, the highlight returns without a tap.
    inventory->Acquire(Item::BAR);  // the lowest empty slot is the selected one again
    engine.RunFrames(1);
    EXPECT_EQ(inventory->GetSelectItemID(), Item::BAR);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_FALSE(hud->Find("footer/ItemSlots/Slot1/Selected")->activeSelf());
}

TEST_F(HudTest, AnOpenWindowShadesTheHeaderButNotItsGuideAndMenuButtons) {
    GameObject* dim = hud->Find("header/Dim");
    ASSERT_TRUE(dim);
    EXPECT_FALSE(dim->activeSelf());
    ui->ShowNoticeInfoDialog("notice");
    engine.RunFrames(1);
    EXPECT_TRUE(dim->activeSelf());
    // Drawn over the counter and the hearts, under the two buttons that work over windows.
    const auto& row = hud->Find("header")->children();
    // Gives the position of a child in the header. Later children are drawn over earlier ones, so
    // a larger index means nearer to the front.
    auto at = [&](const char* name) {
        return std::find_if(row.begin(), row.end(), [&](const auto& c) { return c->name() == name; }) - row.begin();
    };
    EXPECT_GT(at("Dim"), at("Step"));
    EXPECT_GT(at("Dim"), at("Hearts"));
    EXPECT_LT(at("Dim"), at("Guide"));
    EXPECT_LT(at("Dim"), at("Menu"));
    // The shade must follow the window: it goes once the notice is closed, with no other call to
    // the HUD.
    Tap(FindOpenWindow("iteminfo")->Find("Image/OK"));
    engine.RunFrames(1);
    EXPECT_FALSE(dim->activeSelf());
}

TEST_F(HudTest, StartEnablesSavingAndNamesTheGame) {
    // Set before the new HUD exists, so the check below can tell that its start cleared the flag.
    UserProfile::Instance().is_disable_save = true;
    Destroy(hud);
    // The old HUD must be fully gone before the new one is made, or Find could still meet the old
    // controller.
    engine.RunFrames(1);
    hud = Instantiate("ui/hud");
    engine.RunFrames(1);
    EXPECT_FALSE(UserProfile::Instance().is_disable_save);
    // Asks Find and not the fixture's ui, which still points to the controller of the destroyed
    // HUD.
    EXPECT_EQ(UIController::Find()->GetGameMode(), "vemra");
    EXPECT_EQ(UIController::Instance(), UIController::Find());
}

TEST_F(HudTest, EveryWindowTemplateLoadsWithItsTagAndComponent) {
    struct Case {
        // Points to the controller's own template path, so the table tests the names the HUD
        // really uses and not copies of them. A null component leaves out the component check.
        const std::string* pf;
        const char* tag;
        const char* component;
    };
    const Case cases[] = {
        {&ui->pfItemInfo, "iteminfo", "ItemInfoController"}, {&ui->pfGirlInfo, "iteminfo", "GirlInfoController"},
        {&ui->pfNoticeInfo, "iteminfo", "NoticeInfo"},       {&ui->pfItemFullInfo, "iteminfo", "NoticeInfo"},
        {&ui->pfWarnInfo, "iteminfo", "ConfirmEvent"},       {&ui->pfConfirm, "iteminfo", "ConfirmEvent"},
        {&ui->pfExitInfo, "exitinfo", "ConfirmEvent"},       {&ui->pfPodConfirm, "iteminfo", "PodConfirmEvent"},
        {&ui->pfMenuInfo, "menuinfo", nullptr},              {&ui->pfTips, "tips", nullptr},
        {&ui->pfTutorial, "tutorial", nullptr},
    };
    EXPECT_EQ(Templates::Check(*Templates::Load("ui/hud")), std::vector<std::string>{});
    for (const Case& c : cases) {
        // Stops the test at an unset path, before the load below dereferences its result.
        ASSERT_FALSE(c.pf->empty()) << c.tag;
        EXPECT_EQ(Templates::Check(*Templates::Load(*c.pf)), std::vector<std::string>{}) << *c.pf;
        // Created directly in the dialog layer and not through a Show method, so neither the
        // guards nor the sounds play a part here.
        GameObject* w = Instantiate(*c.pf, ui->dialogLayer());
        EXPECT_EQ(w->tag(), c.tag) << *c.pf;
        if (c.component) {
            EXPECT_NE(w->GetComponentByTypeName(c.component), nullptr) << *c.pf;
        }
        Destroy(w);
        engine.RunFrames(1);
    }
}

}  // namespace
}  // namespace vemra::test
