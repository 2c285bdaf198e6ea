// The roof pod and the rooms around it, in a main scene with the HUD, the
// inventory and the sound manager, on the game's own templates: the pod room and
// its picker, the rider's figure, the launch from the ladder to the return behind
// the fade, the crash in the east room, the crash site, the sunken shaft and the
// shaft head. Then the launch in the real main scene, stopped at each of its
// points by quitting, the back key and the quick load.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/random.h"
#include "sound/audio_loop.h"
#include "stages/rf/_9r_central_inside_controller.h"
#include "stages/rf/doll_throw_in_motion.h"
#include "stages/rf/girl_motion_ride_in.h"
#include "tests/stages/room_fixture.h"
#include "ui/dialogs.h"

namespace vemra {
namespace {

PodConfirmEvent* OpenPicker() {
    PodConfirmEvent* found = nullptr;
    SceneManager::activeScene().Visit([&](GameObject& o) {
        if (auto* p = o.GetComponent<PodConfirmEvent>(); p && !o.isDestroyPending() && o.activeInHierarchy()) found = p;
    });
    return found;
}

// Seconds from the choice in the picker (its own short delay included).
constexpr float kRideIn = 0;        // the figure shows and starts its motion
constexpr float kToLaunchView = 6;  // lift-off hands over to the launch view
constexpr float kBackInRoom = 8;    // the pod has left the launch view's picture
constexpr float kFadedIn = 9;       // the pod room has faded back in

class PodTest : public RoomTest {
protected:
    void Fresh() {
        status() = UserStatus(UserStatus::NoDraw{});
        status().step_count = 1;
        UserProfile::Instance().is_disable_save = false;
    }
    void Ready(bool scissors = true, bool cutter = true) {
        status().set_west_scissors = scissors;
        status().set_east_chaincutter = cutter;
    }
    bool ColliderOn(std::string_view path) const {
        auto* c = Comp<Collider2D>(path);
        return c && c->enabled();
    }
    float LocalY(std::string_view path) const { return Obj(path)->localPosition().y; }
    bool Blocked() const { return ui->IsMainIntercept(); }
    // Taps the ladder and chooses girl in the picker, then lets the choice land.
    void RideWith(int girl) {
        Tap("base/ladder");
        PodConfirmEvent* picker = OpenPicker();
        ASSERT_TRUE(picker);
        picker->OnClickChar(girl);
        Watch(PodConfirmEvent::SELECT_DELAY + 0.05f);
    }
    // Runs frames and counts every effect started meanwhile, by clip.
    void Watch(float seconds) {
        for (int f = static_cast<int>(seconds * 60 + 0.5f); f > 0; --f) {
            engine.RunFrames(1);
            if (NullAudioOutput* out = engine.audio().nullOutput())
                for (const auto& v : out->voices())
                    if (seen_voices.insert(v.id).second) ++heard[v.clip];
        }
    }
    std::map<std::string, int> heard;
    std::set<NullAudioOutput::Voice> seen_voices;
};

// ---- the pod room as it starts ----

TEST_F(PodTest, ThePodIsReadyOnlyWithBothToolsInPlace) {
    struct Case {
        bool scissors, cutter;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "scissors " << c.scissors << " cutter " << c.cutter);
        Fresh();
        Ready(c.scissors, c.cutter);
        Enter(80);
        const bool ready = c.scissors && c.cutter;
        EXPECT_EQ(Shown("base/pod/led_l"), ready);
        EXPECT_EQ(Shown("base/pod/led_r"), ready);
        EXPECT_TRUE(Shown("base/pod/fuel_led"));
        EXPECT_TRUE(Shown("base/pod"));
        EXPECT_FLOAT_EQ(LocalY("base/pod/head"), ready ? 36 : 20);  // open over the rim, or closed
        EXPECT_EQ(TriggerState("base/ladder"), ready ? "Base Layer.stand" : "Base Layer.down");
        EXPECT_FALSE(ColliderOn("base/key"));
        Tap("base/ladder");
        EXPECT_EQ(OpenPicker() != nullptr, ready);
        EXPECT_EQ(Blocked(), ready);
        EXPECT_EQ(Shown("arrows"), !ready);
        if (PodConfirmEvent* picker = OpenPicker()) picker->OnClickCancel();
        engine.RunFrames(2);
        EXPECT_FALSE(Blocked());
        EXPECT_TRUE(Shown("arrows"));
        EXPECT_FALSE(status().launched_pod);
    }
}

TEST_F(PodTest, CancellingThePickerLeavesTheRoomAsItWasAndTheLadderStillWorks) {
    Fresh();
    Ready();
    status().girl_rescued[Girl::AKUTSU] = true;
    Enter(80);
    Tap("base/ladder");
    ASSERT_TRUE(OpenPicker());
    OpenPicker()->OnClickCancel();
    engine.RunFrames(2);
    EXPECT_EQ(status().pod_ride_girl, -1);
    EXPECT_EQ(status().central_shaft_pos, Config::MAIN_SHAFT_LEVEL_NORMAL);
    EXPECT_FALSE(UserProfile::Instance().is_disable_save);
    // The down arrow takes its tap again, and so does the ladder.
    Tap("base/ladder");
    EXPECT_TRUE(OpenPicker());
}

TEST_F(PodTest, AfterTheLaunchThePodIsGoneAndItsKeyCanBeTakenOnce) {
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "key taken" : "key lying");
        Fresh();
        Ready();
        status().launched_pod = true;
        status().pod_ride_girl = Girl::AKUTSU;
        status().central_shaft_pos = Config::MAIN_SHAFT_LEVEL_BOTTOM;
        if (taken) status().item_status[Item::AGATSUMA_KEY_1] = 1;
        UserProfile::Instance().previous_stage_id = 92;
        Enter(80);
        EXPECT_FALSE(Shown("base/pod"));
        EXPECT_EQ(TriggerState("base/ladder"), "Base Layer.down");
        EXPECT_EQ(Shown("base/key"), !taken);
        EXPECT_EQ(ColliderOn("base/key"), !taken);
        // Coming back later shows no fade and leaves input and saving alone.
        EXPECT_FALSE(Shown("fade"));
        EXPECT_FALSE(Blocked());
        EXPECT_FALSE(UserProfile::Instance().is_disable_save);
        Tap("base/ladder");
        EXPECT_FALSE(OpenPicker());
        if (!taken) {
            Tap("base/key");
            Press(Window("ItemInfo"), "OnClickYes");
            EXPECT_TRUE(Holds(Item::AGATSUMA_KEY_1));
        }
    }
}

// ---- who rides ----

TEST_F(PodTest, EachRiderShowsHerOwnFigureWithItsMotion) {
    struct Case {
        int girl;
        int expose;
        bool k16;
        int figure;
        bool thrown;
    };
    const Case cases[] = {
        {Girl::UTSUNOMIYA, 0, false, 1, false},
        {Girl::UTSUNOMIYA, Config::ACID_EXPOSE_SORE, false, 1, false},
        {Girl::UTSUNOMIYA, Config::ACID_EXPOSE_SORE + 1, false, 8, false},  // burned
        {Girl::AKUTSU, 20, false, 2, false},
        {Girl::AGATSUMA, 0, false, 3, false},
        {Girl::TANAKA, 0, false, 4, false},
        {Girl::YAGAMI, 0, true, 5, false},
        {Girl::LADY, 0, false, 6, false},
        {Girl::KANAMORI, 0, false, 7, true},  // the doll is thrown in
        {Girl::KANAMORI, 0, true, 9, false},  // K16 climbs in herself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "girl " << c.girl << " expose " << c.expose << " k16 " << c.k16);
        Fresh();
        Ready();
        status().girl_rescued[static_cast<std::size_t>(c.girl)] = true;
        status().expose_acid_to_body = c.expose;
        status().is_k16 = c.k16;
        Enter(80);
        RideWith(c.girl);
        for (int f = 0; f < 10; ++f) EXPECT_EQ(Shown("base/riders/rider_" + std::to_string(f)), f == c.figure) << f;
        const std::string path = "base/riders/rider_" + std::to_string(c.figure);
        EXPECT_EQ(Comp<DollThrowInMotion>(path) != nullptr, c.thrown);
        EXPECT_EQ(Comp<GirlMotion_RideIn>(path) != nullptr, !c.thrown);
        EXPECT_EQ(status().pod_ride_girl, c.girl);
    }
}

TEST_F(PodTest, AWalkerClimbsTheLadderAndSinksIntoThePod) {
    Fresh();
    Ready();
    status().girl_rescued[Girl::TANAKA] = true;
    Enter(80);
    RideWith(Girl::TANAKA);
    Handle<GameObject> her(Obj("base/riders/rider_4"));
    auto* player = Comp<AnimationPlayer>("base/riders/rider_4");
    EXPECT_EQ(heard["se_114"], 1);
    EXPECT_EQ(player->currentClip(), "walk");
    // Frame by frame: along the floor to the ladder, up it in front of the pod,
    // then down behind its rim; gone once inside.
    float highest = -1000, x_at_top = 1000;
    int order_at_top = 0, frames = 0;
    bool climbed_in_front = false;
    while (her && frames < 4 * 60) {
        Watch(1.0f / 60);
        ++frames;
        if (!her) break;
        auto* sr = her->GetComponent<SpriteRenderer>();
        if (player->currentClip() == "climb" && sr->sortingOrder > 4) climbed_in_front = true;
        if (her->position().y > highest) {
            highest = her->position().y;
            x_at_top = her->position().x;
            order_at_top = sr->sortingOrder;
        }
    }
    EXPECT_FALSE(her);
    EXPECT_LT(frames, static_cast<int>((0.75f + 1 + 0.5f) * 60) + 10);
    EXPECT_TRUE(climbed_in_front);
    EXPECT_NEAR(highest, GirlMotion_RideIn::CLIMB_TO_Y, 0.01f);
    EXPECT_NEAR(x_at_top, 0, 0.01f);
    EXPECT_GT(order_at_top, 4);
    EXPECT_EQ(heard["se_112"], 1);
}

TEST_F(PodTest, TheDollIsThrownUpAndDropsIn) {
    Fresh();
    Ready();
    status().girl_rescued[Girl::KANAMORI] = true;
    Enter(80);
    RideWith(Girl::KANAMORI);
    Handle<GameObject> doll(Obj("base/riders/rider_7"));
    EXPECT_EQ(heard["se_118"], 1);
    float highest = -1000;
    int order_falling = 0, frames = 0;
    while (doll && frames < 2 * 60) {
        Watch(1.0f / 60);
        ++frames;
        if (!doll) break;
        if (doll->position().y >= highest) highest = doll->position().y;
        else order_falling = doll->GetComponent<SpriteRenderer>()->sortingOrder;
    }
    EXPECT_FALSE(doll);
    EXPECT_NEAR(highest, DollThrowInMotion::RISE_TO_Y, 0.01f);
    EXPECT_EQ(order_falling, DollThrowInMotion::INSIDE_ORDER);
    EXPECT_EQ(heard["se_113"], 1);
}

// ---- the launch ----

TEST_F(PodTest, TheChoiceIsRecordedAtOnceAndSavingWaitsForTheReturn) {
    Fresh();
    Ready();
    status().girl_rescued[Girl::AGATSUMA] = true;
    Enter(80);
    RideWith(Girl::AGATSUMA);
    EXPECT_TRUE(status().launched_pod);
    EXPECT_EQ(status().pod_ride_girl, Girl::AGATSUMA);
    EXPECT_EQ(status().central_shaft_pos, Config::MAIN_SHAFT_LEVEL_BOTTOM);
    EXPECT_TRUE(UserProfile::Instance().is_disable_save);
    EXPECT_TRUE(status().girl_rescued[Girl::AGATSUMA]);  // she counts as rescued until the crash
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(status().step_count, 1);
}

// What the launch shows, point by point.
TEST_F(PodTest, TheLaunchRunsFromTheLadderThroughTheLaunchViewBackIntoTheRoom) {
    Fresh();
    Ready();
    status().girl_rescued[Girl::LADY] = true;
    Enter(80);
    RideWith(Girl::LADY);
    float now = 0;
    auto at = [&](float t) {
        Watch(t - now);
        now = t;
    };
    struct Point {
        float t;
        int stage;
        std::vector<std::string> shown, hidden;
        int ignitions, burns, lifts;
        bool blocked, saving;
    };
    const Point points[] = {
        {kRideIn + 0.5f, 80, {"base/riders/rider_6"}, {"base/pod/fire_0", "arrows"}, 0, 0, 0, true, false},
        {1.2f, 80, {"base/pod/fire_0"}, {"base/pod/fire_1", "base/pod/engine/nozzle/fire"}, 0, 0, 0, true, false},
        {1.75f, 80, {"base/pod/fire_0"}, {}, 2, 0, 0, true, false},
        {2.3f, 80, {}, {}, 2, 0, 0, true, false},
        {2.75f, 80, {"base/pod/fire_0"}, {"base/pod/fire_1"}, 4, 0, 0, true, false},
        {3.2f, 80, {"base/pod/fire_1", "base/pod/engine/nozzle/fire"}, {"base/pod/fire_0"}, 4, 1, 0, true, false},
        {4.7f, 80, {"base/pod/fire_2"}, {"base/pod/fire_1"}, 4, 1, 1, true, false},
        {5.9f, 80, {"base/pod/fire_2"}, {}, 4, 1, 1, true, false},
        {kToLaunchView + 0.2f, 90, {"base/pod"}, {"fade"}, 4, 1, 1, true, false},
        {kToLaunchView + 1.5f, 90, {"fade"}, {}, 4, 1, 1, true, false},
        {kBackInRoom + 0.3f, 80, {"fade"}, {"base/pod"}, 4, 1, 1, true, false},
        {kFadedIn + 0.2f, 80, {"arrows"}, {"fade", "base/pod"}, 4, 1, 1, false, true},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << "at " << p.t << " s");
        at(p.t);
        EXPECT_EQ(status().current_stage_id, p.stage);
        for (const auto& path : p.shown) EXPECT_TRUE(Shown(path)) << path;
        for (const auto& path : p.hidden) EXPECT_FALSE(Shown(path)) << path;
        EXPECT_EQ(heard["se_101"], p.ignitions);
        EXPECT_EQ(heard["se_102"], p.burns);
        EXPECT_EQ(heard["se_103"], p.lifts);
        EXPECT_EQ(Blocked(), p.blocked);
        EXPECT_EQ(!UserProfile::Instance().is_disable_save, p.saving);
        if (p.t == 2.3f) {
            EXPECT_EQ(TriggerState("base/ladder"), "Base Layer.down");
        }
        if (p.t == 3.2f) {
            EXPECT_FLOAT_EQ(LocalY("base/pod/engine/nozzle"), -16);
        }
        if (p.t == 4.7f) {
            EXPECT_FLOAT_EQ(LocalY("base/pod/head"), 20);
        }
        if (p.t == 5.9f) {
            EXPECT_GT(Obj("base/pod")->position().y, 30);
        }
    }
    // No step was taken on the way, and the room is the player's again.
    EXPECT_EQ(status().step_count, 1);
    EXPECT_EQ(UserProfile::Instance().previous_stage_id, 90);
    EXPECT_TRUE(ui->IsQuickLoadEnabled() || UserProfile::Instance().list_quick_status.size() < 10);
    Tap("arrows/way/down");
    Wait(0.3f);
    EXPECT_EQ(status().current_stage_id, 92);
    EXPECT_EQ(status().step_count, 2);
}

// From the choice until the room has faded back in, no frame lets a tap through,
// not even the frames in which one room hands over to the next.
TEST_F(PodTest, TheTapsStayBlockedOnEveryFrameOfTheLaunch) {
    Fresh();
    Ready();
    status().girl_rescued[Girl::YAGAMI] = true;
    Enter(80);
    RideWith(Girl::YAGAMI);
    int frame = 0, free_frames = 0, changes = 0, last_stage = 80;
    for (; frame < static_cast<int>((kFadedIn - 0.1f) * 60); ++frame) {
        engine.RunFrames(1);
        if (status().current_stage_id != last_stage) {
            ++changes;
            last_stage = status().current_stage_id;
        }
        if (!Blocked()) ++free_frames;
    }
    EXPECT_EQ(changes, 2);  // to the launch view and back
    EXPECT_EQ(free_frames, 0);
    Wait(0.3f);
    EXPECT_FALSE(Blocked());
}

TEST_F(PodTest, TheLiftOffShakesTheRoomAndLeavesItsBaseAtRest) {
    Fresh();
    Ready();
    status().girl_rescued[Girl::AKUTSU] = true;
    Enter(80);
    RideWith(Girl::AKUTSU);
    Wait(5.0f);
    float lowest = 0;
    for (int f = 0; f < 30; ++f) {
        engine.RunFrames(1);
        lowest = std::min(lowest, Obj("base")->localPosition().y);
    }
    EXPECT_LT(lowest, -0.3f);
    EXPECT_GE(lowest, -1.0f);
    Wait(kFadedIn + 0.5f - 5.5f);
    EXPECT_EQ(status().current_stage_id, 80);
    EXPECT_FLOAT_EQ(Obj("base")->localPosition().y, 0);
}

// ---- the crash, registered in the east room ----

TEST_F(PodTest, TheCrashIsRegisteredOnTheFirstVisitOfTheEastRoomAfterTheLaunch) {
    enum Yagami { HELD, CUT, CUT_RELEASED, CUT_RESCUED, CUT_DEAD };
    struct Case {
        int rider;
        bool k16;
        Yagami yagami;
        bool rider_dead, yagami_dies;
    };
    const Case cases[] = {
        {Girl::AKUTSU, false, HELD, true, false},
        {Girl::KANAMORI, false, HELD, true, false},
        {Girl::KANAMORI, true, HELD, false, false},  // K16 lives on
        {Girl::AKUTSU, true, HELD, true, false},     // K16 spares only Kanamori herself
        {Girl::AKUTSU, false, CUT, true, true},      // the cut Yagami dies with the blow
        {Girl::AKUTSU, false, CUT_RELEASED, true, false},
        {Girl::AKUTSU, false, CUT_RESCUED, true, false},
        {Girl::AKUTSU, false, CUT_DEAD, true, false},  // dead already: not again
        {Girl::YAGAMI, false, HELD, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rider " << c.rider << " k16 " << c.k16 << " yagami " << c.yagami);
        Fresh();
        voices.clear();
        status().launched_pod = true;
        status().pod_ride_girl = c.rider;
        status().is_k16 = c.k16;
        status().cut_yagami_face = c.yagami != HELD;
        status().blade_pedestal_release = c.yagami == CUT_RELEASED;
        status().girl_rescued[Girl::YAGAMI] = c.yagami == CUT_RESCUED;
        status().girl_dead[Girl::YAGAMI] = c.yagami == CUT_DEAD;
        status().girl_rescued[static_cast<std::size_t>(c.rider)] = true;
        heard.clear();
        Enter(86);
        Watch(0.05f);
        EXPECT_TRUE(status().pod_crashed);
        EXPECT_EQ(heard["se_104"], 1);
        EXPECT_FALSE(status().girl_rescued[static_cast<std::size_t>(c.rider)]);
        EXPECT_EQ(status().girl_dead[static_cast<std::size_t>(c.rider)], c.rider_dead);
        if (c.rider != Girl::YAGAMI) {
            EXPECT_EQ(status().girl_dead[Girl::YAGAMI], c.yagami_dies || c.yagami == CUT_DEAD);
        }
        Wait(0.1f);
        // The rider dies without her voice; a death at the crash that is voiced is Yagami's.
        EXPECT_EQ(std::count(voices.begin(), voices.end(), Girl::YAGAMI), c.yagami_dies ? 1 : 0);
        EXPECT_EQ(voices.size(), c.yagami_dies ? 1u : 0u);
        EXPECT_TRUE(Blocked());  // the blow is felt first
        Wait(2.1f);
        EXPECT_FALSE(Blocked());
        EXPECT_FLOAT_EQ(Obj("base")->localPosition().y, 0);
        EXPECT_FLOAT_EQ(Obj("base")->localPosition().x, 0);
        // Once: the next visit is quiet.
        Enter(86);
        Watch(0.05f);
        EXPECT_EQ(heard["se_104"], 1);
        EXPECT_FALSE(Blocked());
    }
}

TEST_F(PodTest, TheEastRoomIsQuietBeforeTheLaunchAndAfterTheCrash) {
    for (const bool launched : {false, true}) {
        Fresh();
        status().launched_pod = launched;
        status().pod_crashed = launched;
        status().pod_ride_girl = launched ? Girl::AKUTSU : -1;
        status().girl_rescued[Girl::AKUTSU] = true;
        heard.clear();
        Enter(86);
        Watch(0.05f);
        EXPECT_EQ(heard["se_104"], 0);
        EXPECT_TRUE(status().girl_rescued[Girl::AKUTSU]);
        EXPECT_EQ(status().pod_crashed, launched);
        EXPECT_FALSE(Blocked());
    }
}

TEST_F(PodTest, TheEastRoomsArrowAndSheetFollowTheShaftAndTheCover) {
    struct Case {
        int shaft, blackout;
        float arrow_y;
        bool sheet;
    };
    for (const Case c : {Case{0, Config::BLACKOUT_PANEL_OLD, 0, true}, Case{1, Config::BLACKOUT_PANEL_NEW, -40, false},
                         Case{2, Config::BLACKOUT_PANEL_NONE, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "shaft " << c.shaft << " blackout " << c.blackout);
        Fresh();
        status().central_shaft_pos = c.shaft;
        status().blackout_on_solarpanel = c.blackout;
        Enter(86);
        EXPECT_FLOAT_EQ(Obj("arrows/way/right")->position().y, c.arrow_y);
        EXPECT_FLOAT_EQ(Obj("arrows/way/right")->position().x, 78);
        EXPECT_EQ(Shown("base/sheet"), c.sheet);
        if (c.sheet) {
            EXPECT_EQ(TriggerState("base/sheet"), "Base Layer.hung");
        }
    }
}

TEST_F(PodTest, TheOldSheetIsTakenFromTheRailAndHungBackOnIt) {
    Fresh();
    Enter(86);
    ASSERT_TRUE(Shown("base/sheet"));
    Tap("base/sheet");
    Press(Window("ItemInfo"), "OnClickYes");
    EXPECT_TRUE(Holds(Item::SUNSHADE));
    EXPECT_EQ(status().blackout_on_solarpanel, Config::BLACKOUT_PANEL_NONE);
    Enter(86);
    EXPECT_FALSE(Shown("base/sheet"));
    Hold(Item::SUNSHADE);
    Tap("base/rail");
    EXPECT_TRUE(Shown("base/sheet"));
    EXPECT_FALSE(Holds(Item::SUNSHADE));
    EXPECT_EQ(status().blackout_on_solarpanel, Config::BLACKOUT_PANEL_OLD);
}

// ---- the crash site ----

TEST_F(PodTest, TheCrashSiteShowsTheBodyUnlessK16RodeAndItsGlowFlickers) {
    struct Case {
        int rider;
        bool k16, body;
    };
    for (const Case c : {Case{Girl::AKUTSU, false, true}, Case{Girl::KANAMORI, false, true},
                         Case{Girl::KANAMORI, true, false}, Case{Girl::AKUTSU, true, true}}) {
        SCOPED_TRACE(testing::Message() << "rider " << c.rider << " k16 " << c.k16);
        Fresh();
        Random::Seed(7);
        status().launched_pod = true;
        status().pod_crashed = true;
        status().central_shaft_pos = Config::MAIN_SHAFT_LEVEL_BOTTOM;
        status().pod_ride_girl = c.rider;
        status().is_k16 = c.k16;
        Enter(93);
        EXPECT_EQ(Shown("base/body"), c.body);
        AudioLoop* hum = audio->GetAudioLoop_podcrash();
        EXPECT_TRUE(hum->IsLoopPlaying());
        auto* aura = Comp<SpriteRenderer>("base/aura");
        EXPECT_FLOAT_EQ(aura->color.a, 0);
        // Within the longest wait the glow flashes up and starts to fade again.
        float brightest = 0;
        int flashes = 0;
        float last = 0;
        for (int f = 0; f < 4 * 60; ++f) {
            engine.RunFrames(1);
            if (aura->color.a > last + 0.5f) ++flashes;
            last = aura->color.a;
            brightest = std::max(brightest, aura->color.a);
        }
        EXPECT_GT(brightest, 0.9f);
        EXPECT_GE(flashes, 2);
        // Leaving fades the hum out.
        Enter(73);
        Wait(0.6f);
        EXPECT_NEAR(hum->GetAudioSource()->volume(), 0, 0.05f);
    }
}

// ---- the sunken shaft and the shaft head ----

TEST_F(PodTest, TheSunkenShaftLeadsBackOnTheSideItIsSeenFrom) {
    struct Case {
        int id;
        bool left, right;
        int back_to;
    };
    for (const Case c : {Case{91, true, false, 82}, Case{92, false, true, 84}}) {
        SCOPED_TRACE(c.id);
        Fresh();
        status().launched_pod = true;
        status().central_shaft_pos = Config::MAIN_SHAFT_LEVEL_BOTTOM;
        status().current_stage_id = c.id;
        Enter(c.id);
        EXPECT_EQ(Shown("arrows/way/left"), c.left);
        EXPECT_EQ(Shown("arrows/way/right"), c.right);
        AudioLoop* wind = audio->GetAudioLoop_rooftop();
        EXPECT_TRUE(wind->IsLoopPlaying());
        // The hidden side takes no tap; the shown one leads back.
        Tap(c.left ? "arrows/way/right" : "arrows/way/left");
        Wait(0.3f);
        EXPECT_EQ(status().current_stage_id, c.id);
        Tap(c.left ? "arrows/way/left" : "arrows/way/right");
        Wait(0.3f);
        EXPECT_EQ(status().current_stage_id, c.back_to);
        Wait(2.1f);
        EXPECT_NEAR(wind->GetAudioSource()->volume(), 0, 0.05f);
    }
}

TEST_F(PodTest, TheShaftHeadsCoversComeOffWithTheirToolsUntilTheLaunch) {
    struct Case {
        bool cutter, scissors, launched;
        bool cover0, cover1;
    };
    for (const Case c : {Case{false, false, false, true, true}, Case{true, false, false, false, true},
                         Case{false, true, false, true, false}, Case{true, true, false, false, false},
                         Case{true, true, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "cutter " << c.cutter << " scissors " << c.scissors << " launched " << c.launched);
        Fresh();
        status().set_east_chaincutter = c.cutter;
        status().set_west_scissors = c.scissors;
        status().launched_pod = c.launched;
        Enter(88);
        EXPECT_EQ(Shown("base/hatch_0"), c.cover0);
        EXPECT_EQ(Shown("base/hatch_1"), c.cover1);
    }
}

// ---- the launch stopped at each of its points, in the real main scene ----

class PodLaunchSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        ShaftStageID::ResetInstance();
        SystemLang::ResetInstance();
        SystemLang::Instance().LoadText();
        PrefabManager::SetStageFolder({});
        Application::ResetQuit();
        // The game's own main scene, as the title loads it.
        SceneManager::Register(Config::MAIN_SCENE_ID, "main", [](Scene&) { Instantiate("scenes/main"); });
        // A game stored in the pod room, ready to launch, with Akutsu rescued; then
        // continued, as the title's Continue does.
        UserStatus s;
        s.step_count = 30;
        s.current_stage_id = 80;
        s.set_west_scissors = s.set_east_chaincutter = true;
        s.girl_rescued[Girl::AKUTSU] = true;
        UserProfile::Instance().user_status = s;
        ASSERT_TRUE(UserProfile::Instance().SaveCurrentStatus());
        Continue();
    }
    void TearDown() override {
        Application::ResetQuit();
        UserProfile::ResetInstance();
    }
    void Continue() {
        UserProfile::ResetInstance();
        UserProfile::Instance().InitialLoad();
        engine.LoadSceneNow(Config::MAIN_SCENE_ID);
        engine.RunFrames(3);
    }
    UserStatus& status() { return UserProfile::Instance().user_status; }
    GameObject* Obj(std::string_view path) {
        GameObject* s = GameController::FindStageObject();
        return s ? s->Find(path) : nullptr;
    }
    void Tap(std::string_view path) {
        SCOPED_TRACE(path);
        test::Tap(engine, Obj(path));
    }
    void Wait(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }
    // Opens the picker and chooses Akutsu.
    void ChooseAkutsu() {
        PodConfirmEvent* picker = OpenPicker();
        ASSERT_TRUE(picker);
        picker->OnClickChar(Girl::AKUTSU);
        Wait(PodConfirmEvent::SELECT_DELAY + 0.05f);
    }
    void BackKey() {
        engine.input().BackKey();
        engine.RunFrames(1);
    }
    ConfirmEvent* QuitDialog() {
        GameObject* w = SceneManager::activeScene().FindWithTag("exitinfo");
        return w ? w->GetComponent<ConfirmEvent>() : nullptr;
    }
    // The pod room of a record before the launch takes the ladder's tap; after
    // it, its way down. Either way the player plays on.
    void ExpectPlayable(bool launched) {
        ASSERT_TRUE(GameController::FindStageObject());
        EXPECT_EQ(status().current_stage_id, 80);
        EXPECT_FALSE(UIController::Instance()->IsMainIntercept());
        EXPECT_FALSE(UserProfile::Instance().is_disable_save);
        if (!launched) {
            Tap("base/ladder");
            EXPECT_TRUE(OpenPicker());
            return;
        }
        const int steps = status().step_count;
        Tap("arrows/way/down");
        Wait(0.3f);
        EXPECT_EQ(status().current_stage_id, 92);
        EXPECT_EQ(status().step_count, steps + 1);
    }
    void ExpectRecord(const UserStatus& s, bool launched) {
        EXPECT_EQ(s.launched_pod, launched);
        EXPECT_EQ(s.pod_ride_girl, launched ? Girl::AKUTSU : -1);
        EXPECT_EQ(s.central_shaft_pos, launched ? Config::MAIN_SHAFT_LEVEL_BOTTOM : Config::MAIN_SHAFT_LEVEL_NORMAL);
        EXPECT_TRUE(s.girl_rescued[Girl::AKUTSU]);
        EXPECT_FALSE(s.pod_crashed);
        EXPECT_EQ(s.current_stage_id, 80);
        EXPECT_EQ(s.step_count, 30);
    }

    Engine engine;
};

// Seconds after the choice; -1 is the picker open, before any choice.
const float kPoints[] = {-1, 0.3f, 1.2f, 2.3f, 3.4f, 5.5f, 6.5f, 7.6f, 8.5f, 9.3f};

TEST_F(PodLaunchSaveTest, QuittingAtAnyPointStoresAWholeGameThatContinuesPlayably) {
    for (const float t : kPoints) {
        SCOPED_TRACE(testing::Message() << "quit at " << t << " s");
        SetUp();
        Tap("base/ladder");
        if (t >= 0) {
            ChooseAkutsu();
            Wait(t);
        }
        const bool done = t >= kFadedIn;
        BackKey();
        ASSERT_TRUE(QuitDialog());
        QuitDialog()->OnClickYes();
        engine.RunFrames(1);
        EXPECT_TRUE(Application::quitRequested());
        // The store holds the game before the choice until the room has faded back in.
        ExpectRecord(UserProfile::Instance().load_status(0), done);
        Application::ResetQuit();
        Continue();
        ExpectRecord(status(), done);
        ExpectPlayable(done);
    }
}

TEST_F(PodLaunchSaveTest, TheBackKeyAnsweredNoAtAnyPointLetsTheLaunchEndPlayably) {
    for (const float t : kPoints) {
        if (t < 0) continue;
        SCOPED_TRACE(testing::Message() << "back key at " << t << " s");
        SetUp();
        Tap("base/ladder");
        ChooseAkutsu();
        Wait(t);
        BackKey();
        ASSERT_TRUE(QuitDialog());
        // Saving, and with it the quick load, is out of reach while the launch runs.
        EXPECT_EQ(UserProfile::Instance().is_disable_save, t < kFadedIn);
        if (t < kFadedIn) {
            EXPECT_FALSE(UserProfile::Instance().IsReadyQuickLoad());
        }
        QuitDialog()->OnClickNo();
        engine.RunFrames(2);
        EXPECT_FALSE(QuitDialog());
        Wait(kFadedIn + 0.3f - t);
        ExpectRecord(status(), true);
        ExpectPlayable(true);
    }
}

TEST_F(PodLaunchSaveTest, TheQuickLoadIsRefusedDuringTheLaunchAndGoesBackBeforeItAfterwards) {
    // Ten steps of history, the last of them into the pod room.
    for (int i = 0; i < 10; ++i) UserProfile::Instance().QuickSave();
    ASSERT_TRUE(UserProfile::Instance().IsReadyQuickLoad());
    Tap("base/ladder");
    ChooseAkutsu();
    float now = 0;
    for (const float t : kPoints) {
        if (t < 0) continue;
        SCOPED_TRACE(testing::Message() << "at " << t << " s");
        Wait(t - now);
        now = t;
        const bool done = t >= kFadedIn;
        EXPECT_EQ(UserProfile::Instance().IsReadyQuickLoad(), done);
        EXPECT_EQ(UIController::Instance()->IsQuickLoadEnabled(), done);
        UIController::Instance()->OnClickStep();  // even reached in code: the load itself refuses
        engine.RunFrames(1);
        if (GameObject* ask = FindOpenWindow("iteminfo"))
            if (auto* confirm = ask->GetComponent<ConfirmEvent>()) {
                if (!done) confirm->OnClickYes();
                else confirm->OnClickNo();
            }
        engine.RunFrames(2);
        EXPECT_TRUE(status().launched_pod);
    }
    // Afterwards the quick load goes back to a game before the choice, in a room that plays.
    UIController::Instance()->OnClickStep();
    engine.RunFrames(1);
    GameObject* ask = FindOpenWindow("iteminfo");
    ASSERT_TRUE(ask);
    ask->GetComponent<ConfirmEvent>()->OnClickYes();
    engine.RunFrames(4);
    ExpectRecord(status(), false);
    ExpectPlayable(false);
}

}  // namespace
}  // namespace vemra
