// The game at its largest text size and with captions on, in a real window (under
// Xvfb in ctest), in English and Japanese: every text drawn stays inside its box
// and no two texts of a window overlap, measured from what the renderer laid out;
// a caption, the hearts in every state and a selected slot are shot, and the
// hearts' states and the selected slot differ in brightness alone. Pictures are kept in VEMRA_SCREENSHOT_DIR/access. Without a
// display these tests are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/play.h"
#include "app/runner.h"
#include "core/config.h"
#include "core/user_profile.h"
#include "engine/application.h"
#include "engine/backend/sdl_window.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "sound/audio_manager.h"
#include "tests/app/window_support.h"
#include "text/system_lang.h"
#include "ui/accessibility.h"
#include "ui/ui_controller.h"

namespace vemra {
namespace {

namespace fs = std::filesystem;

using test::HaveDisplay;
using test::ShotDir;

bool Under(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

struct Layout {
    int texts = 0, enlarged = 0;
};

// Every text on screen within its box; the window's texts apart from each other.
Layout CheckLayout(const std::vector<DrawnText>& texts, const GameObject* window, const std::string& shot) {
    Layout out;
    constexpr float kSlack = 1.0f;  // rounding of the text block to whole pixels
    std::vector<const DrawnText*> mine;
    for (const DrawnText& t : texts) {
        EXPECT_GE(t.px, t.base_px) << shot << ": " << t.text;
        EXPECT_GE(t.x, t.box_x - kSlack) << shot << ": cut on the left: " << t.text;
        EXPECT_LE(t.x + t.w, t.box_x + t.box_w + kSlack) << shot << ": cut on the right: " << t.text;
        if (t.box_h > 0) {
            EXPECT_GE(t.y, t.box_y - kSlack) << shot << ": cut at the top: " << t.text;
            EXPECT_LE(t.y + t.h, t.box_y + t.box_h + kSlack) << shot << ": cut at the bottom: " << t.text;
        }
        if (window && Under(static_cast<const GameObject*>(t.object), window)) {
            mine.push_back(&t);
            ++out.texts;
            out.enlarged += t.px > t.base_px;
        }
    }
    for (std::size_t a = 0; a < mine.size(); ++a)
        for (std::size_t b = a + 1; b < mine.size(); ++b) {
            const DrawnText& p = *mine[a];
            const DrawnText& q = *mine[b];
            const float w = std::min(p.x + p.w, q.x + q.w) - std::max(p.x, q.x);
            const float h = std::min(p.y + p.h, q.y + q.h) - std::max(p.y, q.y);
            EXPECT_FALSE(w > kSlack && h > kSlack) << shot << ": \"" << p.text << "\" overlaps \"" << q.text << "\"";
        }
    return out;
}

GameObject* OpenWindow(const char* tag) { return FindOpenWindow(tag); }

// A game in a 360 x 640 window with the settings already stored, as after a restart.
class AccessSession {
public:
    AccessSession(SystemLanguage lang, int text_size, bool captions) {
        KeyValueStore::OpenInMemory();
        KeyValueStore::Instance().SetInt("text_size", text_size);
        KeyValueStore::Instance().SetInt("captions", captions ? 1 : 0);
        UserProfile::ResetInstance();
        Application::OverrideSystemLanguage(lang);
        session_ = std::make_unique<PlaySession>(test::PhoneWindow());
        std::string error;
        ok_ = session_->Open(error);
        EXPECT_TRUE(ok_) << error;
        if (ok_) runner_ = std::make_unique<Runner>(session_->engine(), out_, err_);
    }
    ~AccessSession() { Application::ClearSystemLanguageOverride(); }

    bool ok() const { return ok_ && !session_->closed(); }
    void Run(const std::vector<std::string>& lines) {
        int n = 0;
        for (const std::string& line : lines) {
            ASSERT_EQ(runner_->RunLine(line, "access:" + std::to_string(++n)), kRunOk) << line << "\n" << err_.str();
        }
    }
    // Draws the frame and keeps it as access/NAME.png.
    test::Picture Shot(const std::string& name) {
        const fs::path png = ShotDir("access") / (name + ".png");
        fs::remove(png);
        const std::string file = png.string();
        EXPECT_TRUE(session_->Render(&file)) << name;
        return test::LoadPicture(png);
    }
    const std::vector<DrawnText>& texts() { return session_->window().drawnTexts(); }
    Engine& engine() { return session_->engine(); }

private:
    std::unique_ptr<PlaySession> session_;
    std::unique_ptr<Runner> runner_;
    std::ostringstream out_, err_;
    bool ok_ = false;
};

const char* Suffix(SystemLanguage lang) { return lang == SystemLanguage::Japanese ? "_ja" : "_en"; }

TEST(WindowAccessTest, LargestTextFitsEveryWindowInBothLanguages) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    for (SystemLanguage lang : {SystemLanguage::English, SystemLanguage::Japanese}) {
        AccessSession s(lang, UserConfig::TEXT_SIZE_COUNT - 1, false);
        if (!s.ok()) return;
        const std::string sfx = Suffix(lang);
        // The caution screen and the title: every word inside its box.
        s.Run({"wait 1"});
        s.Shot("largest_caution" + sfx);
        CheckLayout(s.texts(), nullptr, "caution" + sfx);
        s.Run({"wait 3"});
        s.Shot("largest_title" + sfx);
        CheckLayout(s.texts(), nullptr, "title" + sfx);
        s.Run({"new", "wait 0.5"});
        struct Shot {
            std::string name;
            const char* tag;
            std::vector<std::string> before, after;
        };
        const std::vector<Shot> shots = {
            {"tutorial", "tutorial", {}, {"close", "wait 0.4", "step 3", "goto 1", "wait 0.4"}},
            {"menu", "menuinfo", {"tap-handler OnButtonMenu", "wait 0.5"}, {}},
            {"end_list", "endlist", {"tap-handler OnClickEndList", "wait 0.6"}, {"tap-handler OnCloseWindow", "wait 0.2"}},
            {"menu_confirm", "iteminfo", {"tap-handler OnClickReturnTitle", "wait 0.3"}, {"no", "wait 0.2", "tap-handler OnClickClose", "wait 0.3"}},
            {"quit_dialog", "exitinfo", {"back", "wait 0.4"}, {"no", "wait 0.2"}},
            {"hint", "tips", {"tap-handler OnButtonGuide", "wait 0.4"}, {"close", "wait 0.3", "goto 3", "wait 0.3"}},
            {"item_dialog", "iteminfo", {"tap-handler ClickItem", "wait 0.3"}, {"no", "wait 0.2"}},
            {"rescue_dialog", "iteminfo",
             {"set kanamori_index 0", "set is_kanamori_awake true", "goto 9", "wait 0.3", "tap-handler OnClickGirl 0",
              "wait 0.3"},
             {"no", "wait 0.2"}},
        };
        for (const Shot& shot : shots) {
            s.Run(shot.before);
            s.Shot("largest_" + shot.name + sfx);
            GameObject* window = OpenWindow(shot.tag);
            ASSERT_NE(window, nullptr) << shot.name;
            const Layout l = CheckLayout(s.texts(), window, shot.name + sfx);
            EXPECT_GT(l.texts, 0) << shot.name;
            s.Run(shot.after);
        }
        // The longest message of each kind, in the smallest message window there is.
        UIController* ui = UIController::Find();
        ASSERT_NE(ui, nullptr);
        const char* const messages[] = {"dialog_itemfull", "dialog_quit", "menu_confirm_return", "notice_store_in_use",
                                        "notice_save_failed", "menu_share_copied", "notice_ride_minecart",
                                        "notice_danger_outside", "notice_not_human", "menu_link_failed"};
        int enlarged = 0;
        for (const char* tag : messages) {
            const std::string lang_code = lang == SystemLanguage::Japanese ? "ja" : "en";
            std::string words = SystemLang::Instance().GetSystemText(tag, lang_code);
            if (words.empty()) words = SystemLang::Instance().GetNoticeText(tag, lang_code);
            ASSERT_FALSE(words.empty()) << tag;
            ui->ShowNoticeInfoDialog(words);
            s.Run({"wait 0.3"});
            s.Shot(std::string("largest_notice_") + tag + sfx);
            const Layout l = CheckLayout(s.texts(), OpenWindow("iteminfo"), tag + sfx);
            EXPECT_EQ(l.texts, 2) << tag << ": the message and the button's word";
            // The largest size is larger, not only allowed: the message keeps more
            // than its normal size.
            for (const DrawnText& t : s.texts())
                if (t.text == words) {
                    EXPECT_GT(t.px, t.base_px) << tag << sfx;
                    ++enlarged;
                }
            s.Run({"ok", "wait 0.2"});
        }
        EXPECT_EQ(enlarged, static_cast<int>(std::size(messages))) << "every message was drawn" << sfx;
        // A warning, and the pod picker with every girl it can show.
        const std::string lang_code = lang == SystemLanguage::Japanese ? "ja" : "en";
        ui->ShowWarnInfoDialog(SystemLang::Instance().GetNoticeText("notice_ride_minecart", lang_code), nullptr, nullptr);
        s.Run({"wait 0.3"});
        s.Shot("largest_warning" + sfx);
        CheckLayout(s.texts(), OpenWindow("iteminfo"), "warning" + sfx);
        s.Run({"no", "wait 0.2"});
        for (int girl = 1; girl < 8; ++girl) UserProfile::Instance().user_status.girl_rescued[static_cast<std::size_t>(girl)] = true;
        ui->ShowPodConfirmDialog(nullptr, nullptr);
        s.Run({"wait 0.3"});
        s.Shot("largest_pod_picker" + sfx);
        GameObject* picker = nullptr;
        SceneManager::activeScene().Visit([&](GameObject& o) {
            if (!picker && o.activeInHierarchy() && o.name().rfind("PodConfirm", 0) == 0) picker = &o;
        });
        ASSERT_NE(picker, nullptr);
        EXPECT_GT(CheckLayout(s.texts(), picker, "pod_picker" + sfx).texts, 1);
        s.Run({"close", "wait 0.2"});
        // The ending panel over everything.
        ui->ShowGameOver(Config::END_TYPE_A);
        s.Run({"wait 1.5"});
        s.Shot("largest_ending_panel" + sfx);
        GameObject* panel = ui->gameObject().Find("GameOver");
        ASSERT_NE(panel, nullptr);
        EXPECT_GT(CheckLayout(s.texts(), panel, "ending_panel" + sfx).texts, 0);
    }
}

// Mean brightness of a square of the picture around a design-space point.
double Grey(const test::Picture& p, float x, float y, float half) {
    const float ppu = static_cast<float>(p.w) / 180.0f;
    double sum = 0;
    int n = 0;
    for (int py = static_cast<int>((160 - y - half) * ppu); py < static_cast<int>((160 - y + half) * ppu); ++py)
        for (int px = static_cast<int>((x + 90 - half) * ppu); px < static_cast<int>((x + 90 + half) * ppu); ++px) {
            const uint32_t c = p.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(p.w) + static_cast<std::size_t>(px)];
            sum += 0.3 * ((c >> 16) & 255) + 0.59 * ((c >> 8) & 255) + 0.11 * (c & 255);
            ++n;
        }
    return n ? sum / n : 0;
}

// Brightness of each pixel of a heart's corner, where its mark is.
std::vector<double> MarkPatch(const test::Picture& p, int girl) {
    const float ppu = static_cast<float>(p.w) / 180.0f;
    const float cx = -66.5f + 19.0f * static_cast<float>(girl) + 5, cy = 133 - 5;
    std::vector<double> out;
    for (int py = static_cast<int>((160 - cy - 3.5f) * ppu); py < static_cast<int>((160 - cy + 3.5f) * ppu); ++py)
        for (int px = static_cast<int>((cx + 90 - 3.5f) * ppu); px < static_cast<int>((cx + 90 + 3.5f) * ppu); ++px) {
            const uint32_t c = p.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(p.w) + static_cast<std::size_t>(px)];
            out.push_back(0.3 * ((c >> 16) & 255) + 0.59 * ((c >> 8) & 255) + 0.11 * (c & 255));
        }
    return out;
}

double MeanDiff(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) d += std::fabs(a[i] - b[i]);
    return a.empty() ? 0 : d / static_cast<double>(a.size());
}

TEST(WindowAccessTest, ACaptionAndTheHeartsInEveryStateReadWithoutColour) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    for (SystemLanguage lang : {SystemLanguage::English, SystemLanguage::Japanese}) {
        // The Japanese caption at the largest size, so both sizes are seen.
        AccessSession s(lang, lang == SystemLanguage::Japanese ? UserConfig::TEXT_SIZE_COUNT - 1 : 0, true);
        if (!s.ok()) return;
        const std::string sfx = Suffix(lang);
        s.Run({"new", "wait 0.5", "close", "wait 0.4", "step 3", "goto 8", "wait 0.4", "give 27", "select 1",
               "wait 0.3"});
        // Held: Kako, Utsunomiya, Agatsuma, Yagami; dead: Akutsu, Kanamori; rescued:
        // Tanaka; lost in the dark ending: Lady.
        UserStatus& st = UserProfile::Instance().user_status;
        st.girl_dead[2] = true;
        st.girl_dead[7] = true;
        st.girl_rescued[4] = true;
        st.girl_rescued[6] = true;
        st.lost_dimension = true;
        UIController* ui = UIController::Find();
        ASSERT_NE(ui, nullptr);
        ui->UpdateGirlLife();
        s.Run({"wait 5.5"});  // the lost heart has faded to the dark
        PlayEffect(49);       // Akutsu's last cry, heard from the floor above her
        s.Run({"wait 0.2"});
        const test::Picture pic = s.Shot("caption_hearts" + sfx);
        ASSERT_EQ(pic.w, 360);

        const std::string lang_code = lang == SystemLanguage::Japanese ? "ja" : "en";
        const std::string words = SystemLang::Instance().GetSystemText("caption_voice_akutsu", lang_code);
        const auto& texts = s.texts();
        const bool drawn = std::any_of(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == words; });
        EXPECT_TRUE(drawn) << "the caption is on screen";
        CheckLayout(texts, nullptr, "caption" + sfx);
        // The band darkens the floor it lies on, so the words read over any room.
        EXPECT_LT(Grey(pic, -80, -106, 1), 40) << "caption band";

        // Each state's corner differs from every other state's in brightness alone.
        const struct {
            const char* state;
            int girl;
        } states[] = {{"held", 0}, {"dead", 2}, {"rescued", 4}, {"lost", 6}};
        for (std::size_t a = 0; a < std::size(states); ++a)
            for (std::size_t b = a + 1; b < std::size(states); ++b) {
                const double d = MeanDiff(MarkPatch(pic, states[a].girl), MarkPatch(pic, states[b].girl));
                EXPECT_GT(d, 18) << states[a].state << " vs " << states[b].state << sfx;
            }
        // The selected slot has its tabs above and below, the others none.
        EXPECT_GT(std::fabs(Grey(pic, -60, -119.5f, 1.5f) - Grey(pic, -20, -119.5f, 1.5f)), 40) << "selected tab" << sfx;
        EXPECT_GT(std::fabs(Grey(pic, -60, -152.5f, 1.5f) - Grey(pic, -20, -152.5f, 1.5f)), 40) << "selected tab" << sfx;
        // Two girls in one state carry the same mark.
        EXPECT_LT(MeanDiff(MarkPatch(pic, 0), MarkPatch(pic, 3)), 18) << "held and held";
        EXPECT_LT(MeanDiff(MarkPatch(pic, 2), MarkPatch(pic, 7)), 30) << "dead and dead";
    }
}

}  // namespace
}  // namespace vemra
