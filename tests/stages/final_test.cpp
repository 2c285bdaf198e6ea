// The episode behind the red telepod, in a main scene with the HUD, the inventory
// and the sound manager, on the game's own templates: the arrival that cuts the
// run off, the walk through the storm, the match and the torches, the last scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/time.h"
#include "sound/audio_loop.h"
#include "stages/final/torch_broke_controller.h"
#include "tests/stages/room_fixture.h"
#include "ui/girl_heart.h"
#include "ui/menu_controller.h"

namespace vemra {
namespace {

// Drives the closing episode from the 4F telepod room (32) through the arrival (111), the storm
// (112, 113) and the torches (114, 115) to the last scene (116). The tests act through taps and
// waits and then read back the record, the scene objects, the sound loops and the HUD. Entering a
// stage stamps its frame, and the last scene's checks are timed from that stamp. The small readers
// below turn a component into one value that can be compared.
class FinalEpisodeTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        // The profile is reached through a singleton and the arrival picks its aura by the
        // previous stage id, so each test starts from 0, which plays none.
        UserProfile::Instance().previous_stage_id = 0;
    }
    // The record that makes the red pod stand in the 4F telepod room.
    void RedPodStands() {
        status().blood_tub_location = Config::BLOOD_TUB_LOCATION_7F;
        status().blood_tub_type = Config::BLOOD_TUB_TYPE_KID;
        for (int g : {Girl::KAKO, Girl::TANAKA, Girl::AGATSUMA, Girl::YAGAMI}) status().girl_rescued[g] = true;
    }
    // From the 4F telepod room through the red pod's gate into the arrival.
    void RideRedPod() {
        // The record has to be ready before the room is entered, because the pod's presence is
        // checked right after entry.
        RedPodStands();
        Enter(32);
        // A fatal assertion inside a helper ends only the helper. The calling test runs on, so its
        // later checks may fail as a consequence of this one.
        ASSERT_TRUE(Shown("base/telepod_red"));
        Tap("base/telepod_red/step");
        Wait(2.4f);
        ASSERT_EQ(status().current_stage_id, 111);
    }
    // Stamps the frame on top of the base entry. Stages reached by a tap or a walk do not pass
    // through here, so after those the stamp still belongs to the last stage entered directly.
    void Enter(int id) {
        RoomTest::Enter(id);
        entered_frame_ = Time::frameCount() - 1;
    }
    // Runs on to t seconds after the stage was made (its start frame counts as 0).
    void SceneAt(double t) {
        // Rounds to the nearest frame at 60 per second: t = 1.05 gives 63.5, cut to 63 frames
        // after entry. Without the half, a product a hair under a whole number would lose a frame.
        const long target = entered_frame_ + static_cast<long>(t * 60 + 0.5);
        // A moment already passed runs nothing, so calls within a test have to go forward in time.
        if (target > Time::frameCount()) engine.RunFrames(static_cast<int>(target - Time::frameCount()));
    }
    static std::string Piece(int i) { return "base/torch/piece_" + std::to_string(i); }
    // Zero point for SceneAt, as a frame count and not in seconds, so waits add no rounding error.
    long entered_frame_ = 0;
    // Taps an arrow and lets the change run out.
    void Walk(std::string_view arrow) {
        Tap(arrow);
        // Long enough for one stage change to finish. A tap made while a change is running is
        // dropped, so chained walks depend on this wait.
        Wait(0.3f);
    }
    bool ColliderOn(std::string_view path) const {
        auto* c = Comp<BoxCollider2D>(path);
        return c && c->enabled();
    }
    float Alpha(std::string_view path) const {
        auto* sr = Comp<SpriteRenderer>(path);
        // -1 lies outside the range of an alpha, so a missing renderer cannot pass for one that
        // has faded to 0.
        return sr ? sr->color.a : -1;
    }
    // The lost face a heart turns to, or nothing for the girls who are never lost.
    SpriteRef LostFace(int girl) const {
        // Each of the four kinds of heart keeps its own lost face, so the concrete type has to be
        // found by casting. The heart still belongs to the HUD; only a plain pointer is borrowed.
        GirlHeartController* heart = ui->scHearts[static_cast<std::size_t>(girl)].get();
        if (auto* h = dynamic_cast<UtsunomiyaHeartController*>(heart)) return h->spAltLost;
        if (auto* h = dynamic_cast<AkutsuHeartController*>(heart)) return h->spAltLost;
        if (auto* h = dynamic_cast<LadyHeartController*>(heart)) return h->spAltLost;
        if (auto* h = dynamic_cast<K16HeartController*>(heart)) return h->spAltLost;
        return nullptr;
    }
    SpriteRef Face(int girl) const { return ui->scHearts[static_cast<std::size_t>(girl)]->imgFace->sprite; }
    // Converted to Color32 so that a heart can be compared for equality with the kHeld, kRescued
    // and kLost constants.
    Color32 HeartColour(int girl) const {
        return Color32::From(ui->scHearts[static_cast<std::size_t>(girl)]->background()->color);
    }
    AudioLoop* storm() { return audio->GetAudioLoop_storm(); }
    AudioLoop* abyss() { return audio->GetAudioLoop_abyss(); }
    static float Volume(AudioLoop* loop) {
        // A missing or stopped loop reads as 0, so silence needs no separate case.
        return loop && loop->IsLoopPlaying() ? loop->GetAudioSource()->volume() : 0.0f;
    }
    // Goes straight to 113 wherever the test stands, so it also restarts the entry stamp. The
    // match ends up in the inventory through the item window, as a player would get it.
    void PickMatch() {
        Enter(113);
        Tap("base/match");
        Press(Window("ItemInfo"), "OnClickYes");
        ASSERT_TRUE(Holds(Item::MATCH));
    }
    void SelectMatch() {
        // The match may lie in any slot, so all are searched. If it is not held, the selection
        // stays as it was.
        for (int slot = 0; slot < InventoryController::SLOT_COUNT; ++slot)
            if (inventory->GetSlotItem()[static_cast<std::size_t>(slot)] == Item::MATCH) inventory->SelectItem(slot, true);
    }
};

// ---- arrival ----

TEST_F(FinalEpisodeTest, TheRedPodSetsThePlayerDownInTheStormWithItsAura) {
    RideRedPod();
    EXPECT_EQ(UserProfile::Instance().previous_stage_id, 32);
    EXPECT_EQ(status().step_count, 2);  // the pod's trip is a step; the episode counts none
    Wait(0.1f);
    EXPECT_EQ(TriggerState("base/aura"), "Base Layer.arrive_red");
    EXPECT_NEAR(Volume(storm()), 0.33f, 0.01f);
}

TEST_F(FinalEpisodeTest, ArrivingFromAnywhereButTheTelepodRoomPlaysNoAura) {
    for (int from : {0, 31, 63, 112}) {
        SCOPED_TRACE(from);
        // Set by hand so that the change into 111 counts as coming from this stage.
        status().current_stage_id = from;
        Enter(111);
        Wait(0.1f);
        EXPECT_EQ(TriggerState("base/aura"), "Base Layer.idle");
        EXPECT_TRUE(status().lost_dimension);  // the rest of the arrival happens all the same
    }
}

TEST_F(FinalEpisodeTest, ArrivalCutsOffSavingQuickLoadAndTheMenusSlots) {
    UserProfile& profile = UserProfile::Instance();
    status().step_count = 20;
    // Filled to capacity, and the two assertions below confirm that quick load really works, so
    // that finding it cut off afterwards means something.
    for (int i = 0; i < UserProfile::kQuickSaveCapacity; ++i) profile.QuickSave();
    ui->EnableQuickLoadButton(true);
    ASSERT_TRUE(profile.IsReadyQuickLoad());
    ASSERT_TRUE(ui->IsQuickLoadEnabled());

    Enter(111);
    EXPECT_TRUE(profile.is_disable_save);
    EXPECT_TRUE(profile.list_quick_status.empty());
    EXPECT_FALSE(ui->IsQuickLoadEnabled());
    EXPECT_FALSE(profile.SaveUserStatusSlot(0));
    EXPECT_FALSE(profile.user_status_slot[0].has_value());
    // Calls the handler directly, past the disabled button. Staying in 111 shows that no quick
    // save was loaded.
    ui->OnClickStep();
    engine.RunFrames(2);
    EXPECT_EQ(status().current_stage_id, 111);

    ui->OnButtonMenu();
    engine.RunFrames(2);
    GameObject* menu = FindOpenWindow("menuinfo");
    ASSERT_TRUE(menu);
    auto* mc = menu->GetComponent<MenuController>();
    ASSERT_TRUE(mc);
    // An empty list would let the loop below pass without checking a single slot.
    ASSERT_FALSE(mc->goSaveProhibit.empty());
    for (const auto& prohibit : mc->goSaveProhibit) EXPECT_TRUE(prohibit->activeSelf());
}

TEST_F(FinalEpisodeTest, ArrivalEmptiesTheInventoryUsingUpWhatWasHeld) {
    for (int item : {Item::BAR, Item::BALL, Item::HAMMER}) inventory->Acquire(item);
    Enter(111);
    for (int slot = 0; slot < InventoryController::SLOT_COUNT; ++slot)
        EXPECT_EQ(inventory->GetSlotItem()[static_cast<std::size_t>(slot)], 0) << slot;
    // An item's status goes from 0 (not picked up) to 1 (held) to 2 (used). The three held items
    // are used up, while the match, never picked up, stays at 0 and can still be found later.
    for (int item : {Item::BAR, Item::BALL, Item::HAMMER}) EXPECT_EQ(status().item_status[item], 2) << item;
    EXPECT_EQ(status().item_status[Item::MATCH], 0);
}

// Utsunomiya, Lady, Akutsu and Kanamori are lost if they were rescued; the
// others keep whatever their hearts showed.
TEST_F(FinalEpisodeTest, RescuedLostGirlsHeartsFadeToBlackOverFiveSecondsOthersStay) {
    struct Case {
        const char* name;
        std::vector<int> rescued;
    };
    const Case cases[] = {
        {"all eight", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"only the four", {1, 2, 6, 7}},
        {"Lady and Kanamori", {6, 7}},
        {"none of the four", {0, 3, 4, 5}},
    };
    const Color32 held = GirlHeartController::kHeld, rescued = GirlHeartController::kRescued,
                  lost = GirlHeartController::kLost;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case; otherwise rescues from the case before would carry over into
        // this one.
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        for (int g : c.rescued) status().girl_rescued[g] = true;
        ui->UpdateGirlLife();
        Wait(1.1f);  // the rescue tints have settled
        auto is_rescued = [&](int g) { return std::find(c.rescued.begin(), c.rescued.end(), g) != c.rescued.end(); };
        // Both conditions count. With only 6 and 7 rescued, girls 1 and 2 are not lost and keep
        // the held colour.
        auto is_lost = [&](int g) { return is_rescued(g) && (g == 1 || g == 2 || g == 6 || g == 7); };

        Enter(111);
        // Half of the five seconds, so a fading heart must match neither its start colour nor its
        // end colour.
        Wait(2.5f);
        for (int g = 0; g < Girl::MAX_GIRL_COUNT; ++g) {
            SCOPED_TRACE(g);
            const Color32 now = HeartColour(g);
            if (is_lost(g)) {
                EXPECT_NE(now, rescued);  // on its way
                EXPECT_NE(now, lost);
                ASSERT_TRUE(LostFace(g));
                // The face has already changed while the colour is still on its way.
                EXPECT_EQ(Face(g), LostFace(g));
            } else {
                // For girls without a lost face there is nothing to compare with, so the check is
                // left out.
                if (LostFace(g)) {
                    EXPECT_NE(Face(g), LostFace(g));
                }
                EXPECT_EQ(now, is_rescued(g) ? rescued : held);
            }
        }
        // 2.5 + 2.6 = 5.1 s, just past the end of the fade.
        Wait(2.6f);
        for (int g = 0; g < Girl::MAX_GIRL_COUNT; ++g) {
            SCOPED_TRACE(g);
            EXPECT_EQ(HeartColour(g), is_lost(g) ? lost : is_rescued(g) ? rescued : held);
        }
    }
}

TEST_F(FinalEpisodeTest, TheExitTakesOneTapAndLeavesThroughWhiteWithoutAStep) {
    Enter(111);
    Tap("base/exit");
    EXPECT_FALSE(ColliderOn("base/exit"));
    // The first tap has switched the collider off, so this one must not start a second exit. The
    // step count and the stage ids below would show it.
    Tap("base/exit");
    Wait(0.5f);
    EXPECT_TRUE(Shown("fade"));
    // The white takes one second. Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, which falls
    // between the two bounds.
    const float half = Alpha("fade");
    EXPECT_GT(half, 0.5f);  // out-quad is past half by half time
    EXPECT_LT(half, 1.0f);
    EXPECT_EQ(status().current_stage_id, 111);
    // 0.5 + 0.55 = 1.05 s, just past the full white, which is when the stage changes.
    Wait(0.55f);
    EXPECT_EQ(status().current_stage_id, 112);
    EXPECT_EQ(UserProfile::Instance().previous_stage_id, 111);
    EXPECT_EQ(status().step_count, 1);
    EXPECT_FALSE(gc->is_scene_transition());  // an immediate change
}

// The loops fade at one volume unit per fade time.
TEST_F(FinalEpisodeTest, TheArrivalsStormFadesInAndFadesOutWhenItGoes) {
    Enter(111);
    Wait(0.15f);
    // With a fade time of 1 s the volume equals the seconds passed: 0.15 after 0.15 s. The target
    // of 0.33 is reached at 0.33 s, before the next check at 0.45 s.
    EXPECT_NEAR(Volume(storm()), 0.15f, 0.03f);
    Wait(0.3f);
    ASSERT_NEAR(Volume(storm()), 0.33f, 0.01f);
    gc->ChangeStageImmediately(32);  // anything that takes the arrival away
    Wait(0.15f);
    // Falls at the same rate: 0.33 - 0.15 = 0.18. Silence comes 0.33 s after the change, so 0.45 s
    // is enough for the loop to have stopped.
    EXPECT_NEAR(Volume(storm()), 0.18f, 0.03f);
    Wait(0.3f);
    EXPECT_FALSE(storm()->IsLoopPlaying());
}

// ---- out in the storm ----

TEST_F(FinalEpisodeTest, FirstWalkClearsTheWhiteBeforeItsWayShows) {
    Enter(112);
    EXPECT_TRUE(Shown("fade"));
    EXPECT_GT(Alpha("fade"), 0.95f);
    EXPECT_FALSE(Shown("arrows/right"));
    Wait(1.0f);
    EXPECT_GT(Alpha("fade"), 0.0f);
    EXPECT_LT(Alpha("fade"), 0.5f);
    EXPECT_FALSE(Shown("arrows/right"));
    // Here the storm rises three times slower than at the arrival: a third after 1 s, full after 3
    // s.
    EXPECT_NEAR(Volume(storm()), 1.0f / 3, 0.05f);
    // 2.05 s after entry the white is gone. The arrow appears only then, so tests that walk on
    // from 112 wait 2.1 s first.
    Wait(1.05f);
    EXPECT_FALSE(Shown("fade"));
    EXPECT_TRUE(Shown("arrows/right"));
    Wait(1.0f);
    EXPECT_NEAR(Volume(storm()), 1.0f, 0.02f);
}

TEST_F(FinalEpisodeTest, TheMatchLiesInTheStormAndOnceTakenIsGoneFromThere) {
    Enter(113);
    EXPECT_TRUE(Shown("base/match"));
    PickMatch();
    EXPECT_EQ(status().item_status[Item::MATCH], 1);
    EXPECT_FALSE(Obj("base/match"));
    // Leaving and coming back builds the room anew, so the match's absence now comes from the
    // record and not from the object taken away above.
    Enter(112);
    Enter(113);
    EXPECT_FALSE(Shown("base/match"));
}

// ---- inside: the torches ----

TEST_F(FinalEpisodeTest, ATorchLightsOnlyWithTheMatchWhichStaysInHand) {
    struct Case {
        int item;  // selected; 0 for none
        bool lit;
    };
    for (int stage : {114, 115}) {
        for (const Case c : {Case{0, false}, Case{Item::BAR, false}, Case{Item::MATCH, true}}) {
            SCOPED_TRACE(testing::Message() << stage << " item " << c.item);
            inventory->AllDeleteItems();
            // The match is held in each case and only the selection differs, which shows that
            // carrying it is not enough to light a torch.
            inventory->Acquire(Item::MATCH);
            if (c.item) Hold(c.item);
            else inventory->SelectItem(-1, false);
            Enter(stage);
            Wait(0.6f);
            // The counter runs on over all cases, so only the difference across the tap says
            // whether this torch made the sound.
            const int fires = EffectsStarted("se_144");
            EXPECT_TRUE(Shown("base/dark"));
            EXPECT_EQ(TriggerState("base/dark"), "Base Layer.on");
            Tap("base/dark/torch");
            EXPECT_EQ(Shown("base/light"), c.lit);
            EXPECT_EQ(Shown("base/dark"), !c.lit);
            EXPECT_EQ(EffectsStarted("se_144") - fires, c.lit ? 1 : 0);
            EXPECT_TRUE(Holds(Item::MATCH));
            if (c.lit) {
                Wait(0.05f);
                EXPECT_EQ(TriggerState("base/light"), "Base Layer.fire");
                Wait(0.8f);
                EXPECT_EQ(TriggerState("base/light"), "Base Layer.burning");
            }
        }
        // The flame is not remembered.
        Enter(stage);
        EXPECT_TRUE(Shown("base/dark"));
        EXPECT_FALSE(Shown("base/light"));
    }
}

TEST_F(FinalEpisodeTest, TheStairsOnlyWarnOfTheStorm) {
    Enter(114);
    Tap("base/stairs");
    engine.RunFrames(2);
    GameObject* notice = Window("NoticeInfo");
    ASSERT_TRUE(notice);
    // The expected text is looked up by its key, so rewording the notice does not break the test.
    EXPECT_EQ(notice->Find("Image/Text")->GetComponent<Text>()->text,
              SystemLang::Instance().GetNoticeText("notice_danger_outside", "en"));
    EXPECT_EQ(status().current_stage_id, 114);
    EXPECT_TRUE(Shown("base/dark"));
    Press(notice, "OnClickOK");
    // Checked again after OK, since closing the notice must not lead outside either.
    EXPECT_EQ(status().current_stage_id, 114);
}

TEST_F(FinalEpisodeTest, TheLastTorchShowsOmiyoSilencesTheStormAndOpensTheWayOn) {
    inventory->Acquire(Item::MATCH);
    Enter(115);
    Wait(0.6f);
    // Both objects are children of the light, so they stay hidden until the torch burns.
    EXPECT_FALSE(Shown("base/light/omiyo"));
    EXPECT_FALSE(Shown("base/light/arrows/right"));
    EXPECT_NEAR(Volume(storm()), 0.1f, 0.01f);
    Tap("base/dark/torch");  // nothing selected
    EXPECT_FALSE(Shown("base/light"));
    SelectMatch();
    Tap("base/dark/torch");
    EXPECT_TRUE(Shown("base/light/omiyo"));
    EXPECT_TRUE(Shown("base/light/arrows/right"));
    // No frame has run since the tap: the storm stops at once instead of fading, and the abyss is
    // already at full volume.
    EXPECT_FALSE(storm()->IsLoopPlaying());
    EXPECT_NEAR(Volume(abyss()), 1.0f, 0.01f);
    Walk("base/light/arrows/right");
    EXPECT_EQ(status().current_stage_id, 116);
    EXPECT_EQ(status().step_count, 1);
}

TEST_F(FinalEpisodeTest, WalkingBothWaysCostsNoStep) {
    struct Case {
        int from;
        const char* arrow;
        int to;
    };
    const Case cases[] = {
        {112, "arrows/right", 113}, {113, "arrows/left", 112}, {113, "arrows/right", 114},
        {114, "arrows/left", 113},  {114, "arrows/right", 115}, {115, "arrows/left", 114},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.arrow);
        Enter(c.from);
        // Needed for 112, whose right arrow is shown only after about 2 s; the other stages simply
        // wait along.
        Wait(2.1f);
        Walk(c.arrow);
        EXPECT_EQ(status().current_stage_id, c.to);
        EXPECT_EQ(UserProfile::Instance().previous_stage_id, c.from);
        EXPECT_EQ(status().step_count, 1);
    }
    // A second quick tap meets the running change.
    Enter(113);
    Tap("arrows/right");
    Tap("arrows/right");
    Wait(0.3f);
    // Only the first tap counted and led to 114, so this walk ends in 115.
    Walk("arrows/right");
    EXPECT_EQ(status().current_stage_id, 115);
}

TEST_F(FinalEpisodeTest, TheStormIsLoudOutsideAndQuietInside) {
    struct Case {
        int stage;
        float fade, volume;
    };
    for (const Case c : {Case{113, 1.0f, 1.0f}, Case{114, 0.5f, 0.2f}, Case{115, 0.5f, 0.1f}}) {
        SCOPED_TRACE(c.stage);
        // Each case has to start from silence. Coming from 113 at full volume, the storm would
        // already be above the 0.2 of stage 114 and the rising check would fail.
        storm()->StopLoop();
        Enter(c.stage);
        EXPECT_GT(Volume(storm()), 0.0f);  // rising at one unit per fade time
        EXPECT_LT(Volume(storm()), c.volume);
        // The time to the target is fade times volume: for 114 that is 0.5 * 0.2 = 0.1 s, plus a
        // margin of 0.05 s.
        Wait(c.fade * c.volume + 0.05f);
        EXPECT_NEAR(Volume(storm()), c.volume, 0.01f);
    }
}

TEST_F(FinalEpisodeTest, NothingIsSavedOrCountedAlongTheWay) {
    UserProfile& profile = UserProfile::Instance();
    status().step_count = 20;
    Enter(111);
    Tap("base/exit");
    // The exit needs about 1 s to turn white, and the next wait covers the 2 s until the arrow of
    // 112 appears.
    Wait(1.2f);
    Wait(2.1f);
    // The way goes 112, 113, 114, 115 and back to 114.
    for (const char* arrow : {"arrows/right", "arrows/right", "arrows/right", "arrows/left"}) Walk(arrow);
    EXPECT_EQ(status().current_stage_id, 114);
    EXPECT_EQ(status().step_count, 20);
    EXPECT_TRUE(profile.list_quick_status.empty());
    EXPECT_TRUE(profile.is_disable_save);
    EXPECT_FALSE(ui->IsQuickLoadEnabled());
    EXPECT_FALSE(profile.SaveUserStatusSlot(1));
}

// ---- the last scene ----

TEST_F(FinalEpisodeTest, TheLastSceneKeepsItsTimes) {
    // The last torch normally starts this loop in 115. Entering 116 directly skips that, and the
    // fade checked further down would have nothing to fade.
    abyss()->PlayLoop(1);
    Enter(116);
    EXPECT_TRUE(Shown("base/light"));
    engine.RunFrames(1);
    EXPECT_EQ(TriggerState("base/light"), "Base Layer.burning");
    EXPECT_FALSE(Shown("base/dark"));
    EXPECT_FALSE(Shown("base/torch"));
    EXPECT_FALSE(Shown("credit"));

    // Most events are caught between two checks 0.05 s, or three frames, before and after their
    // time; here the light goes out at about 1 s.
    SceneAt(0.95);
    EXPECT_TRUE(Shown("base/light"));
    SceneAt(1.05);
    EXPECT_FALSE(Shown("base/light"));
    EXPECT_TRUE(Shown("base/dark"));
    EXPECT_TRUE(Shown("base/torch"));
    EXPECT_EQ(TriggerState("base/dark"), "Base Layer.on");
    EXPECT_EQ(EffectsStarted("se_146"), 0);

    SceneAt(2.05);
    EXPECT_EQ(EffectsStarted("se_146"), 1);
    EXPECT_EQ(TriggerState("base/dark"), "Base Layer.dark");
    // The rumble moves the base up and down, so a single frame could hit any height. The lowest
    // point over a second is compared instead.
    float lowest = 0;
    for (int f = 0; f < 60; ++f) {
        engine.RunFrames(1);
        lowest = std::min(lowest, Obj("base")->localPosition().y);
    }
    EXPECT_LT(lowest, -0.2f);
    EXPECT_GE(lowest, -0.5f);

    SceneAt(4.45);
    EXPECT_TRUE(Comp<ParticleSystem>("base/snow_near")->isEmitting());
    EXPECT_FLOAT_EQ(Alpha("base/torch"), 1.0f);
    // At about 4.5 s the snow stops emitting and the torch starts to fade, while the abyss still
    // plays at full volume.
    SceneAt(4.55);
    for (const char* snow : {"base/snow_far", "base/snow_near"}) {
        SCOPED_TRACE(snow);
        EXPECT_FALSE(Comp<ParticleSystem>(snow)->isEmitting());
    }
    EXPECT_LT(Alpha("base/torch"), 1.0f);
    EXPECT_NEAR(Volume(abyss()), 1.0f, 0.01f);

    SceneAt(5.45);
    EXPECT_NEAR(Volume(abyss()), 1.0f, 0.01f);
    EXPECT_EQ(Obj("base")->localPosition(), Vec2(0, 0));  // the rumble has ended at rest
    // The abyss fades from about 5.5 s to 6 s, so midway its volume is near one half.
    SceneAt(5.75);
    EXPECT_LT(Volume(abyss()), 0.8f);
    EXPECT_GT(Volume(abyss()), 0.2f);
    SceneAt(6.05);
    EXPECT_NEAR(Alpha("base/torch"), 0.0f, 0.01f);
    EXPECT_FALSE(abyss()->IsLoopPlaying());
    SceneAt(6.45);
    EXPECT_FALSE(Shown("credit"));
    SceneAt(6.55);
    EXPECT_TRUE(Shown("credit"));
}

TEST_F(FinalEpisodeTest, TheTorchBreaksIntoFivePiecesThatFlyBlinkOutAndGo) {
    Enter(116);
    SceneAt(1.05);
    ASSERT_TRUE(Shown("base/torch"));
    EXPECT_EQ(EffectsStarted("se_145"), 1);
    SceneAt(1.15);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& push = TorchBrokeController::kPush[i];
        auto* body = Comp<Rigidbody2D>(Piece(i));
        ASSERT_TRUE(body);
        // Only the directions of flight and spin are compared with the push table, not the speeds.
        EXPECT_EQ(body->velocity().x > 0, push.force_x > 0);
        EXPECT_EQ(body->angularVelocity() > 0, push.torque > 0);
    }
    // Blinking towards black on the way, then clear once the darkening is done.
    float darkest = 1;
    // The colour swings while blinking, so the darkest red value of four frames is taken instead
    // of trusting one.
    for (int f = 0; f < 4; ++f) {
        engine.RunFrames(1);
        darkest = std::min(darkest, Comp<SpriteRenderer>(Piece(0))->color.r);
    }
    EXPECT_LT(darkest, 0.8f);
    SceneAt(2.35);  // the short darkenings and half their fade are over
    // These three pieces are ahead in their fade, so only they are checked here; all five must be
    // clear by 2.8 s.
    for (int i : {0, 2, 4}) EXPECT_LT(Alpha(Piece(i)), 0.7f) << i;
    SceneAt(2.8);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Alpha(Piece(i)), 0.0f, 0.01f) << i;
    SceneAt(3.95);
    // Fully transparent pieces still exist. They are removed later, between the checks at 3.95 s
    // and 4.1 s.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Obj(Piece(i))) << i;
    SceneAt(4.1);  // 3 s after the break
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Obj(Piece(i))) << i;
}

TEST_F(FinalEpisodeTest, TheLastSceneLeadsIntoTheCreditRollOfEndingD) {
    for (int g : {Girl::KAKO, Girl::TANAKA, Girl::AGATSUMA, Girl::YAGAMI}) status().girl_rescued[g] = true;
    Enter(116);
    SceneAt(6.45);
    // The ending is recorded when the credits come up, not on entering the scene.
    EXPECT_FALSE(UserProfile::Instance().GetEndingAchievement(Config::END_TYPE_D));
    SceneAt(6.6);
    EXPECT_TRUE(UserProfile::Instance().GetEndingAchievement(Config::END_TYPE_D));
    const float start_y = Obj("credit/roll")->position().y;
    SceneAt(12);
    // Compared with the start height, so the check needs no absolute position of the roll.
    EXPECT_GT(Obj("credit/roll")->position().y, start_y + 100);
    EXPECT_FALSE(Shown("credit/last"));
    EXPECT_FALSE(ui->goGameOver->activeSelf());

    SceneAt(6.55 + 30.2);  // the roll has reached its end
    // All four were rescued above, yet only these three are marked dead at the end of the roll;
    // Kako is spared.
    for (int g : {Girl::TANAKA, Girl::YAGAMI, Girl::AGATSUMA}) EXPECT_TRUE(status().girl_dead[g]) << g;
    EXPECT_FALSE(status().girl_dead[Girl::KAKO]);
    EXPECT_TRUE(Shown("credit/last"));
    EXPECT_TRUE(ui->goGameOver->activeSelf());
}

// ---- leaving mid-episode ----

// Saving is off through the episode: quitting keeps the last current save, not
// the episode's record, and a continued game starts from there.
TEST_F(FinalEpisodeTest, QuittingMidEpisodeKeepsTheLastSaveBeforeIt) {
    UserProfile& profile = UserProfile::Instance();
    RedPodStands();
    status().step_count = 30;
    status().current_stage_id = 32;
    inventory->Acquire(Item::BAR);
    // Has to happen before the ride, because the arrival switches saving off.
    ASSERT_TRUE(profile.SaveCurrentStatus());

    RideRedPod();
    PickMatch();
    ASSERT_TRUE(status().lost_dimension);
    gc->ShowQuitDialog();
    engine.RunFrames(2);
    GameObject* quit = FindOpenWindow("exitinfo");
    ASSERT_TRUE(quit);
    Press(quit, "OnClickYes");

    // Both the stored record and the one in memory are compared, so quitting must also have put
    // the live record back.
    const UserStatus stored = profile.load_status(0);
    // The cast gives both entries the same pointer type, without which the braced list could not
    // be deduced.
    for (const UserStatus* s : {&stored, static_cast<const UserStatus*>(&profile.user_status)}) {
        EXPECT_FALSE(s->lost_dimension);
        // The pod's trip added a step to the live record, so 30 shows that the older save is back.
        // In the same way the bar is held again (1), although the arrival had used it up (2).
        EXPECT_EQ(s->step_count, 30);
        EXPECT_EQ(s->current_stage_id, 32);
        EXPECT_EQ(s->item_status[Item::BAR], 1);
        EXPECT_EQ(s->item_status[Item::MATCH], 0);
    }
}

}  // namespace
}  // namespace vemra
