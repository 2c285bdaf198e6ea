// The dialog family: the guard, sounds and texts of each Show...Dialog, and the
// windows' callbacks.
#include <functional>

#include "tests/ui/hud_fixture.h"

#include "inventory/item_controller.h"
#include "text/girl_info.h"
#include "text/item_name.h"

namespace vemra::test {
namespace {

// Opens dialogs through the UIController of the HUD fixture and checks the sound, window, text and
// callback that result. A typical test shows a dialog, looks the window up by its tag, taps a
// button or destroys the window, then runs a frame so that pending destruction is carried out. The
// outcome is read from the open tags, the inventory or a list that the callbacks fill. Most
// dialogs share the tag "iteminfo", so a test has to get rid of one window before it looks up the
// next.
class DialogTest : public HudFixture {
protected:
    // An item lying in the stage, as a room would have it.
    GameObject* MakeItem(int item_id) {
        GameObject* o = GameObject::Create("item_" + std::to_string(item_id));
        o->AddComponent<ItemController>()->item_id = item_id;
        engine.RunFrames(1);
        return o;
    }
    // Relies on OpenTags, which skips windows that are inactive or waiting to be destroyed, so a
    // closed window stops counting before its object is gone.
    int WindowCount() { return static_cast<int>(OpenTags().size()); }
    std::string Message(GameObject* window) { return window->GetComponentInChildren<Text>()->text; }
};

TEST_F(DialogTest, ASecondItemDialogIsRefusedWithoutSoundWindowOrCallback) {
    GameObject* first = MakeItem(Item::BATTERY);
    GameObject* second = MakeItem(Item::HAMMER);
    ui->ShowItemInfoDialog(first, Item::BATTERY);
    // TakeSounds runs a frame before it reads the voices and then remembers the highest voice id,
    // so the next call reports just the clips started after this one.
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se_007"});
    GameObject* window = FindOpenWindow("iteminfo");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Message(window), ItemName::Instance().GetName(Item::BATTERY) + "\n" +
                                   SystemLang::Instance().GetSystemText("dialog_acquire", "en"));

    ui->ShowItemInfoDialog(second, Item::HAMMER);
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_EQ(window->GetComponent<ItemInfoController>()->item_id, Item::BATTERY) << "init was not called again";

    // Every guarded dialog is refused the same way; the others open over it.
    bool called = false;
    auto mark = [&] { called = true; };
    // The girl and warn entries carry callbacks that set the flag, so a refusal that answered "no"
    // or "cancel" on the player's behalf would show up in the check after the loop.
    const std::vector<std::function<void()>> guarded = {
        [&] { ui->ShowGirlInfoDialog(Girl::AKUTSU, [&](bool) { called = true; }, -1); },
        [&] { ui->ShowNoticeInfoDialog("notice"); },
        [&] { ui->ShowItemFullDialog("full"); },
        [&] { ui->ShowWarnInfoDialog("warn", mark, mark); },
    };
    for (const auto& show : guarded) {
        show();
        EXPECT_TRUE(TakeSounds().empty());
        EXPECT_EQ(WindowCount(), 1);
    }
    EXPECT_FALSE(called);
    ui->ShowConfirmDialog("sure?", nullptr, nullptr);
    ui->ShowQuitInfoDialog(nullptr, nullptr);
    ui->ShowPodConfirmDialog(nullptr, nullptr);
    // The battery window is still open, so the three unguarded dialogs bring the count to 1 + 3 =
    // 4.
    EXPECT_EQ(WindowCount(), 4);
}

TEST_F(DialogTest, EachDialogPlaysItsSoundAndShowsItsText) {
    GirlInfo& girls = GirlInfo::Instance();
    auto rescue = SystemLang::Instance().GetSystemText("dialog_rescue", "en");
    struct Case {
        const char* what;
        std::function<void()> show;
        std::vector<std::string> sounds;
        std::string tag, text;
    };
    // Pads the number to three digits to match the clip names: 5 gives "se_005" and 107 gives
    // "se_107". The one-element vector compares directly with TakeSounds; silent dialogs use an
    // empty one instead.
    auto se = [](int n) {
        char b[16];
        std::snprintf(b, sizeof b, "se_%03d", n);
        return std::vector<std::string>{b};
    };
    // The girl texts are two lines, the name and the rescue question. In the sore case the name
    // comes from id 9 and not from the girl argument, so the meta id decides both voice and name.
    std::vector<Case> cases = {
        {"notice", [&] { ui->ShowNoticeInfoDialog("hello"); }, se(5), "iteminfo", "hello"},
        {"full", [&] { ui->ShowItemFullDialog("full"); }, se(4), "iteminfo", "full"},
        {"warn", [&] { ui->ShowWarnInfoDialog("careful", nullptr, nullptr); }, se(107), "iteminfo", "careful"},
        {"confirm", [&] { ui->ShowConfirmDialog("sure?", nullptr, nullptr); }, se(5), "iteminfo", "sure?"},
        {"quit", [&] { ui->ShowQuitInfoDialog(nullptr, nullptr); }, {}, "exitinfo",
         SystemLang::Instance().GetSystemText("dialog_quit", "en")},
        {"girl", [&] { ui->ShowGirlInfoDialog(Girl::AKUTSU, nullptr, -1); }, se(girls.girl_voice_rescue[2]),
         "iteminfo", girls.GetName(Girl::AKUTSU) + "\n" + rescue},
        // Kako has no rescue voice; the sore Utsunomiya speaks as meta id 9.
        {"kako", [&] { ui->ShowGirlInfoDialog(Girl::KAKO, nullptr, -1); }, {}, "iteminfo",
         girls.GetName(Girl::KAKO) + "\n" + rescue},
        {"sore", [&] { ui->ShowGirlInfoDialog(Girl::UTSUNOMIYA, nullptr, Girl::META_UTSUNOMIYA_SORE); },
         se(GirlInfo::UTSUNOMIYA_SORE_VOICE_RESCUE), "iteminfo", girls.GetName(9) + "\n" + rescue},
    };
    for (auto& c : cases) {
        c.show();
        EXPECT_EQ(TakeSounds(), c.sounds) << c.what;
        GameObject* w = FindOpenWindow(c.tag);
        ASSERT_NE(w, nullptr) << c.what;
        EXPECT_EQ(Message(w), c.text) << c.what;
        // Destroy takes effect at the end of the frame. Without it and the frame after it, the
        // guard would refuse the next dialog, or the lookup by tag could return this window again.
        Destroy(w);
        engine.RunFrames(1);
    }
}

TEST_F(DialogTest, GirlDialogShowsThePortraitOfTheThumbnailId) {
    struct Case {
        int girl, meta, thumb;
    };
    // A meta id of -1 means the girl's own number is used, so Akutsu gives portrait 2. Otherwise
    // the meta id picks the portrait: Utsunomiya with 1 gives 1, but with 9 gives 9.
    for (Case c : {Case{Girl::AKUTSU, -1, 2}, Case{Girl::UTSUNOMIYA, 1, 1}, Case{Girl::UTSUNOMIYA, 9, 9},
                   Case{Girl::KANAMORI, 8, 8}, Case{Girl::KAKO, 0, 0}}) {
        ui->ShowGirlInfoDialog(c.girl, nullptr, c.meta);
        GameObject* w = FindOpenWindow("iteminfo");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Find("Image/Thumb")->GetComponent<Image>()->sprite, GirlThumb::Instance()->GetThumb(c.thumb))
            << c.girl << "/" << c.meta;
        Destroy(w);
        engine.RunFrames(1);
    }
}

TEST_F(DialogTest, ConfirmDestroyedFromOutsideCallsOnlyOnClose) {
    std::vector<std::string> calls;
    // OnClose is not a parameter of ShowConfirmDialog, so it is set on the component once the
    // window exists. The previous window must be gone before the next call, because the new one is
    // found by its tag.
    auto make = [&] {
        ui->ShowConfirmDialog("sure?", [&] { calls.push_back("ok"); }, [&] { calls.push_back("cancel"); });
        GameObject* w = FindOpenWindow("iteminfo");
        w->GetComponent<ConfirmEvent>()->OnClose = [&] { calls.push_back("close"); };
        engine.RunFrames(1);
        return w;
    };
    // No button was pressed, so neither answer may be reported; OnClose still runs because it
    // belongs to the window's end and not to a choice.
    Destroy(make());
    engine.RunFrames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"close"});

    calls.clear();
    GameObject* w = make();
    w->GetComponent<ConfirmEvent>()->OnClickYes();
    EXPECT_FALSE(w->activeSelf()) << "hidden at once, destroyed at the end of the frame";
    engine.RunFrames(1);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces. The answer must come before the close.
    EXPECT_EQ(calls, (std::vector<std::string>{"ok", "close"}));

    calls.clear();
    // No RunFrames follows, so the frames that Tap runs itself have to cover the click and the
    // destruction as well.
    Tap(make()->Find("Image/Yes"));
    EXPECT_EQ(calls, (std::vector<std::string>{"ok", "close"}));

    calls.clear();
    w = make();
    // The window is hidden after the No but its object lives until the frame ends, so the Yes
    // still reaches it. The first answer wins and close follows once.
    w->GetComponent<ConfirmEvent>()->OnClickNo();
    w->GetComponent<ConfirmEvent>()->OnClickYes();
    engine.RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "close"})) << "one answer per window";
}

TEST_F(DialogTest, ItemYesTakesTheItemOnlyWhenItReallyGoesIntoASlot) {
    // A Handle turns false once its object is destroyed, so the test can ask whether the item is
    // gone without touching a dangling pointer.
    Handle<GameObject> battery(MakeItem(Item::BATTERY));
    ui->ShowItemInfoDialog(battery.get(), Item::BATTERY);
    EXPECT_EQ(FindOpenWindow("iteminfo")->Find("Image/Thumb")->GetComponent<Image>()->sprite,
              ItemManager::Instance()->GetItemThumb(Item::BATTERY));
    Tap(FindOpenWindow("iteminfo")->Find("Image/Yes"));
    engine.RunFrames(1);
    EXPECT_TRUE(inventory->IsSlotIn(Item::BATTERY));
    EXPECT_FALSE(battery) << "taken from the room";

    // Yes on an item already held: the window closes, nothing else changes.
    Handle<GameObject> again(MakeItem(Item::BATTERY));
    // The first battery is still held here, so this snapshot must equal the slots after the second
    // Yes, and the second battery must stay in the room.
    auto slots = inventory->GetSlotItem();
    ui->ShowItemInfoDialog(again.get(), Item::BATTERY);
    Tap(FindOpenWindow("iteminfo")->Find("Image/Yes"));
    engine.RunFrames(1);
    EXPECT_TRUE(OpenTags().empty());
    EXPECT_EQ(inventory->GetSlotItem(), slots);
    EXPECT_TRUE(again);

    // No: the item stays in the stage.
    Handle<GameObject> hammer(MakeItem(Item::HAMMER));
    ui->ShowItemInfoDialog(hammer.get(), Item::HAMMER);
    Tap(FindOpenWindow("iteminfo")->Find("Image/No"));
    engine.RunFrames(1);
    EXPECT_FALSE(inventory->IsSlotIn(Item::HAMMER));
    EXPECT_TRUE(hammer);

    // All four slots full: the item would be lost from both the slots and the room.
    for (int id : {Item::BALL, Item::COPPER, Item::MATCH}) inventory->Acquire(id);
    ui->ShowItemInfoDialog(hammer.get(), Item::HAMMER);
    Tap(FindOpenWindow("iteminfo")->Find("Image/Yes"));
    engine.RunFrames(1);
    EXPECT_FALSE(inventory->IsSlotIn(Item::HAMMER));
    EXPECT_TRUE(hammer) << "still there to take later";
}

TEST_F(DialogTest, GirlDialogCallsBackBeforeItGoes) {
    std::vector<std::string> calls;
    for (bool yes : {true, false}) {
        calls.clear();
        // Declared before the dialog and captured by reference, because the window is known only
        // after Show returns. The callback runs on the later tap, when w has been set; called from
        // inside Show it would find a null pointer.
        GameObject* w = nullptr;
        ui->ShowGirlInfoDialog(Girl::LADY, [&](bool rescue) {
            calls.push_back(rescue ? "yes" : "no");
            calls.push_back(w->activeSelf() ? "window up" : "window gone");
        }, -1);
        w = FindOpenWindow("iteminfo");
        engine.RunFrames(1);
        Tap(w->Find(yes ? "Image/Yes" : "Image/No"));
        engine.RunFrames(1);
        EXPECT_EQ(calls, (std::vector<std::string>{yes ? "yes" : "no", "window up"}));
        EXPECT_TRUE(OpenTags().empty());
    }
}

// Adds a way to open the pod picker with callbacks that record the outcome: chosen girls are
// appended to a list and cancels are counted. Both carry over from one opening to the next within
// a test.
class PodPickerTest : public DialogTest {
protected:
    GameObject* Open() {
        ui->ShowPodConfirmDialog([&](int g) { selected.push_back(g); }, [&] { ++cancelled; });
        engine.RunFrames(1);
        return FindOpenWindow("iteminfo");
    }
    std::vector<int> selected;
    int cancelled = 0;
};

TEST_F(PodPickerTest, ShowsTheRescuedGirlsFromUtsunomiyaOn) {
    GameObject* w = Open();
    // With nobody rescued all eight girl buttons are hidden, yet Cancel stays, so the player can
    // still leave the picker.
    for (int g = 0; g < 8; ++g) EXPECT_FALSE(w->Find("Image/Girl" + std::to_string(g))->activeSelf()) << g;
    EXPECT_TRUE(w->Find("Image/Cancel")->activeSelf());
    Destroy(w);
    engine.RunFrames(1);

    // Kako is marked as rescued too, but the picker leaves her out; just the buttons of Akutsu and
    // Lady may appear.
    for (int g : {Girl::KAKO, Girl::AKUTSU, Girl::LADY}) Record().girl_rescued[g] = true;
    w = Open();
    for (int g = 0; g < 8; ++g)
        EXPECT_EQ(w->Find("Image/Girl" + std::to_string(g))->activeSelf(), g == Girl::AKUTSU || g == Girl::LADY) << g;
}

TEST_F(PodPickerTest, AlternativeButtonsFromExposureSixAndForKanamorisSecondForm) {
    auto picker_sprite = [](GameObject* w, int g) {
        return w->Find("Image/Girl" + std::to_string(g))->GetComponent<Image>()->sprite;
    };
    for (int exposure : {5, 6}) {
        Record().expose_acid_to_body = exposure;
        Record().is_k16 = exposure == 6;
        GameObject* w = Open();
        // The girls are not rescued in this record, so their buttons are hidden; the sprite is set
        // all the same. Exposure 5 is the last value with the plain picture and 6 the first with
        // the other.
        EXPECT_EQ(picker_sprite(w, 1)->name, exposure == 6 ? "ui/pod_girl_1_alt" : "ui/pod_girl_1");
        EXPECT_EQ(picker_sprite(w, 7)->name, exposure == 6 ? "ui/pod_girl_7_alt" : "ui/pod_girl_7");
        Destroy(w);
        engine.RunFrames(1);
    }
}

TEST_F(PodPickerTest, TapsDuringTheSelectionDelayAreIgnored) {
    Record().girl_rescued[Girl::AKUTSU] = true;
    Record().girl_rescued[Girl::LADY] = true;
    GameObject* w = Open();
    // The first tap makes the choice and starts the delay. The second girl and Cancel must then
    // change nothing, which also requires that three taps take less than 0.1 s of engine time.
    Tap(w->Find("Image/Girl2"));
    Tap(w->Find("Image/Girl6"));
    Tap(w->Find("Image/Cancel"));
    EXPECT_TRUE(selected.empty()) << "the choice arrives 0.1 s later";
    engine.RunSeconds(0.15);
    EXPECT_EQ(selected, std::vector<int>{Girl::AKUTSU});
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(OpenTags().empty());

    // Destroyed before the delay is over: nobody is selected.
    selected.clear();
    w = Open();
    Tap(w->Find("Image/Girl6"));
    Destroy(w);
    // Waits past the 0.1 s delay, so an empty list means that the pending choice went with its
    // window and is not merely late.
    engine.RunSeconds(0.2);
    EXPECT_TRUE(selected.empty());

    w = Open();
    Tap(w->Find("Image/Cancel"));
    // Cancel has no delay: it is counted straight after the tap, before any further frames are
    // run.
    EXPECT_EQ(cancelled, 1);
    engine.RunFrames(1);
    EXPECT_TRUE(OpenTags().empty());
}

}  // namespace
}  // namespace vemra::test
