// Captions for sounds the screen does not show, the text sizes, the hearts' marks
// and the menu rows that set them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/resources.h"
#include "sound/audio_single.h"
#include "tests/ui/hud_fixture.h"
#include "tests/ui/menu_fixture.h"
#include "text/girl_info.h"
#include "text/text_tags.h"
#include "ui/accessibility.h"

namespace vemra {
namespace {

// ---- the caption table ----

TEST(CaptionTable, RulesMatchTheirSoundAndContextOnly) {
    // Six sound rules with three broken ones behind them: a clip that isn't a number, an event
    // that doesn't exist, and a rule without a text. Each broken rule must be dropped by itself,
    // without costing the others.
    const CaptionTable t = CaptionTable::Parse(R"({
      "seconds": 2.5,
      "captions": [
        {"clip": 21, "text": "a"},
        {"clip": 30, "not_stages": [7], "text": "b"},
        {"clip": 31, "stages": [7, 8], "text": "c"},
        {"channel": "shaft", "event": "play", "below_volume": 0.9, "text": "d"},
        {"channel": "storm", "event": "stop", "text": "e"},
        {"music": 4, "text": "f"},
        {"clip": "x", "text": "skipped"},
        {"channel": "shaft", "event": "loud", "text": "skipped"},
        {"clip": 40}
      ]})");
    EXPECT_FLOAT_EQ(t.seconds, 2.5f);
    ASSERT_EQ(t.rules.size(), 6u) << "the three broken rules are skipped";
    using K = SoundHeard::Kind;
    // A sound is given as kind, clip, channel and volume. Channel sounds have no clip and carry
    // -1. For the shaft rule, volume 0.5 lies below 0.9 and matches, while 1.0 does not.
    const struct {
        SoundHeard heard;
        int stage;
        const char* want;  // nullptr: no caption
    } cases[] = {
        {{K::Effect, 21, {}, 1}, 3, "a"},
        {{K::Effect, 22, {}, 1}, 3, nullptr},
        {{K::Music, 21, {}, 1}, 3, nullptr},  // music 21 is not effect 21
        {{K::Effect, 30, {}, 1}, 3, "b"},
        {{K::Effect, 30, {}, 1}, 7, nullptr},  // in sight there
        {{K::Effect, 31, {}, 1}, 8, "c"},
        {{K::Effect, 31, {}, 1}, 9, nullptr},
        {{K::ChannelPlay, -1, "shaft", 0.5f}, 3, "d"},
        {{K::ChannelPlay, -1, "shaft", 1.0f}, 3, nullptr},  // full volume: the shaft is here
        {{K::ChannelStop, -1, "shaft", 0.5f}, 3, nullptr},
        {{K::ChannelStop, -1, "storm", 1}, 3, "e"},
        {{K::ChannelPlay, -1, "storm", 1}, 3, nullptr},
        {{K::Music, 4, {}, 1}, 3, "f"},
    };
    for (const auto& c : cases) {
        // Find returns null when no rule fits. Both sides are then turned into "none", so a
        // missing caption compares as an ordinary string.
        const CaptionRule* r = t.Find(c.heard, c.stage);
        const std::string what = std::to_string(static_cast<int>(c.heard.kind)) + " " +
                                 std::to_string(c.heard.clip) + c.heard.channel + " in " + std::to_string(c.stage);
        EXPECT_EQ(r ? r->text : "none", c.want ? c.want : "none") << what;
    }
}

TEST(CaptionTable, TheGamesCaptionsHaveWordsInBothLanguagesAndNameSoundsThatExist) {
    SystemLang::ResetInstance();
    ASSERT_TRUE(SystemLang::Instance().LoadText());
    auto json = Resources::LoadText("captions.json");
    ASSERT_TRUE(json);
    // Cleared right before Parse, so that any line found afterwards comes from reading the game's
    // captions.
    Debug::Clear();
    const CaptionTable t = CaptionTable::Parse(*json);
    EXPECT_TRUE(Debug::Lines().empty()) << "every rule reads";
    ASSERT_FALSE(t.rules.empty());
    for (const CaptionRule& r : t.rules) {
        for (std::string_view lang : text_tag::kLanguages)
            EXPECT_FALSE(SystemLang::Instance().GetSystemText(r.text, lang).empty()) << r.text << " " << lang;
        // Only effect rules are held to a clip range, 1 to 151; channel and music rules are left
        // out.
        if (r.on == CaptionRule::On::Effect) {
            EXPECT_GE(r.clip, 1) << r.text;
            EXPECT_LT(r.clip, 152) << r.text;
        }
    }
    // Every girl who dies with a voice is named when she is heard.
    for (int girl = 0; girl < 8; ++girl) {
        const int voice = GirlInfo::Instance().GetDeadlyVoice(girl);
        // Some girls have no death voice, Yagami among them, and so need no caption.
        if (voice <= 0) continue;
        // Looked up for stage 1 at full volume, so a death voice's rule must not be limited to
        // stages that leave out stage 1.
        const CaptionRule* r = t.Find({SoundHeard::Kind::Effect, voice, {}, 1}, 1);
        ASSERT_NE(r, nullptr) << "girl " << girl;
        EXPECT_NE(SystemLang::Instance().GetSystemText(r->text, "en").find(GirlInfo::Instance().GetName(girl)),
                  std::string::npos)
            << r->text;
    }
}

TEST(TextSizes, ScalesReadFromDataAndClampedToTheList) {
    const TextSizes game = TextSizes::Get();
    ASSERT_GE(game.scales.size(), 3u);
    EXPECT_FLOAT_EQ(game.scales[0], 1.0f);
    // Strictly rising, so that each step to the right in the menu really makes the text larger.
    for (std::size_t i = 1; i < game.scales.size(); ++i) EXPECT_GT(game.scales[i], game.scales[i - 1]);
    // The last scale lies below normal on purpose. Index -3 is clamped to 0 and gives 1, index 9
    // is clamped to 2 and finds 0.5, which is then raised to 1.
    const TextSizes t = TextSizes::Parse(R"({"scales": [1, 1.5, 0.5]})");
    EXPECT_FLOAT_EQ(t.ScaleOf(-3), 1.0f);
    EXPECT_FLOAT_EQ(t.ScaleOf(1), 1.5f);
    EXPECT_FLOAT_EQ(t.ScaleOf(2), 1.0f) << "never smaller than normal";
    EXPECT_FLOAT_EQ(t.ScaleOf(9), 1.0f);
    // Valid JSON, but no object with scales in it; the sizes must still be usable.
    EXPECT_EQ(TextSizes::Parse("[]").scales.size(), 3u) << "the built-in sizes";
}

// ---- the caption line on the HUD ----

class AccessHudTest : public test::HudFixture {
protected:
    std::string Shown() { return hud->GetComponent<CaptionController>()->Shown(); }
    static std::string Words(std::string_view tag, std::string_view lang = "en") {
        return SystemLang::Instance().GetSystemText(tag, lang);
    }
    void Captions(bool on) { UserProfile::Instance().GetUserConfig().captions = on; }
    // Runs just past a caption's full time, so the next case starts with an empty line.
    void Hide() { engine.RunSeconds(CaptionTable::Get().seconds + 0.1); }
};

TEST_F(AccessHudTest, ShownForTheSoundsThatCarryNewsAndNeverWhenOff) {
    ASSERT_NE(hud->GetComponent<CaptionController>(), nullptr);
    Record().current_stage_id = 30;
    AudioSingle* shaft = audio->GetAudioSingle_shaft();
    // Each sound is wrapped in a function, so it is played inside the loop, under that round's
    // setting, and not when the table is built.
    const struct {
        const char* what;
        std::function<void()> play;
        std::optional<std::string_view> tag;
    } cases[] = {
        {"Lady's death voice", [&] { PlayEffect(GirlInfo::Instance().GetDeadlyVoice(Girl::LADY)); },
         "caption_voice_lady"},
        {"Akutsu's death voice", [&] { PlayEffect(49); }, "caption_voice_akutsu"},
        {"a dialog's sound", [&] { PlayEffect(7); }, std::nullopt},
        {"the battery settling out of sight", [&] { audio->PlaySoundKeepVolume(69); }, "caption_battery_seated"},
        {"the shaft from afar", [&] { shaft->PlaySound(0.5f); }, "caption_shaft_rumble"},
        {"the shaft in its hall", [&] { shaft->PlaySound(1); }, std::nullopt},
        {"Agatsuma's voice in her own scene", [&] {
             Record().current_stage_id = 101;
             PlayEffect(148);
         }, std::nullopt},
    };
    // Off comes first, on second. The loop so ends with captions on, which the timed checks after
    // it depend on.
    for (bool on : {false, true}) {
        Captions(on);
        for (const auto& c : cases) {
            // The last case moves the record to stage 101. Without this line the second round
            // would begin there.
            Record().current_stage_id = 30;
            c.play();
            engine.RunFrames(1);
            // Expects the words only if captions are on and the case has a tag; all other
            // combinations must leave the line empty.
            EXPECT_EQ(Shown(), on && c.tag ? Words(*c.tag) : "") << c.what << (on ? " on" : " off");
            Hide();
        }
    }
    // The delayed scream is captioned when it is heard, not when it is asked for.
    audio->PlaySoundDelay(147, 0.5f);
    // The delay is 0.5 seconds: after 0.4 nothing may show, and after 0.2 more the scream has been
    // heard.
    engine.RunSeconds(0.4);
    EXPECT_EQ(Shown(), "");
    engine.RunSeconds(0.2);
    EXPECT_EQ(Shown(), Words("caption_scream_yagami"));
    // The same sound again keeps it up; a different one waits until the shown one
    // has had at most the hand-over time, then has its full time.
    const float seconds = CaptionTable::Get().seconds;
    // One second before the caption would end, the scream is heard again. 1.5 seconds later the
    // first showing would be over, so the caption is still there only because its time was
    // restarted.
    engine.RunSeconds(seconds - 1);
    audio->PlaySoundKeepVolume(147);
    engine.RunSeconds(1.5);
    EXPECT_EQ(Shown(), Words("caption_scream_yagami")) << "heard again: its time starts again";
    // Utsunomiya's caption is queued first, then Tanaka's. If the repeated 125 were queued too,
    // Tanaka's caption would have to give way early and the full-time check below would fail.
    PlayEffect(125);
    PlayEffect(131);
    PlayEffect(125);  // already waiting: not twice
    // The hand-over time counts from the moment another caption waits: the scream has already been
    // up for 1.5 seconds since its restart and still stays for almost all of it.
    engine.RunSeconds(CaptionController::kHandOver - 0.2f);
    EXPECT_EQ(Shown(), Words("caption_scream_yagami"));
    engine.RunSeconds(0.3);
    EXPECT_EQ(Shown(), Words("caption_voice_utsunomiya"));
    // Utsunomiya's caption had been up for about 0.1 seconds, so one more hand-over time takes it
    // just past its turn.
    engine.RunSeconds(CaptionController::kHandOver);
    EXPECT_EQ(Shown(), Words("caption_voice_tanaka")) << "another waits: this one gives way too";
    // By now Tanaka's caption has been up for about 0.1 seconds. This brings it to just under its
    // full time, and the 0.3 after that take it past the end.
    engine.RunSeconds(seconds - 0.2f);
    EXPECT_EQ(Shown(), Words("caption_voice_tanaka")) << "the last one keeps its full time";
    engine.RunSeconds(0.3);
    EXPECT_EQ(Shown(), "");
}

TEST_F(AccessHudTest, WordsInThePlayersLanguageOnABandThatTakesNoTaps) {
    Captions(true);
    UserProfile::Instance().SetLanguageCode(22);
    PlayEffect(131);
    engine.RunFrames(1);
    EXPECT_EQ(Shown(), Words("caption_voice_tanaka", "ja"));
    // The two languages must differ, or the check above could pass with the language ignored.
    EXPECT_NE(Shown(), Words("caption_voice_tanaka", "en"));
    GameObject* band = hud->Find("Caption");
    ASSERT_NE(band, nullptr);
    // Neither the band nor its text may be a raycast target; either one alone would catch taps
    // meant for what lies beneath.
    EXPECT_FALSE(band->GetComponent<Image>()->raycastTarget);
    EXPECT_FALSE(band->Find("Text")->GetComponent<Text>()->raycastTarget);
}

// ---- hearts: a mark for each state ----

TEST_F(AccessHudTest, EachHeartStateHasItsOwnMark) {
    // Gives "" for a mark that is missing or hidden and "?" for one that is shown without a
    // picture, so the two don't look alike in a failure.
    auto mark = [&](int girl) -> std::string {
        GameObject* m = hud->Find("header/Hearts/Heart" + std::to_string(girl) + "/Mark");
        if (!m || !m->activeSelf()) return "";
        const Image* img = m->GetComponent<Image>();
        return img && img->sprite ? img->sprite->name : "?";
    };
    // A separate object from the mark, so a heart can show both at once.
    auto dead_mark = [&](int girl) {
        return hud->Find("header/Hearts/Heart" + std::to_string(girl) + "/Dead")->activeSelf();
    };
    // Writing to the record changes nothing on the screen; the hearts follow only when
    // UpdateGirlLife is called. Girl 5 is set both dead and rescued to show that the two states
    // are drawn independently.
    UserStatus& s = Record();
    s.girl_dead[2] = true;
    s.girl_rescued[4] = true;
    s.girl_rescued[6] = true;
    s.girl_dead[5] = true;
    s.girl_rescued[5] = true;
    ui->UpdateGirlLife();
    const struct {
        int girl;
        const char* mark;
        bool dead;
    } before[] = {{0, "ui/heart_mark_held", false}, {2, "", true}, {4, "ui/heart_mark_rescued", false},
                  {6, "ui/heart_mark_rescued", false}, {5, "ui/heart_mark_rescued", true}};
    for (const auto& c : before) {
        EXPECT_EQ(mark(c.girl), c.mark) << c.girl;
        EXPECT_EQ(dead_mark(c.girl), c.dead) << c.girl;
    }
    // Girls 4 and 6 are both rescued at this point, yet the flag may change the mark of girl 6
    // only.
    s.lost_dimension = true;
    ui->UpdateGirlLife();
    EXPECT_EQ(mark(6), "ui/heart_mark_lost") << "Lady is lost in the dark ending";
    EXPECT_EQ(mark(4), "ui/heart_mark_rescued") << "Tanaka is never lost";
    // lost_dimension is still set, so this also shows that the lost mark needs a rescued girl:
    // without the rescue the heart goes back to held.
    s.girl_rescued[6] = false;
    // Refreshes this one heart, where the calls above refresh them all.
    ui->UpdateGirlLife(6);
    EXPECT_EQ(mark(6), "ui/heart_mark_held") << "a refresh puts the held mark back";
}

TEST_F(AccessHudTest, TheQuickLoadIconCarriesAMarkWhileItCannotBeUsed) {
    GameObject* off = hud->Find("header/Step/QuickLoad/Off");
    ASSERT_NE(off, nullptr);
    // The icon is free only if it is enabled and enough states are saved: 5 states leave it marked
    // even when enabled, 10 are enough, and 10 with the button disabled are marked again.
    const struct {
        int states;
        bool enable, marked;
    } cases[] = {{5, true, true}, {10, true, false}, {10, false, true}, {11, true, false}, {0, true, true}};
    for (const auto& c : cases) {
        FillQuickSaves(c.states);
        ui->EnableQuickLoadButton(c.enable);
        EXPECT_EQ(off->activeSelf(), c.marked) << c.states << " " << c.enable;
        // The mark and the button's real state are compared, so the icon can't look usable when it
        // isn't.
        EXPECT_EQ(ui->IsQuickLoadEnabled(), !c.marked);
    }
}

// ---- the menu's rows ----

TEST_F(MenuTest, CaptionsAndTextSizeRowsSetTheSettingsAndSaveThemOnClose) {
    KeyValueStore& store = KeyValueStore::Instance();
    Open();
    EXPECT_EQ(TextAt("Panel0/Captions")->text, "Captions");
    EXPECT_EQ(TextAt("Panel0/CaptionsValue")->text, "Off");
    EXPECT_EQ(TextAt("Panel0/TextSize")->text, "Text size");
    EXPECT_EQ(TextAt("Panel0/TextSizeValue")->text, "Normal");
    // Both settings start at their first value, so there is nothing to the left and only the right
    // arrows answer.
    EXPECT_FALSE(ButtonAt("Panel0/CaptionsLeft")->interactable);
    EXPECT_TRUE(ButtonAt("Panel0/CaptionsRight")->interactable);
    EXPECT_FALSE(ButtonAt("Panel0/TextSizeLeft")->interactable);
    EXPECT_TRUE(ButtonAt("Panel0/TextSizeRight")->interactable);

    Tap("Panel0/CaptionsRight");
    EXPECT_TRUE(UserProfile::Instance().GetUserConfig().captions);
    EXPECT_EQ(TextAt("Panel0/CaptionsValue")->text, "On");
    EXPECT_TRUE(ButtonAt("Panel0/CaptionsLeft")->interactable);
    EXPECT_FALSE(ButtonAt("Panel0/CaptionsRight")->interactable);
    // The size is an index into the list of scales. At 2, the end of the row, the right arrow is
    // off, so the repeated tap leaves the size at 2 and doesn't wrap round to 0.
    const struct {
        const char* arrow;
        int size;
        const char* name;
        bool left, right;
    } steps[] = {{"Panel0/TextSizeRight", 1, "Large", true, true},
                 {"Panel0/TextSizeRight", 2, "Largest", true, false},
                 {"Panel0/TextSizeRight", 2, "Largest", true, false},  // the arrow no longer answers
                 {"Panel0/TextSizeLeft", 1, "Large", true, true},
                 {"Panel0/TextSizeRight", 2, "Largest", true, false}};
    for (const auto& s : steps) {
        Tap(s.arrow);
        EXPECT_EQ(UserProfile::Instance().GetUserConfig().text_size, s.size) << s.arrow;
        EXPECT_EQ(TextAt("Panel0/TextSizeValue")->text, s.name);
        EXPECT_EQ(ButtonAt("Panel0/TextSizeLeft")->interactable, s.left);
        EXPECT_EQ(ButtonAt("Panel0/TextSizeRight")->interactable, s.right);
    }
    // A sub-window locks the rows' arrows; closing it gives back the right ones.
    menu->DisableMenuText(true);
    for (const char* a : {"Panel0/CaptionsLeft", "Panel0/CaptionsRight", "Panel0/TextSizeLeft", "Panel0/TextSizeRight"})
        EXPECT_FALSE(ButtonAt(a)->interactable) << a;
    menu->DisableMenuText(false);
    // Captions are on and the size is the largest, so only the left arrows may come back.
    // Unlocking all four would offer a step beyond the end.
    EXPECT_TRUE(ButtonAt("Panel0/CaptionsLeft")->interactable);
    EXPECT_FALSE(ButtonAt("Panel0/TextSizeRight")->interactable);

    // The profile changed with each tap, but nothing has been written to the store yet.
    EXPECT_FALSE(store.HasKey("captions")) << "not before the menu closes";
    Close();
    // The default of -1 is no value these settings take, so a key that was never saved can't pass
    // for a saved one.
    EXPECT_EQ(store.GetInt("captions", -1), 1);
    EXPECT_EQ(store.GetInt("text_size", -1), 2);

    // The next launch reads them back, and the menu shows them in Japanese.
    UserProfile::ResetInstance();
    // The profile was dropped just before, so the values shown from here on can only have come
    // from the store.
    UserProfile::Instance().InitialLoad();
    UserProfile::Instance().SetLanguageCode(22);
    Open();
    // Captions on and size index 2, as saved above, now worded in Japanese.
    EXPECT_EQ(TextAt("Panel0/CaptionsValue")->text, "オン");
    EXPECT_EQ(TextAt("Panel0/TextSizeValue")->text, "特大");
    EXPECT_EQ(TextAt("Panel0/TextSize")->text, "文字サイズ");
}

}  // namespace
}  // namespace vemra
