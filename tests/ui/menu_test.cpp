/*
 * Drives a real menu window and checks what the player sees against what the profile and the store
 * hold. A typical test sets the record or a setting, opens the menu, calls a handler or taps a
 * button, and then reads labels, buttons and stored keys. Saving and loading first ask through the
 * window save_confirm, returning to the title through iteminfo, and the tests answer with
 * OnClickYes. A frame is then run before scene changes and removed windows are checked.
 * UserProfile and KeyValueStore are shared singletons, so what is put there before Open decides
 * how the menu looks.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>

#include <cstdlib>
#include <filesystem>

#include "engine/audio.h"
#include "engine/components.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "tests/ui/menu_fixture.h"
#include "ui/dialogs.h"
#include "ui/menu_controller.h"
#include "ui/ui_controller.h"
#include "engine/store.h"
#include "text/system_lang.h"
#include "core/user_profile.h"

namespace vemra {
namespace {

TEST_F(MenuTest, ANewGameBeforeItsFirstStepCannotSaveAndAnEmptySlotShowsDashes) {
    StoreSlot(0, 4);
    // Step 0 turns off saving to both slots, even the filled one. Loading depends on the slot
    // instead: slot 0 holds a game of 4 steps, slot 1 holds none.
    Record().step_count = 0;
    Open();
    for (const char* save : {"Panel2/Save0", "Panel2/Save1"}) {
        EXPECT_FALSE(ButtonAt(save)->interactable) << save;
        EXPECT_EQ(C(TextAt(std::string(save) + "/Label")->color), (Color32{128, 128, 128, 255}));
    }
    EXPECT_EQ(TextAt("Panel2/Step0")->text, "4");
    EXPECT_TRUE(ButtonAt("Panel2/Load0")->interactable);
    EXPECT_EQ(C(TextAt("Panel2/Load0/Label")->color), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(TextAt("Panel2/Step1")->text, "---");
    EXPECT_FALSE(ButtonAt("Panel2/Load1")->interactable);
    EXPECT_EQ(C(TextAt("Panel2/Load1/Label")->color), (Color32{128, 128, 128, 255}));

    // The two dead buttons are tapped before the live one, so the question found at the end can
    // only come from Load0.
    Tap("Panel2/Save0");
    Tap("Panel2/Load1");
    EXPECT_EQ(FindOpenWindow("save_confirm"), nullptr) << "disabled buttons do not respond";
    Tap("Panel2/Load0");
    EXPECT_NE(FindOpenWindow("save_confirm"), nullptr);
}

TEST_F(MenuTest, WhileSavingIsDisabledNoSlotButtonResponds) {
    StoreSlot(0, 4);
    // With 9 steps and a filled slot 0, both saves and the first load would respond, so it is the
    // flag set next that stops them.
    Record().step_count = 9;
    UserProfile::Instance().is_disable_save = true;
    Open();
    EXPECT_TRUE(Obj("Panel2/Prohibit")->activeSelf());
    for (const char* b : {"Panel2/Save0", "Panel2/Save1", "Panel2/Load0", "Panel2/Load1"}) {
        // The block works by taking the button images out of hit testing, which is separate from
        // the interactable flag checked in the test above.
        EXPECT_FALSE(Obj(b)->GetComponent<Image>()->raycastTarget) << b;
        Tap(b);
    }
    EXPECT_EQ(FindOpenWindow("save_confirm"), nullptr);
    // Lifting the block acts on the window already open. Save1 then responds although its slot is
    // empty, because saving needs no earlier game there.
    menu->Enable_SaveAndLoad(true);
    EXPECT_FALSE(Obj("Panel2/Prohibit")->activeSelf());
    Tap("Panel2/Save1");
    EXPECT_NE(FindOpenWindow("save_confirm"), nullptr);
}

TEST_F(MenuTest, VolumeArrowsBarAndListenerAtTheEnds) {
    struct Case { int from, dir, level; bool down, up; float width, listener; };
    // Levels run from 0 to 5, the bar is 8 units wide per level and the listener gets a fifth per
    // level. From 2 one step up gives 3, so 3 * 8 = 24 and 3 / 5 = 0.6. The cases 0 down and 5 up
    // check that a click past an end leaves the level where it is.
    for (Case c : {Case{1, -1, 0, false, true, 0, 0}, Case{0, -1, 0, false, true, 0, 0},
                   Case{4, 1, 5, true, false, 40, 1}, Case{5, 1, 5, true, false, 40, 1},
                   Case{2, 1, 3, true, true, 24, 0.6f}}) {
        UserProfile::Instance().GetUserConfig().master_volume = c.from;
        Open();
        const float height = menu->rectVolume->size.y;
        // The position is the bar's centre, so half the width is taken off to get the left edge.
        // To keep that edge in place, a bar that grows by 8 has to move its centre by 4.
        const float left = menu->rectVolume->anchoredPosition().x - menu->rectVolume->size.x / 2;
        menu->OnClickVolume(c.dir);
        EXPECT_EQ(menu->master_volume, c.level);
        EXPECT_EQ(UserProfile::Instance().GetUserConfig().master_volume, c.level);
        EXPECT_EQ(ButtonAt("Panel0/VolumeDown")->interactable, c.down) << c.from << " " << c.dir;
        EXPECT_EQ(ButtonAt("Panel0/VolumeUp")->interactable, c.up) << c.from << " " << c.dir;
        EXPECT_FLOAT_EQ(menu->rectVolume->size.x, c.width);
        EXPECT_FLOAT_EQ(menu->rectVolume->size.y, height) << "the height stays";
        EXPECT_FLOAT_EQ(menu->rectVolume->anchoredPosition().x - menu->rectVolume->size.x / 2, left)
            << "the bar grows from its left edge";
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.listener);
        // The next case changes the setting directly, so it needs a newly opened menu to pick up
        // the new starting level.
        Close();
    }
}

TEST_F(MenuTest, SettingsAreWrittenOnCloseOnlyWhenVolumeOrLanguageChanged) {
    KeyValueStore& store = KeyValueStore::Instance();
    Open();
    Close();
    EXPECT_FALSE(store.HasKey("master_volume")) << "nothing changed";

    Open();
    // The volume goes 5, 4, 5 and the language moves one on and one back, so both end where they
    // began. Going down first matters: from 5 an upward click changes nothing, and the following
    // downward one would leave 4.
    menu->OnClickVolume(-1);
    menu->OnClickVolume(1);
    menu->OnClickLanguage(1);
    menu->OnClickLanguage(-1);
    Close();
    EXPECT_FALSE(store.HasKey("master_volume")) << "changed and changed back";

    Open();
    menu->OnClickVolume(-1);
    EXPECT_FALSE(store.HasKey("master_volume")) << "not before the menu closes";
    Close();
    // One step below 5 is 4, and 4 / 5 gives the listener 0.8. The fallback of -1 is no valid
    // level, so a missing key cannot pass for a stored one.
    EXPECT_EQ(store.GetInt("master_volume", -1), 4);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
}

TEST_F(MenuTest, LanguageSwitchRelabelsTheMenuAtOnce) {
    // Code 10 is English, the first entry of the menu's list, and code 22 is Japanese, the second
    // and last. That is why the left arrow is off now and the right one after the switch.
    UserProfile::Instance().SetLanguageCode(10);
    Open();
    EXPECT_EQ(TextAt("Panel0/EndList/Label")->text, "Endings");
    EXPECT_EQ(TextAt("Panel0/LangName")->text, "English");
    EXPECT_FALSE(ButtonAt("Panel0/LangLeft")->interactable);
    EXPECT_TRUE(ButtonAt("Panel0/LangRight")->interactable);
    menu->OnClickLanguage(1);
    EXPECT_EQ(UserProfile::Instance().GetUserConfig().language_code, 22);
    EXPECT_EQ(TextAt("Panel0/LangName")->text, "日本語");
    EXPECT_EQ(TextAt("Panel0/EndList/Label")->text, "エンディング一覧");
    EXPECT_EQ(TextAt("Panel2/Save1/Label")->text, "セーブ");
    EXPECT_EQ(TextAt("Panel0/Language")->text, "Language / 言語") << "label 2 is the template's";
    EXPECT_TRUE(ButtonAt("Panel0/LangLeft")->interactable);
    EXPECT_FALSE(ButtonAt("Panel0/LangRight")->interactable);
    // Already at the last entry, another click to the right must not run past the list or wrap
    // round to English.
    menu->OnClickLanguage(1);
    EXPECT_EQ(menu->lang_select, 1);
    // A result of 0 from rfind with start 0 means the text begins with these words; what follows
    // them is left open.
    EXPECT_EQ(menu->confirm_return_title.rfind("タイトル画面に戻りますか", 0), 0u);
}

TEST_F(MenuTest, SaveAskSavesAndShowsTheSlotASecondTapClosesTheQuestion) {
    Record().step_count = 3;
    Open();
    menu->SavePoint(0);
    GameObject* ask = FindOpenWindow("save_confirm");
    ASSERT_NE(ask, nullptr);
    // The question hangs on the button that raised it, so it appears beside the slot it is about.
    EXPECT_EQ(ask->parent(), Obj("Panel2/Save0"));
    EXPECT_EQ(ask->GetComponentInChildren<Text>()->text, "Save to this slot?");
    // While the question is open the interceptor covers the rest of the menu, whose labels fade
    // from alpha 255 to 64 and whose buttons are switched off.
    EXPECT_TRUE(Obj("Interceptor")->activeSelf());
    EXPECT_EQ(C(TextAt("Panel0/EndList/Label")->color), (Color32{221, 221, 221, 64}));
    EXPECT_FALSE(ButtonAt("Panel0/VolumeUp")->interactable);

    Tap("Panel2/Save0");  // the save area stays above the interceptor
    EXPECT_EQ(FindOpenWindow("save_confirm"), nullptr) << "the second tap closes the question";
    EXPECT_FALSE(Obj("Interceptor")->activeSelf());
    // Slot 0 is stored under user_status_1, so the missing key shows that closing the question
    // saved nothing.
    EXPECT_FALSE(KeyValueStore::Instance().HasKey("user_status_1"));

    menu->SavePoint(0);
    FindOpenWindow("save_confirm")->GetComponent<ConfirmEvent>()->OnClickYes();
    engine.RunFrames(1);
    EXPECT_TRUE(KeyValueStore::Instance().HasKey("user_status_1"));
    EXPECT_EQ(UserProfile::Instance().GetUserStatus(0)->step_count, 3);
    EXPECT_EQ(TextAt("Panel2/Step0")->text, "3");
    EXPECT_TRUE(ButtonAt("Panel2/Load0")->interactable);
    EXPECT_FALSE(Obj("Interceptor")->activeSelf());
    EXPECT_EQ(C(TextAt("Panel0/EndList/Label")->color), (Color32{221, 221, 221, 255}));
    // Ending the question has to work out each button's own state again. Switching them all on
    // would wrongly revive the up arrow at full volume.
    EXPECT_FALSE(ButtonAt("Panel0/VolumeUp")->interactable) << "volume 5: up stays off";
    EXPECT_TRUE(ButtonAt("Panel0/VolumeDown")->interactable);
}

TEST_F(MenuTest, LoadReplacesTheRecordAndReloadsTheMainScene) {
    StoreSlot(1, 12);
    Record().step_count = 2;
    Open();
    menu->LoadPoint(1);
    FindOpenWindow("save_confirm")->GetComponent<ConfirmEvent>()->OnClickYes();
    // The record is replaced during the click itself, while the scene changes only with the next
    // frame.
    EXPECT_EQ(Record().step_count, 12);
    engine.RunFrames(1);
    EXPECT_EQ(engine.scene().Find("main") != nullptr, true);
    // An object named main exists before and after a reload, so it proves little. The canvas was
    // created by hand in the old scene, and its absence shows the reload. The fixture's pointers
    // must not be used after this.
    EXPECT_EQ(engine.scene().Find("canvas"), nullptr) << "the main scene was loaded again";
}

TEST_F(MenuTest, ReturnToTitleAtStepZeroRestoresTheStoredRecordInsteadOfSaving) {
    // The store now holds a current game of 6 steps, while the record in memory is started afresh
    // below.
    StoreCurrent(6);
    const std::string stored = KeyValueStore::Instance().GetString("user_status_0");
    UserProfile::Instance().user_status = UserStatus();  // a new game, no step yet
    // Marks the unsaved game. The gate being shut afterwards shows that the whole record was
    // replaced, not just its step count.
    Record().maingate_open = true;
    Open();
    menu->OnClickReturnTitle();
    GameObject* ask = FindOpenWindow("iteminfo");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->GetComponentInChildren<Text>()->text.rfind("Return to the title screen?", 0), 0u);
    ask->GetComponent<ConfirmEvent>()->OnClickYes();
    EXPECT_EQ(Record().step_count, 6);
    EXPECT_FALSE(Record().maingate_open);
    // The raw text is compared, so a rewrite that changed another field would show up too.
    EXPECT_EQ(KeyValueStore::Instance().GetString("user_status_0"), stored);
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), Config::TITLE_SCENE_ID);
}

TEST_F(MenuTest, ReturnToTitleAfterAStepSavesTheGame) {
    Record().step_count = 5;
    Open();
    menu->OnClickReturnTitle();
    FindOpenWindow("iteminfo")->GetComponent<ConfirmEvent>()->OnClickYes();
    // Index 0 is the running game, not the first slot, and it is stored before the frame that
    // changes the scene.
    EXPECT_EQ(UserProfile::Instance().load_status(0).step_count, 5);
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), Config::TITLE_SCENE_ID);
}

// Another running copy writing the store (or a full or read-only one): the save is
// refused after a short wait, the slot line shows what the slot really holds, the
// player is told, and a refused return to the title keeps the game.
TEST_F(MenuTest, ARefusedSaveShowsTheSlotAsItIsAndSaysSo) {
    namespace fs = std::filesystem;
    // A second connection has to open the same store, so it must be a file on disk. mkdtemp writes
    // the final name over the X's, which is why the path is kept in a writable string.
    std::string dir = (fs::temp_directory_path() / "vemra-menu-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const fs::path path = fs::path(dir) / "store.db";
    // The file has to be open before the slot is filled, or the old save of 4 steps would land in
    // the previous store.
    KeyValueStore::Open(path);
    StoreSlot(0, 4);
    Record().step_count = 9;
    Open();
    EXPECT_EQ(TextAt("Panel2/Step0")->text, "4");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once and the transaction is left open, so the
    // menu's writes are refused until the COMMIT further down. The DELETE is only there to be a
    // write and names a key this test never stores.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM kv WHERE key = 'none'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Gives the text of the notice on the menu, or an empty string when there is none. A notice
    // already marked for destruction can still be among the children and is passed over.
    auto notice = [&]() -> std::string {
        for (const auto& c : menu_object->children())
            if (c->name() == "MenuNotice" && !c->isDestroyPending())
                return c->GetComponentInChildren<Text>()->text;
        return "";
    };
    const std::string failed = SystemLang::Instance().GetSystemText("notice_save_failed", "en");
    // An empty text would equal what the helper returns without a notice, and the checks below
    // would pass with nothing shown.
    ASSERT_FALSE(failed.empty());

    auto start = std::chrono::steady_clock::now();
    menu->SavePoint(0);
    FindOpenWindow("save_confirm")->GetComponent<ConfirmEvent>()->OnClickYes();
    engine.RunFrames(1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "the frame loop must not freeze";
    EXPECT_EQ(TextAt("Panel2/Step0")->text, "4") << "the slot still holds the old save";
    // GetUserStatus counts slots from 0 and load_status from 1, so both lines look at the same
    // slot, first in memory and then in the store.
    EXPECT_EQ(UserProfile::Instance().GetUserStatus(0)->step_count, 4);
    EXPECT_EQ(UserProfile::Instance().load_status(1).step_count, 4);
    EXPECT_EQ(notice(), failed);
    // The first notice is dismissed so that the one expected after the next refusal has to be a
    // new one.
    Tap("MenuNotice/Image/OK");
    engine.RunFrames(1);

    // With 9 steps played the way to the title leads through a save, which the open transaction
    // still refuses.
    menu->OnClickReturnTitle();
    FindOpenWindow("iteminfo")->GetComponent<ConfirmEvent>()->OnClickYes();
    engine.RunFrames(1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), Config::MAIN_SCENE_ID) << "the unsaved game stays";
    EXPECT_EQ(Record().step_count, 9);
    EXPECT_EQ(notice(), failed);

    // The other copy is done: the same save lands and shows.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Tap("MenuNotice/Image/OK");
    engine.RunFrames(1);
    menu->SavePoint(0);
    FindOpenWindow("save_confirm")->GetComponent<ConfirmEvent>()->OnClickYes();
    engine.RunFrames(1);
    EXPECT_EQ(TextAt("Panel2/Step0")->text, "9");
    EXPECT_EQ(UserProfile::Instance().load_status(1).step_count, 9);
    EXPECT_EQ(notice(), "");
    // The store is switched away from the file before its directory is deleted.
    KeyValueStore::OpenInMemory();
    fs::remove_all(dir);
}

TEST_F(MenuTest, ShareReviewAndPrivacyLinks) {
    Open();
    menu->OnClickShare();
    ASSERT_TRUE(Share::last());
    const std::string ios = "apps.store.example.com/us/app/id1000000000?mt=8";
    const std::string android = "play.store.example.com/store/apps/details?id=com.example.vemra";
    EXPECT_EQ(menu->app_url_ios, ios);
    EXPECT_EQ(menu->app_url_android, android);
    EXPECT_EQ(Share::last()->text, SystemLang::Instance().GetSystemText("sns_subject", "en"));
    // The whole message travels in the link field: an empty line, the body and then one block per
    // store. The text field carries only the subject.
    EXPECT_EQ(Share::last()->link, "\n" + SystemLang::Instance().GetSystemText("sns_body", "en") +
                                       "\n\n[iPhone]\nhttps://" + ios + "\n\n[Android]\nhttps://" + android);
    EXPECT_TRUE(Share::last()->image.empty());

    menu->OnClickAppReview();
    EXPECT_EQ(Platform::lastOpenedURL(), "https://" + android);
    menu->OnClickPrivacyPolicy();
    EXPECT_EQ(Platform::lastOpenedURL(), "https://vemra.example.com/privacy/");
}

TEST_F(MenuTest, ShareAndLinksTellThePlayerWhatHappened) {
    Open();
    auto notice = [&]() -> std::string {
        // The frame lets a replaced or dismissed notice disappear before the search. The window is
        // looked up as iteminfo here, while its object on the menu is named MenuNotice.
        engine.RunFrames(1);
        GameObject* w = FindOpenWindow("iteminfo");
        if (!w) return "";
        EXPECT_EQ(w->parent(), menu_object) << "over the menu, and gone with it";
        return w->GetComponentInChildren<Text>()->text;
    };
    const auto words = [](const char* tag) { return SystemLang::Instance().GetSystemText(tag, "ja"); };
    // The language changes after the menu was opened, so a notice has to choose its words when it
    // is shown.
    UserProfile::Instance().SetLanguageCode(MenuController::LANG_CODE_JAPANESE);

    menu->OnClickShare();  // no clipboard here
    EXPECT_EQ(notice(), words("menu_share_failed"));
    std::vector<std::string> clipboard;
    // From here a share has somewhere to put its text, so the same click now reports a copy and
    // the sink receives exactly one string.
    Share::SetClipboardSink([&](const std::string& t) { clipboard.push_back(t); });
    menu->OnClickShare();
    EXPECT_EQ(notice(), words("menu_share_copied")) << "one notice at a time, the newest";
    EXPECT_EQ(clipboard.size(), 1u);
    int notices = 0;
    for (const auto& c : menu_object->children()) notices += c->name() == "MenuNotice" && !c->isDestroyPending();
    EXPECT_EQ(notices, 1);

    // Clears the old notice, otherwise the empty result expected below would say nothing about the
    // review link.
    Tap("MenuNotice/Image/OK");
    menu->OnClickAppReview();  // a link that opens says nothing
    EXPECT_EQ(notice(), "");

    namespace fs = std::filesystem;
    // setenv may invalidate the pointer returned by getenv, so the value is copied before the
    // variable is changed.
    const char* old_path = std::getenv("PATH");
    const std::string saved_path = old_path ? old_path : "";
    // With a search path that leads nowhere no program can be found to open the link. Path and
    // desktop switch are both put back straight after the click, before the result is checked.
    setenv("PATH", (fs::temp_directory_path() / "vemra-no-such-dir").c_str(), 1);
    Platform::SetDesktopEnabled(true);  // and no browser to start
    menu->OnClickPrivacyPolicy();
    Platform::SetDesktopEnabled(false);
    setenv("PATH", saved_path.c_str(), 1);
    EXPECT_EQ(notice(), words("menu_link_failed"));
}

TEST_F(MenuTest, MarksFlashRedAndFadeOutAgainOnEveryUse) {
    Open();
    Image* mark = menu->imgMenuItemMark[MenuController::MARK_SHARE].get();
    menu->OnClickShare();
    EXPECT_EQ(C(mark->color), (Color32{255, 0, 0, 128}));
    // Half a second is still within the fade, so full red after the next click shows that it
    // started over rather than carried on.
    engine.RunSeconds(0.5);
    menu->OnClickShare();  // the running fade is completed, then it starts over
    EXPECT_EQ(C(mark->color), (Color32{255, 0, 0, 128}));
    // Measured from the second click, this outlasts the fade, and the mark is back at its resting
    // colour, white with alpha 40.
    engine.RunSeconds(1.1);
    EXPECT_EQ(C(mark->color), (Color32{255, 255, 255, 40}));
}

TEST(StoreSettingsTest, ReadsTheBuildSettingsAndKeepsDefaultsForWhatIsMissing) {
    StoreSettings s = StoreSettings::Parse(R"({"store": {"ios_app_id": "42"}, "privacy_policy_host": "p.example"})");
    EXPECT_EQ(s.ios_app_id, "42");
    EXPECT_EQ(s.privacy_policy_host, "p.example");
    // Missing values are compared with a freshly built StoreSettings instead of literals, so
    // changing a default does not break the test. Text that is not JSON at all also yields the
    // defaults.
    EXPECT_EQ(s.android_package_id, StoreSettings().android_package_id);
    EXPECT_EQ(StoreSettings::Parse("not json").ios_host, StoreSettings().ios_host);
    // The link adds the prefix id itself: the setting 42 becomes id42 in the path, after the
    // country code.
    EXPECT_EQ(MenuController::IosStoreLink(s, "jp"), StoreSettings().ios_host + "/jp/app/id42?mt=8");
}

}  // namespace
}  // namespace vemra
