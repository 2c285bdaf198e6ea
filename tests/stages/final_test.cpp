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
#include "tests/stages/room_fixture.h"
#include "ui/girl_heart.h"
#include "ui/menu_controller.h"

namespace vemra {
namespace {

class FinalEpisodeTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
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
        RedPodStands();
        Enter(32);
        ASSERT_TRUE(Shown("base/telepod_red"));
        Tap("base/telepod_red/step");
        Wait(2.4f);
        ASSERT_EQ(status().current_stage_id, 111);
    }
    void Enter(int id) {
        RoomTest::Enter(id);
        entered_frame_ = Time::frameCount() - 1;
    }
    // Runs on to t seconds after the stage was made (its start frame counts as 0).
    void SceneAt(double t) {
        const long target = entered_frame_ + static_cast<long>(t * 60 + 0.5);
        if (target > Time::frameCount()) engine.RunFrames(static_cast<int>(target - Time::frameCount()));
    }
    static std::string Piece(int i) { return "base/torch/piece_" + std::to_string(i); }
    long entered_frame_ = 0;
    // Taps an arrow and lets the change run out.
    void Walk(std::string_view arrow) {
        Tap(arrow);
        Wait(0.3f);
    }
    bool ColliderOn(std::string_view path) const {
        auto* c = Comp<BoxCollider2D>(path);
        return c && c->enabled();
    }
    float Alpha(std::string_view path) const {
        auto* sr = Comp<SpriteRenderer>(path);
        return sr ? sr->color.a : -1;
    }
    Color32 HeartColour(int girl) const {
        return Color32::From(ui->scHearts[static_cast<std::size_t>(girl)]->background()->color);
    }
    AudioLoop* storm() { return audio->GetAudioLoop_storm(); }
    AudioLoop* abyss() { return audio->GetAudioLoop_abyss(); }
    static float Volume(AudioLoop* loop) {
        return loop && loop->IsLoopPlaying() ? loop->GetAudioSource()->volume() : 0.0f;
    }
    void PickMatch() {
        Enter(113);
        Tap("base/match");
        Press(Window("ItemInfo"), "OnClickYes");
        ASSERT_TRUE(Holds(Item::MATCH));
    }
    void SelectMatch() {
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
    ui->OnClickStep();
    engine.RunFrames(2);
    EXPECT_EQ(status().current_stage_id, 111);

    ui->OnButtonMenu();
    engine.RunFrames(2);
    GameObject* menu = FindOpenWindow("menuinfo");
    ASSERT_TRUE(menu);
    auto* mc = menu->GetComponent<MenuController>();
    ASSERT_TRUE(mc);
    ASSERT_FALSE(mc->goSaveProhibit.empty());
    for (const auto& prohibit : mc->goSaveProhibit) EXPECT_TRUE(prohibit->activeSelf());
}

TEST_F(FinalEpisodeTest, ArrivalEmptiesTheInventoryUsingUpWhatWasHeld) {
    for (int item : {Item::BAR, Item::BALL, Item::HAMMER}) inventory->Acquire(item);
    Enter(111);
    for (int slot = 0; slot < InventoryController::SLOT_COUNT; ++slot)
        EXPECT_EQ(inventory->GetSlotItem()[static_cast<std::size_t>(slot)], 0) << slot;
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
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        for (int g : c.rescued) status().girl_rescued[g] = true;
        ui->UpdateGirlLife();
        Wait(1.1f);  // the rescue tints have settled
        auto is_rescued = [&](int g) { return std::find(c.rescued.begin(), c.rescued.end(), g) != c.rescued.end(); };
        auto is_lost = [&](int g) { return is_rescued(g) && (g == 1 || g == 2 || g == 6 || g == 7); };

        Enter(111);
        Wait(2.5f);
        for (int g = 0; g < Girl::MAX_GIRL_COUNT; ++g) {
            SCOPED_TRACE(g);
            const Color32 now = HeartColour(g);
            if (is_lost(g)) {
                EXPECT_NE(now, rescued);  // on its way
                EXPECT_NE(now, lost);
            } else {
                EXPECT_EQ(now, is_rescued(g) ? rescued : held);
            }
        }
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
    Tap("base/exit");
    Wait(0.5f);
    EXPECT_TRUE(Shown("fade"));
    const float half = Alpha("fade");
    EXPECT_GT(half, 0.5f);  // out-quad is past half by half time
    EXPECT_LT(half, 1.0f);
    EXPECT_EQ(status().current_stage_id, 111);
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
    EXPECT_NEAR(Volume(storm()), 0.15f, 0.03f);
    Wait(0.3f);
    ASSERT_NEAR(Volume(storm()), 0.33f, 0.01f);
    gc->ChangeStageImmediately(32);  // anything that takes the arrival away
    Wait(0.15f);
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
    EXPECT_NEAR(Volume(storm()), 1.0f / 3, 0.05f);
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
            inventory->Acquire(Item::MATCH);
            if (c.item) Hold(c.item);
            else inventory->SelectItem(-1, false);
            Enter(stage);
            Wait(0.6f);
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
    EXPECT_EQ(notice->Find("Image/Text")->GetComponent<Text>()->text,
              SystemLang::Instance().GetNoticeText("notice_danger_outside", "en"));
    EXPECT_EQ(status().current_stage_id, 114);
    EXPECT_TRUE(Shown("base/dark"));
    Press(notice, "OnClickOK");
    EXPECT_EQ(status().current_stage_id, 114);
}

TEST_F(FinalEpisodeTest, TheLastTorchShowsOmiyoSilencesTheStormAndOpensTheWayOn) {
    inventory->Acquire(Item::MATCH);
    Enter(115);
    Wait(0.6f);
    EXPECT_FALSE(Shown("base/light/omiyo"));
    EXPECT_FALSE(Shown("base/light/arrows/right"));
    EXPECT_NEAR(Volume(storm()), 0.1f, 0.01f);
    Tap("base/dark/torch");  // nothing selected
    EXPECT_FALSE(Shown("base/light"));
    SelectMatch();
    Tap("base/dark/torch");
    EXPECT_TRUE(Shown("base/light/omiyo"));
    EXPECT_TRUE(Shown("base/light/arrows/right"));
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
        storm()->StopLoop();
        Enter(c.stage);
        EXPECT_GT(Volume(storm()), 0.0f);  // rising at one unit per fade time
        EXPECT_LT(Volume(storm()), c.volume);
        Wait(c.fade * c.volume + 0.05f);
        EXPECT_NEAR(Volume(storm()), c.volume, 0.01f);
    }
}

TEST_F(FinalEpisodeTest, NothingIsSavedOrCountedAlongTheWay) {
    UserProfile& profile = UserProfile::Instance();
    status().step_count = 20;
    Enter(111);
    Tap("base/exit");
    Wait(1.2f);
    Wait(2.1f);
    for (const char* arrow : {"arrows/right", "arrows/right", "arrows/right", "arrows/left"}) Walk(arrow);
    EXPECT_EQ(status().current_stage_id, 114);
    EXPECT_EQ(status().step_count, 20);
    EXPECT_TRUE(profile.list_quick_status.empty());
    EXPECT_TRUE(profile.is_disable_save);
    EXPECT_FALSE(ui->IsQuickLoadEnabled());
    EXPECT_FALSE(profile.SaveUserStatusSlot(1));
}

}  // namespace
}  // namespace vemra
