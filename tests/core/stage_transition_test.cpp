/*
 * Drives the game controller through starting a game, changing rooms and quitting, on the small
 * test stages. A faded change sets the stage ids at the call, darkens the old room, removes it,
 * counts the step, then starts the new room and clears the overlay; an immediate change swaps the
 * rooms within the call and counts no step. The tests advance the engine frame by frame and read
 * the outcome from the scene, the shared profile and the recording HUD. The main scene must have
 * run one frame before a change is asked for, because that frame shows the first stage.
 */
#include "core/debug_stage_controller.h"
#include "engine/audio.h"
#include "engine/components.h"
#include "stage_fixture.h"

namespace vemra {
namespace {

class StageTransitionTest : public StageFixture {
protected:
    // Null both when there is no stage and when the stage carries no DebugStageController, so the
    // tests assert it before use.
    DebugStageController* room() const {
        GameObject* s = stage();
        return s ? s->GetComponent<DebugStageController>() : nullptr;
    }
    // The fade overlay on the stage object: the renderer at sorting order 99.
    SpriteRenderer* overlay() const {
        GameObject* s = stage();
        if (!s) return nullptr;
        for (auto* sr : s->GetComponents<SpriteRenderer>())
            if (sr->sortingOrder == GameController::FADE_SORTING_ORDER) return sr;
        return nullptr;
    }
    // A room waiting for destruction can still be found by its tag. Skipping it lets the count be
    // checked right after an immediate change, before another frame has run.
    int StageCount() const {
        int n = 0;
        for (GameObject* o : SceneManager::activeScene().FindGameObjectsWithTag("stage"))
            if (!o->isDestroyPending()) ++n;
        return n;
    }
};

TEST_F(StageTransitionTest, NewGameStartsAtTheMainGate) {
    status().current_stage_id = 0;
    // These leftovers give the start something to clear: three quick saves and a disabled save
    // must both be gone once the new game is up.
    UserProfile::Instance().list_quick_status.resize(3);
    UserProfile::Instance().is_disable_save = true;
    UserProfile::Instance().user_config.master_volume = 3;
    StartMainScene();
    ASSERT_TRUE(room());
    EXPECT_EQ(stage()->name(), "test_gate");
    EXPECT_EQ(status().current_stage_id, 1);
    EXPECT_EQ(UserProfile::Instance().previous_stage_id, 0);
    EXPECT_TRUE(UserProfile::Instance().list_quick_status.empty());
    EXPECT_FALSE(UserProfile::Instance().is_disable_save);
    // The volume setting is in fifths: 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f);
    EXPECT_EQ(hud->steps_shown, std::vector<int>{0});
    EXPECT_TRUE(hud->hearts_refreshed.empty());
    EXPECT_FALSE(gc->is_scene_transition());
}

TEST_F(StageTransitionTest, ContinuedGameShowsItsStageHeartsItemsAndQuickSaves) {
    std::vector<int> acquired;
    // The first hook reports an inventory of four empty slots, and the second collects each item
    // the start hands back. Slot contents 5, 0, 7, 9 arrive as 5, 7, 9, since 0 is an empty slot.
    UserStatus::SetInventoryHooks([] { return std::array<int, 4>{}; },
                                  [&](int id) { acquired.push_back(id); });
    status().step_count = 42;
    status().current_stage_id = 3;
    status().slot_item_info = {5, 0, 7, 9};
    StartMainScene();
    // The acquire hook refers to a local vector, so it must be cleared before the test returns.
    // Doing it ahead of the first ASSERT covers the early exit too.
    UserStatus::ClearInventoryHooks();
    ASSERT_TRUE(room());
    EXPECT_EQ(stage()->name(), "test_store");
    EXPECT_EQ(room()->started_at_step, 42);
    EXPECT_EQ(hud->steps_shown, std::vector<int>{42});
    EXPECT_EQ(hud->hearts_refreshed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(acquired, (std::vector<int>{5, 7, 9}));
    // Continuing puts one copy into the quick saves without counting a step.
    EXPECT_EQ(UserProfile::Instance().list_quick_status.size(), 1u);
    EXPECT_EQ(status().step_count, 42);
}

TEST_F(StageTransitionTest, ContinuedGameWithoutARoomGoesOnAtTheMainGate) {
    status().step_count = 42;
    status().current_stage_id = 7;  // no template serves it
    status().maingate_open = true;
    StartMainScene();
    ASSERT_TRUE(room());
    EXPECT_EQ(stage()->name(), "test_gate");
    EXPECT_EQ(status().current_stage_id, 1);
    EXPECT_TRUE(status().maingate_open) << "the rest of the record is kept";
    EXPECT_EQ(status().step_count, 42);
    EXPECT_EQ(StageCount(), 1);
    bool logged = false;
    // A find result of 0 means the line begins with the message, not merely that it contains it.
    for (const auto& line : Debug::TakeLines()) logged |= line.find("Continue: stage 7 has no room") == 0;
    EXPECT_TRUE(logged);
}

TEST_F(StageTransitionTest, FadedChangeRunsTheStepBetweenTheRooms) {
    StartMainScene();
    // A handle turns false once its object is destroyed, which is what the check after the fade
    // relies on; a raw pointer would dangle there.
    Handle<GameObject> old_stage = stage();
    gc->ChangeStage(2, 0);
    // The ids change at the call, before any fading.
    EXPECT_EQ(status().current_stage_id, 2);
    EXPECT_EQ(UserProfile::Instance().previous_stage_id, 1);
    EXPECT_TRUE(gc->is_scene_transition());
    EXPECT_EQ(stage(), old_stage.get());
    ASSERT_GT(FramesUntilTransitionEnds(), 0);
    EXPECT_FALSE(old_stage);
    ASSERT_TRUE(room());
    EXPECT_EQ(stage()->name(), "test_hall");
    EXPECT_EQ(status().step_count, 1);
    // The old room was gone while the step ran; the new one started after it.
    EXPECT_EQ(hud->stage_gone_at_step.back(), true);
    EXPECT_EQ(room()->started_at_step, 1);
    EXPECT_EQ(StageCount(), 1);

    gc->ChangeStageWithoutStep(3, 0);
    ASSERT_GT(FramesUntilTransitionEnds(), 0);
    EXPECT_EQ(stage()->name(), "test_store");
    EXPECT_EQ(status().step_count, 1);
    EXPECT_EQ(UserProfile::Instance().previous_stage_id, 2);

    // No frame is run between this call and the checks, so the swap has to be complete on return.
    gc->ChangeStageImmediately(11);
    EXPECT_FALSE(gc->is_scene_transition());
    EXPECT_EQ(UserProfile::Instance().previous_stage_id, 3);
    EXPECT_EQ(status().current_stage_id, 11);
    EXPECT_EQ(stage()->name(), "test_shaft");
    EXPECT_EQ(StageCount(), 1);
    EXPECT_EQ(status().step_count, 1);
}

TEST_F(StageTransitionTest, TwoFadedChangesInOneFrameCountOneStep) {
    StartMainScene();
    gc->ChangeStage(2, 0);
    gc->ChangeStage(3, 0);
    gc->ChangeStageWithoutStep(11, 0);
    // The first request holds and the two after it are dropped whole: neither the id nor the step
    // count moves for them.
    EXPECT_EQ(status().current_stage_id, 2);
    ASSERT_GT(FramesUntilTransitionEnds(), 0);
    EXPECT_EQ(stage()->name(), "test_hall");
    EXPECT_EQ(status().step_count, 1);
    EXPECT_EQ(StageCount(), 1);
}

TEST_F(StageTransitionTest, FadeTakesTwoTenthsPlusAFrameAfterTheDelay) {
    StartMainScene();
    for (float delay : {0.0f, 0.6f}) {
        // The second pass goes to 3 because the first has already moved to 2.
        gc->ChangeStage(delay == 0 ? 2 : 3, delay);
        const int frames = FramesUntilTransitionEnds();
        const double seconds = frames / 60.0;
        // Without delay this expects 0.2 + 1/60 s, or 13 frames, and with 0.6 s it expects 49. Two
        // frames either way are allowed.
        EXPECT_NEAR(seconds, delay + 0.2 + 1.0 / 60, 2.0 / 60) << "delay " << delay << ": " << frames << " frames";
    }
}

TEST_F(StageTransitionTest, OverlayIsTintedAndItsAlphaRisesThenFalls) {
    StartMainScene();
    gc->ChangeStage(2, 0);
    SpriteRenderer* first = overlay();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sprite, SpriteLibrary::Get("fade"));
    // Read before any frame has run, so the overlay exists from the call itself, tinted but still
    // fully transparent.
    EXPECT_EQ(Color32::From(first->color), (Color32{50, 50, 50, 0}));
    std::vector<int> alphas;
    while (gc->is_scene_transition()) {
        engine.RunFrames(1);
        // The overlay is looked up anew each frame because it sits on the stage object, which is
        // replaced halfway through.
        if (SpriteRenderer* sr = overlay()) alphas.push_back(Color32::From(sr->color).a);
        ASSERT_LT(alphas.size(), 100u);
    }
    ASSERT_GE(alphas.size(), 8u);
    auto peak = std::max_element(alphas.begin(), alphas.end());
    EXPECT_EQ(*peak, 255);  // the new room is covered when it appears
    EXPECT_TRUE(std::is_sorted(alphas.begin(), peak));
    EXPECT_TRUE(std::is_sorted(peak, alphas.end(), std::greater<int>()));
    EXPECT_GT(alphas[alphas.size() / 4], 0);
    // At 60 frames a second each half steps through t / 0.1 x 255 truncated; the
    // fade-in truncates 255 minus that, so it mirrors the fade-out exactly.
    const std::vector<int> fade_out = {0, 42, 85, 127, 170, 212};
    // One frame into the fade-in, 255 - 42.5 = 212.5 is cut to 212; five frames in, 255 - 212.5 =
    // 42.5 is cut to 42.
    const std::vector<int> fade_in = {255, 212, 170, 127, 85, 42};
    std::vector<int> ramps = alphas;
    // Only neighbouring repeats are merged, so an alpha held for two frames counts once, while 212
    // on the way up and 212 on the way down both stay.
    ramps.erase(std::unique(ramps.begin(), ramps.end()), ramps.end());
    std::vector<int> want = fade_out;
    want.insert(want.end(), fade_in.begin(), fade_in.end());
    EXPECT_EQ(ramps, want);
    // Gone at the end, with its collider.
    engine.RunFrames(1);
    EXPECT_FALSE(overlay());
    EXPECT_FALSE(stage()->GetComponent<BoxCollider2D>());
}

TEST_F(StageTransitionTest, TapsAreSwallowedDuringTheWholeChange) {
    StartMainScene();
    GameObject* right = stage()->Find("arrows/right");
    ASSERT_TRUE(right);
    Tap(*right);  // a faded change to 2 starts
    ASSERT_TRUE(gc->is_scene_transition());
    EXPECT_EQ(status().current_stage_id, 2);
    int frames = 0;
    while (gc->is_scene_transition()) {
        // The arrow is fetched on each pass, since the change replaces the room and its arrows
        // while this loop runs.
        GameObject* arrow = stage()->Find("arrows/left");
        ASSERT_TRUE(arrow);
        Vec2 p;
        Input::ScreenPointOf(*arrow, p);
        // The hit is the stage object rather than the arrow, because the overlay's collider
        // belongs to the stage and lies over everything in the room.
        EXPECT_EQ(engine.input().HitTest(p), stage()) << "frame " << frames;
        // Nothing else in the loop runs frames, so the taps themselves carry the fade to its end.
        Tap(*arrow);
        ASSERT_LT(++frames, 100);
    }
    EXPECT_EQ(status().current_stage_id, 2);
    EXPECT_EQ(status().step_count, 1);
    // Afterwards the arrows take taps again.
    engine.RunFrames(1);
    Tap(*stage()->Find("arrows/right"));
    // No wait is needed here: a faded change sets the id as soon as the tap starts it.
    EXPECT_EQ(status().current_stage_id, 3);
}

TEST_F(StageTransitionTest, ImmediateChangeDuringAFadeLeavesOneStage) {
    StartMainScene();
    gc->ChangeStage(2, 0);
    // Three frames are 0.05 s, half of the 0.1 s fade-out, so the old room is still up and the
    // step has not run.
    engine.RunFrames(3);
    gc->ChangeStageImmediately(11);
    EXPECT_FALSE(gc->is_scene_transition());
    // Thirty frames outlast the whole 13-frame fade. A routine that survived the immediate change
    // would by now have brought in room 2 or counted a step.
    engine.RunFrames(30);
    EXPECT_EQ(StageCount(), 1);
    EXPECT_EQ(stage()->name(), "test_shaft");
    EXPECT_EQ(status().current_stage_id, 11);
    EXPECT_FALSE(overlay());
    EXPECT_EQ(status().step_count, 0);
    // A faded change is possible again.
    gc->ChangeStage(1, 0);
    ASSERT_GT(FramesUntilTransitionEnds(), 0);
    EXPECT_EQ(stage()->name(), "test_gate");
}

TEST_F(StageTransitionTest, StageWithoutTemplateIsIgnored) {
    StartMainScene();
    Debug::Clear();
    gc->ChangeStage(50, 0);
    gc->ChangeStageImmediately(50);
    EXPECT_FALSE(gc->is_scene_transition());
    EXPECT_EQ(status().current_stage_id, 1);
    EXPECT_EQ(stage()->name(), "test_gate");
    // One line for each of the two refused calls; the log was cleared after the start so that
    // nothing else is counted.
    EXPECT_EQ(Debug::TakeLines().size(), 2u);
}

TEST_F(StageTransitionTest, BackKeyOpensThenClosesTheQuitDialog) {
    StartMainScene();
    engine.input().BackKey();
    engine.RunFrames(1);
    EXPECT_EQ(hud->quit_dialogs, 1);
    EXPECT_TRUE(SceneManager::activeScene().FindWithTag("exitinfo"));
    engine.input().BackKey();
    engine.RunFrames(1);
    EXPECT_FALSE(SceneManager::activeScene().FindWithTag("exitinfo"));
    // The second press closed the dialog instead of asking the HUD for another, so the count stays
    // at 1 until the third press.
    EXPECT_EQ(hud->quit_dialogs, 1);
    engine.input().BackKey();
    engine.RunFrames(1);
    EXPECT_EQ(hud->quit_dialogs, 2);

    // OK saves the current record and quits.
    status().step_count = 7;
    ASSERT_TRUE(hud->quit_ok);
    // The HUD only stores the callback, so the test calls it in place of a press on OK. It must
    // save the record as it is now, with step 7, rather than as it was when the dialog opened.
    hud->quit_ok();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(UserProfile::Instance().load_status(0).step_count, 7);
}

}  // namespace
}  // namespace vemra
