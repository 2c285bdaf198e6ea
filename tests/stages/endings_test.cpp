// The credit rolls on their scenes: what each records and when, where each one
// leaves for, and that an ending survives quitting in the middle of its roll.
#include <functional>
#include <string>

#include "story/credit_controllers.h"
#include "story/end_list_controller.h"
#include "ui/menu_controller.h"
#include "tests/stages/room_fixture.h"
#include "ui/game_end_controller.h"

namespace vemra {
namespace {

// Plays the credit components in a running engine and checks what they leave in the profile, the
// store and the room. PlaceCredit builds a small scene from JSON under the current stage, so a
// room has to be entered first, and paths such as "scene/fade" then lead into that scene. The
// tests move time on with Wait, mostly in terms of the controllers' own timing constants, and look
// just before and just after a moment when something should change. The HUD's game-over panel, the
// status and the profile outlive a single roll, so the tables that run several cases put back what
// the next case depends on.
class EndingsTest : public RoomTest {
protected:
    // Any quiet room will do: the rolls need only a stage to sit in.
    static constexpr int kScene = 2;

    // A credit object as a scene places it: the roll under the stage, its texts as
    // children, the fade and Kako's pictures beside it.
    GameObject* PlaceCredit(const std::string& component, Json fields, int credits = 0) {
        // The roll starts at y -300, below the stage, and the E test follows it up from there.
        // With credits left at 0 the children stay an empty array, which suits the rolls whose
        // fields name no credit texts.
        Json credit = {{"name", "credit"}, {"pos", {0, -300}}, {"children", Json::array()}};
        for (int i = 0; i < credits; ++i)
            credit["children"].push_back(
                {{"name", "c" + std::to_string(i)}, {"sprite", "white"}, {"active", false}, {"order", 21}});
        // The component's name becomes the key and its fields the value. This has to come before
        // root is built, because root takes a copy of credit and later changes to credit would not
        // reach it.
        credit["components"] = {{component, std::move(fields)}};
        Json root = {{"name", "scene"},
                     {"children",
                      {credit,
                       {{"name", "fade"}, {"sprite", "fade"}, {"active", false}, {"order", 50}},
                       {{"name", "kako"}, {"sprite", "white"}, {"order", 5}},
                       {{"name", "last"}, {"sprite", "white"}, {"active", false}, {"order", 30}},
                       {{"name", "head"}, {"sprite", "white"}, {"order", 31}}}}};
        auto t = Templates::FromJson(std::move(root), "credit_test");
        Instantiate(*t, stage());
        // One frame lets the component start. Whatever a roll does at its start is therefore done
        // when the caller gets the object, and the record test checks for it without any further
        // wait.
        engine.RunFrames(1);
        return Obj("scene/credit");
    }
    // Paths from the scene's root to the texts PlaceCredit makes: Credits(2) gives "credit/c0" and
    // "credit/c1". Pass the same number to PlaceCredit, or the list names objects that were not
    // made.
    static Json Credits(int n) {
        Json list = Json::array();
        for (int i = 0; i < n; ++i) list.push_back("credit/c" + std::to_string(i));
        return list;
    }
    GameObject* Panel() const { return ui->goGameOver.get(); }
    bool PanelShown() const { return Panel() && Panel()->activeSelf(); }
    // Reads the panel's title animator without a null check, so ask for it only once the panel is
    // known to be there.
    std::string PanelState() const {
        auto* anim = Panel()->Find("Title")->GetComponent<Animator>();
        return std::string(anim->GetCurrentStateName());
    }
    // Puts ten entries straight into the quick-save list, so that finding it empty later shows
    // that the roll cleared it.
    void FillQuickRing() {
        UserProfile& p = UserProfile::Instance();
        for (int i = 0; i < 10; ++i) p.list_quick_status.push_back(p.user_status);
    }
    // Sets the three things CreditE's condition depends on. It marks all the girls as rescued, so
    // a case that leaves one behind has to take that flag back afterwards.
    void AllRescued(bool injected, int exposure) {
        for (int g = 0; g < Girl::MAX_GIRL_COUNT; ++g) status().girl_rescued[static_cast<size_t>(g)] = true;
        status().syringe_injected = injected;
        status().expose_acid_to_body = exposure;
    }
};

// One roll for the record test. The fields text is parsed into the component's JSON; a null music
// means that no sound is counted for that roll.
struct RecordCase {
    const char* component;
    int ending;
    const char* fields;
    const char* music;  // what starts with the roll
};

// A, D and E record when the roll starts: the ring is gone, the HUD's input free
// and the flag stored before any of the roll has played; a quit in the middle of
// the roll (the profile read again from the store) still has the ending.
TEST_F(EndingsTest, RollsThatEndTheGameRecordBeforeAnythingPlaysAndAQuitKeepsIt) {
    // The first row names c0 and c1, which exist because the loop places two credits for every
    // row; the other two rows do not refer to them.
    const RecordCase cases[] = {
        {"CreditA_Controller", Config::END_TYPE_A, R"({"goCredit": ["credit/c0", "credit/c1"]})", nullptr},
        {"CreditD_Controller", Config::END_TYPE_D, R"({"goLast": "last", "goKakoHead": "head"})", "bgm_04"},
        {"CreditE_Controller", Config::END_TYPE_E, R"({"goFade": "fade"})", "bgm_05"},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.component);
        // The store is replaced along with the profile. Otherwise the flag stored by the A case
        // would still be read back in the D case, and the loop over the other endings would fail.
        KeyValueStore::OpenInMemory();
        UserProfile::ResetInstance();
        status().step_count = 30;
        Enter(kScene);
        FillQuickRing();
        // Blocks the HUD first, so that the check for free input below shows a change made by the
        // roll.
        ui->InterceptInput(true);

        // Counted as a difference, so that sounds started before this roll do not matter.
        const int music_before = c.music ? EffectsStarted(c.music) : 0;
        PlaceCredit(c.component, Json::parse(c.fields), 2);
        if (c.music) {
            EXPECT_EQ(EffectsStarted(c.music), music_before + 1);
        }
        EXPECT_TRUE(UserProfile::Instance().list_quick_status.empty());
        EXPECT_FALSE(ui->IsMainIntercept());
        // Read from the store itself: a flag held only in the profile's memory would not survive
        // the quit played further down.
        EXPECT_EQ(KeyValueStore::Instance().GetInt("ending_achievement_" + std::to_string(c.ending), 0), 1);
        EXPECT_FALSE(UserProfile::Instance().IsReadyQuickLoad());
        EXPECT_FALSE(ui->IsQuickLoadEnabled()) << "the freed header finds the ring gone";
        EXPECT_FALSE(PanelShown());

        Wait(4);
        // Dropping the profile object before loading matters, since the flag still in memory would
        // otherwise satisfy the check without the store having kept it.
        UserProfile::ResetInstance();  // the player quits mid-roll; the next launch reads the store
        UserProfile::Instance().load_config();
        EXPECT_TRUE(UserProfile::Instance().GetEndingAchievement(c.ending));
        for (int other = 0; other < Config::NUMBER_OF_ENDING; ++other) {
            if (other == c.ending) continue;
            EXPECT_FALSE(UserProfile::Instance().GetEndingAchievement(other)) << other;
        }
    }
}

// The B roll gets its first frame before the room is entered again; the C roll then runs for 20
// seconds. Neither may have set any ending's flag.
TEST_F(EndingsTest, CreditBAndCRecordNothing) {
    Enter(kScene);
    PlaceCredit("CreditB_Controller", Json::parse(R"({"goFade": "fade", "goKako": "kako"})"));
    Enter(kScene);
    PlaceCredit("CreditC_Controller", Json{{"goCredit", Credits(2)}}, 2);
    Wait(20);
    for (int k = 0; k < Config::NUMBER_OF_ENDING; ++k) EXPECT_FALSE(UserProfile::Instance().GetEndingAchievement(k));
}

// One state of the game at the start of the E roll. With all_rescued false only Kanamori is
// missing, which is enough to stop the story going on.
struct ECase {
    const char* what;
    bool all_rescued, injected;
    int exposure;
    bool continues;
};

// E goes on into episode 3 only with all eight out, the syringe in and the acid
// exposure at most 5; otherwise its roll ends on the panel's game-over form.
TEST_F(EndingsTest, CreditERollsOnIntoEpisodeThreeOnlyWhenItsConditionHolds) {
    // Exposures 5 and 6 stand on either side of the limit, and each row that ends on the panel
    // breaks just one of the three conditions.
    const ECase cases[] = {
        {"all out, injected, exposure 5", true, true, 5, true},
        {"exposure 0", true, true, 0, true},
        {"exposure 6", true, true, 6, false},
        {"not injected", true, false, 0, false},
        {"Kanamori left behind", false, true, 0, false},
    };
    for (const ECase& c : cases) {
        SCOPED_TRACE(c.what);
        UserProfile::ResetInstance();
        status().step_count = 40;
        // The order counts: AllRescued sets every flag, so Kanamori's can only be cleared after
        // it.
        AllRescued(c.injected, c.exposure);
        if (!c.all_rescued) status().girl_rescued[Girl::KANAMORI] = false;
        // The panel belongs to the HUD and stays up after a case that ended on it, so it is hidden
        // before the next case checks that none is shown.
        ui->goGameOver->SetActive(false);
        Enter(kScene);
        GameObject* credit = PlaceCredit("CreditE_Controller", Json::parse(R"({"goFade": "fade"})"));
        // The JSON gives only goFade, so this is the component's own default for where it leads.
        EXPECT_EQ(credit->GetComponent<CreditE_Controller>()->next_stage_id, 100);

        Wait(CreditE_Controller::ROLL_TIME - 1);
        EXPECT_LT(credit->position().y, CreditE_Controller::ROLL_TO) << "still rolling";
        EXPECT_GT(credit->position().y, 400);
        EXPECT_FALSE(PanelShown());
        // This lands 0.1 seconds past the end of the roll. The exact position shows that the roll
        // stops at its target and does not run beyond it.
        Wait(1.1f);
        EXPECT_FLOAT_EQ(credit->position().y, CreditE_Controller::ROLL_TO);
        if (!c.continues) {
            EXPECT_TRUE(PanelShown());
            EXPECT_EQ(PanelState(), "Base Layer.over");
            Wait(6);
            EXPECT_EQ(status().current_stage_id, kScene) << "the panel is the end";
            continue;
        }
        EXPECT_FALSE(PanelShown());
        // The fade has its own delay after the roll: now it is 0.3 seconds past that delay and
        // visible, but the stage changes only when the fade is complete.
        Wait(CreditE_Controller::FADE_DELAY + 0.2f);
        EXPECT_TRUE(Shown("scene/fade"));
        EXPECT_EQ(status().current_stage_id, kScene);
        Wait(CreditE_Controller::FADE_TIME);
        EXPECT_EQ(status().current_stage_id, 100);
        EXPECT_FALSE(PanelShown());
        EXPECT_TRUE(UserProfile::Instance().GetEndingAchievement(Config::END_TYPE_E)) << "E was recorded on the way";
    }
}

TEST_F(EndingsTest, CreditBRollsThenFadesToWhiteAndLeavesForTheSea) {
    Enter(kScene);
    GameObject* credit = PlaceCredit("CreditB_Controller", Json::parse(R"({"goFade": "fade", "goKako": "kako"})"));
    Wait(CreditB_Controller::ROLL_TIME - 0.5f);
    EXPECT_TRUE(Shown("scene/kako"));
    EXPECT_FALSE(Shown("scene/fade"));
    // Crosses the end of the roll, from 0.5 seconds before it to 0.1 after it; in that gap Kako's
    // picture goes and the fade appears.
    Wait(0.6f);
    EXPECT_FLOAT_EQ(credit->position().y, CreditB_Controller::ROLL_TO);
    EXPECT_FALSE(Shown("scene/kako"));
    ASSERT_TRUE(Shown("scene/fade"));
    Color fade = Comp<SpriteRenderer>("scene/fade")->color;
    EXPECT_EQ(fade.r, 1);
    EXPECT_LT(fade.a, 0.1f);
    // About 0.1 seconds of the fade have already passed, so the opacity is slightly over one half;
    // the tolerance of 0.05 leaves room for that.
    Wait(CreditB_Controller::FADE_TIME / 2);
    EXPECT_NEAR(Comp<SpriteRenderer>("scene/fade")->color.a, 0.5f, 0.05f) << "linear";
    EXPECT_EQ(status().current_stage_id, kScene);
    Wait(CreditB_Controller::FADE_TIME / 2 + 0.1f);
    EXPECT_EQ(status().current_stage_id, 105);
    EXPECT_FALSE(PanelShown());
}

// Timing of one series: first is the wait before the first credit, hold the time at full opacity,
// and next the time from the start of one credit to the start of the following one.
struct SeriesCase {
    const char* component;
    float first, hold, next;
};

// A and C fade their credits in one at a time where they stand: each is in for
// a second, held, out for a second and hidden; the next one starts after the gap.
TEST_F(EndingsTest, SingleShotCreditsComeOneAfterAnother) {
    const SeriesCase cases[] = {
        {"CreditA_Controller", CreditA_Controller::FIRST_WAIT, CreditA_Controller::HOLD, CreditA_Controller::NEXT_WAIT},
        {"CreditC_Controller", CreditC_Controller::FIRST_WAIT, CreditC_Controller::HOLD, CreditC_Controller::NEXT_WAIT},
    };
    for (const SeriesCase& c : cases) {
        SCOPED_TRACE(c.component);
        Enter(kScene);
        PlaceCredit(c.component, Json{{"goCredit", Credits(3)}}, 3);
        auto alpha = [&](int i) { return Comp<SpriteRenderer>("scene/credit/c" + std::to_string(i))->color.a; };
        auto shown = [&](int i) { return Shown("scene/credit/c" + std::to_string(i)); };
        // The waits add up from here. The first credit is checked 0.1 seconds before its start,
        // then 0.1 after it, when it is only beginning to fade in.
        Wait(c.first - 0.1f);
        EXPECT_FALSE(shown(0));
        Wait(0.2f);
        EXPECT_TRUE(shown(0));
        EXPECT_LT(alpha(0), 0.4f);
        // Now 1.1 seconds plus half the hold after the credit's start: the one-second fade-in is
        // over and the hold is half through.
        Wait(1 + c.hold / 2);
        EXPECT_FLOAT_EQ(alpha(0), 1) << "held";
        EXPECT_FALSE(shown(1));
        Wait(c.hold / 2 + 1.1f);
        EXPECT_FALSE(shown(0)) << "out and hidden";
        // The sum so far is hold + 2.2 seconds after the first start. This wait is next - hold -
        // 2.1, which brings it to next + 0.1, just after the second credit's start.
        Wait(c.next - (1 + c.hold + 1.1f) - 0.1f + 0.1f);
        EXPECT_TRUE(shown(1));
        Wait(c.next);
        EXPECT_TRUE(shown(2));
        EXPECT_FALSE(shown(1));
    }
}

TEST_F(EndingsTest, CreditAShowsTheEndingPanelLongAfterItsLastCredit) {
    Enter(kScene);
    PlaceCredit("CreditA_Controller", Json{{"goCredit", Credits(3)}}, 3);
    // With three credits the last one starts two gaps after the first, and LAST_WAIT counts from
    // that start, not from when the credit has gone. The panel is checked 0.2 seconds before and
    // after that moment.
    const float last = CreditA_Controller::FIRST_WAIT + 2 * CreditA_Controller::NEXT_WAIT;
    Wait(last + CreditA_Controller::LAST_WAIT - 0.2f);
    EXPECT_FALSE(PanelShown());
    Wait(0.4f);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(PanelState(), "Base Layer.type");
    EXPECT_EQ(Panel()->GetComponent<GameEndController>()->imgType.get()->sprite->name, "gameend/type_1");
}

TEST_F(EndingsTest, CreditDLosesThreeGirlsSilentlyAndGoesToBlackBehindThePanel) {
    // All the girls begin as rescued, so the three deaths below come from the roll and not from
    // anyone having been left behind.
    for (int g = 0; g < Girl::MAX_GIRL_COUNT; ++g) status().girl_rescued[static_cast<size_t>(g)] = true;
    Enter(kScene);
    PlaceCredit("CreditD_Controller", Json::parse(R"({"goLast": "last", "goKakoHead": "head"})"));
    // Both pictures are made transparent at the start, even "last", which is still inactive, so
    // that it can fade in from nothing once it is shown.
    EXPECT_EQ(Comp<SpriteRenderer>("scene/head")->color, (Color{1, 1, 1, 0}));
    EXPECT_EQ(Comp<SpriteRenderer>("scene/last")->color, (Color{1, 1, 1, 0}));
    Wait(CreditD_Controller::ROLL_TIME - 0.5f);
    EXPECT_FALSE(status().girl_dead[Girl::TANAKA]);
    EXPECT_FALSE(Shown("scene/last"));
    Wait(0.6f);
    for (int g : {Girl::TANAKA, Girl::YAGAMI, Girl::AGATSUMA}) EXPECT_TRUE(status().girl_dead[static_cast<size_t>(g)]) << g;
    for (int g : {Girl::KAKO, Girl::UTSUNOMIYA, Girl::AKUTSU, Girl::LADY, Girl::KANAMORI})
        EXPECT_FALSE(status().girl_dead[static_cast<size_t>(g)]) << g;
    EXPECT_TRUE(voices.empty()) << "no death voice";
    EXPECT_TRUE(Shown("scene/last"));
    ASSERT_TRUE(PanelShown()) << "at once";
    EXPECT_EQ(PanelState(), "Base Layer.type");
    EXPECT_EQ(Panel()->GetComponent<GameEndController>()->imgType.get()->sprite->name, "gameend/type_4");
    Wait(CreditD_Controller::LAST_FADE);
    EXPECT_NEAR(Comp<SpriteRenderer>("scene/last")->color.a, 1, 0.01f);
    EXPECT_EQ(Comp<SpriteRenderer>("scene/last")->color.r, 1) << "still white before the black";
    // BLACK_DELAY counts from the end of the roll, so the LAST_FADE seconds already waited are
    // taken off before the time to turn black is added.
    Wait(CreditD_Controller::BLACK_DELAY - CreditD_Controller::LAST_FADE + CreditD_Controller::BLACK_TIME + 0.1f);
    for (const char* o : {"scene/last", "scene/head"}) EXPECT_EQ(Comp<SpriteRenderer>(o)->color, Color::Black()) << o;
}

// The panel at the end of a roll takes no tap while it appears; then one tap puts
// back the stored game (not the one that just ended) and goes to the title.
TEST_F(EndingsTest, ThePanelAfterARollReturnsToTheTitleWithTheStoredGame) {
    // A bare title scene, registered so that the change of scene has somewhere to go.
    engine.RegisterScene(Config::TITLE_SCENE_ID, "title", [](Scene& s) { s.CreateObject("title"); });
    // The stored game has 8 steps and the one being played 44, so the step count tells which of
    // them is current after each tap.
    status().step_count = 8;
    UserProfile::Instance().save_status(0);
    status().step_count = 44;
    Enter(kScene);
    PlaceCredit("CreditE_Controller", Json::parse(R"({"goFade": "fade"})"));
    Wait(CreditE_Controller::ROLL_TIME + 0.1f);
    ASSERT_TRUE(PanelShown());
    GameObject* screen = Panel()->Find("Screen");
    test::Tap(engine, screen);
    engine.RunFrames(1);
    EXPECT_EQ(status().step_count, 44) << "still appearing";
    Wait(1.6f);
    test::Tap(engine, screen);
    // The stored game is back as soon as the tap is handled, while the change of scene needs the
    // next frame.
    EXPECT_EQ(status().step_count, 8);
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), Config::TITLE_SCENE_ID);
}

// Endings reached one after another in one run are all kept, and the menu's list
// marks those of A to D (E has no place in it).
TEST_F(EndingsTest, EndingsReachedInOneRunAreAllKeptAndTheEndListMarksThem) {
    // Without the syringe the E roll ends on the panel and does not leave for the next episode, so
    // the D roll can follow in the same room.
    AllRescued(false, 0);
    Enter(kScene);
    PlaceCredit("CreditE_Controller", Json::parse(R"({"goFade": "fade"})"));
    Wait(CreditE_Controller::ROLL_TIME + 2);
    Enter(kScene);
    PlaceCredit("CreditD_Controller", Json::parse(R"({"goLast": "last", "goKakoHead": "head"})"));
    Wait(CreditD_Controller::ROLL_TIME + 2);
    const UserProfile& p = UserProfile::Instance();
    EXPECT_TRUE(p.GetEndingAchievement(Config::END_TYPE_E));
    EXPECT_TRUE(p.GetEndingAchievement(Config::END_TYPE_D));
    EXPECT_TRUE(p.isCleared());

    // The panel left by the D roll is put away before the menu is opened.
    ui->goGameOver->SetActive(false);
    ui->OnButtonMenu();
    engine.RunFrames(2);
    GameObject* menu = FindOpenWindow("menuinfo");
    ASSERT_TRUE(menu);
    menu->GetComponent<MenuController>()->OnClickEndList();
    engine.RunFrames(2);
    GameObject* list = FindOpenWindow("endlist");
    ASSERT_TRUE(list);
    auto* ctl = list->GetComponent<EndListController>();
    // Only D's mark may show. E was reached too, but the loop ends at D because the list has no
    // image for E.
    for (int k = Config::END_TYPE_A; k <= Config::END_TYPE_D; ++k)
        EXPECT_EQ(ctl->goTypeImages[static_cast<size_t>(k)]->activeSelf(), k == Config::END_TYPE_D) << k;
    EXPECT_EQ(ctl->goTypeImages[Config::END_TYPE_D]->GetComponent<Image>()->sprite->name, "endlist/mark_4");
    EXPECT_FALSE(ctl->goEmptyNote->activeSelf());
}

}  // namespace
}  // namespace vemra
