/*
 * Runs the in-game menu. Start copies the settings, each click changes the live config at once,
 * and OnDestroy saves the config only if it differs from that copy. A handler flashes its mark,
 * changes a setting or opens a window, then works out labels and arrows again from the current
 * state. The confirmations and the end list share one switch, DisableMenuText: on before the
 * window is made, off again in its closing callback. Callbacks that touch the menu hold a Handle
 * and test it, since the menu may be gone when they run.
 */
#include "ui/menu_controller.h"

#include <algorithm>

#include "core/config.h"
#include "core/user_profile.h"
#include "engine/audio.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "text/system_lang.h"
#include "text/text_tags.h"
#include "text/util.h"
#include "ui/dialogs.h"
#include "ui/front_end_hud.h"
#include "ui/ui_controller.h"

namespace vemra {

VEMRA_REGISTER(MenuController) {
    t.field("pfConfirmInfo", &MenuController::pfConfirmInfo);
    t.field("pfSaveConfirm", &MenuController::pfSaveConfirm);
    t.field("pfLoadConfirm", &MenuController::pfLoadConfirm);
    t.field("pfEndList", &MenuController::pfEndList);
    t.field("pfNoticeInfo", &MenuController::pfNoticeInfo);
    t.field("goInterceptor", &MenuController::goInterceptor);
    t.field("goTextLang", &MenuController::goTextLang);
    t.field("goButtonLoad", &MenuController::goButtonLoad);
    t.field("goButtonSave", &MenuController::goButtonSave);
    t.field("textMenuItem", &MenuController::textMenuItem);
    t.field("SaveSlotStep", &MenuController::SaveSlotStep);
    t.field("textLoadButton", &MenuController::textLoadButton);
    t.field("textSaveButton", &MenuController::textSaveButton);
    t.field("goSaveProhibit", &MenuController::goSaveProhibit);
    t.field("imgMenuItemMark", &MenuController::imgMenuItemMark);
    t.field("btnLangSelectArrow", &MenuController::btnLangSelectArrow);
    t.field("btnVolumeSelectArrow", &MenuController::btnVolumeSelectArrow);
    t.field("textCaptions", &MenuController::textCaptions);
    t.field("textTextSize", &MenuController::textTextSize);
    t.field("btnCaptionsArrow", &MenuController::btnCaptionsArrow);
    t.field("btnTextSizeArrow", &MenuController::btnTextSizeArrow);
    t.field("rectAppearAnimation", &MenuController::rectAppearAnimation);
    t.field("rectVolume", &MenuController::rectVolume);
    t.field("imgVolume", &MenuController::imgVolume);
    t.method("OnClickEndList", &MenuController::OnClickEndList);
    t.method("OnClickVolume", &MenuController::OnClickVolume);
    t.method("OnClickLanguage", &MenuController::OnClickLanguage);
    t.method("OnClickCaptions", &MenuController::OnClickCaptions);
    t.method("OnClickTextSize", &MenuController::OnClickTextSize);
    t.method("OnClickShare", &MenuController::OnClickShare);
    t.method("OnClickAppReview", &MenuController::OnClickAppReview);
    t.method("OnClickPrivacyPolicy", &MenuController::OnClickPrivacyPolicy);
    t.method("OnClickReturnTitle", &MenuController::OnClickReturnTitle);
    t.method("OnClickClose", &MenuController::OnClickClose);
    t.method("SavePoint", &MenuController::SavePoint);
    t.method("LoadPoint", &MenuController::LoadPoint);
}

namespace {

constexpr Color32 kGrey{128, 128, 128, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kLabel{221, 221, 221, 255};
constexpr Color32 kLabelDimmed{221, 221, 221, 64};
constexpr Color32 kMarkFlash{255, 0, 0, 128};
constexpr Color32 kMarkRest{255, 255, 255, 40};
constexpr float kMarkFadeTime = 1.0f;
// One delay for each panel of the loop in Start, which counts to three; the two have to change
// together.
constexpr float kPanelDelay[] = {0.0f, 0.05f, 0.1f};
// Labels the dimming greys: the end list, volume, the fixed label 3, share,
// review, privacy policy, return to title, captions and text size.
constexpr int kDimmedLabels[] = {0, 1, 3, 4, 5, 6, 7, MenuController::LABEL_CAPTIONS,
                                 MenuController::LABEL_TEXT_SIZE};

// Gives null for an index outside the list as well as for an empty handle, so a layout with fewer
// labels, marks or arrows still works and callers test for null only.
template <class T>
T* At(const std::vector<Handle<T>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)].get() : nullptr;
}

void SetText(Text* t, const std::string& s) {
    if (t) t->text = s;
}

void SetColor(Text* t, Color c) {
    if (t) t->color = c;
}

Button* ButtonOf(GameObject* o) { return o ? o->GetComponent<Button>() : nullptr; }

}  // namespace

// ---- settings of the build ----

StoreSettings StoreSettings::Parse(const std::string& json_text) {
    StoreSettings s;
    // The last argument turns exceptions off: broken text comes back as a discarded value, which
    // the next test catches, and the defaults of the struct stand.
    Json doc = Json::parse(json_text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::Log("settings.json: not a JSON object; the store links use their defaults");
        return s;
    }
    auto read = [](const Json& obj, const char* key, std::string& out) {
        // Leaves out untouched when the key is missing or not a string, so each setting falls back
        // by itself: a number for ios_app_id keeps the default id while ios_host is still read.
        if (obj.is_object() && obj.contains(key) && obj[key].is_string()) out = obj[key].get<std::string>();
    };
    // A missing store becomes an empty object. One that is present but of another type gets
    // through here and is turned away by the is_object test in read.
    const Json store = doc.value("store", Json::object());
    read(store, "ios_host", s.ios_host);
    read(store, "ios_app_id", s.ios_app_id);
    read(store, "android_host", s.android_host);
    read(store, "android_package_id", s.android_package_id);
    read(doc, "privacy_policy_host", s.privacy_policy_host);
    return s;
}

const StoreSettings& StoreSettings::Get() {
    // Read once, at the first use, and kept for the whole run; a missing file gives the defaults.
    static const StoreSettings settings = [] {
        auto text = Resources::LoadText("settings.json");
        return text ? Parse(*text) : StoreSettings();
    }();
    return settings;
}

std::string MenuController::IosStoreLink(const StoreSettings& s, const std::string& country) {
    // No scheme in either store link: ShareBody and OnClickAppReview put it in front, and adding
    // it here would double it.
    return s.ios_host + "/" + country + "/app/id" + s.ios_app_id + "?mt=8";
}

std::string MenuController::AndroidStoreLink(const StoreSettings& s) {
    return s.android_host + "/store/apps/details?id=" + s.android_package_id;
}

std::string MenuController::ShareBody(const std::string& message, const std::string& ios,
                                      const std::string& android) {
    return "\n" + message + "\n\n[iPhone]\nhttps://" + ios + "\n\n[Android]\nhttps://" + android;
}

// ---- opening ----

void MenuController::Awake() {
    // Has to be measured while the bar still has its layout width, because SetVolumeBar resizes
    // the bar and then places it from this edge.
    if (RectTransform* bar = rectVolume.get())
        volume_bar_left_ = bar->anchoredPosition().x - bar->size.x / 2;
}

std::string MenuController::Text_(std::string_view tag) const {
    return SystemLang::Instance().GetSystemText(tag, UserProfile::Instance().GetLanguageCode());
}

void MenuController::Start() {
    UserProfile& profile = UserProfile::Instance();
    Localize();
    // Taken before any click can change the live config, because OnDestroy compares against this
    // copy to decide whether to save.
    prev_config = UserConfig::SettingsCopy(profile.GetUserConfig());
    // Without this flag a menu destroyed before Start would compare the config with a default
    // prev_config and could save for no reason.
    opened_ = true;
    const StoreSettings& store = StoreSettings::Get();
    app_url_ios = IosStoreLink(store, Util::GetCountryCode());
    app_url_android = AndroidStoreLink(store);
    UpdateSaveSlotInfo(0, profile.GetUserStatus(0));
    UpdateSaveSlotInfo(1, profile.GetUserStatus(1));
    // Before the first step there is no progress to store, so both save buttons are switched off.
    // Loading is not affected: it depends on what each slot holds.
    if (profile.GetUserStatus().step_count == 0) {
        for (int n = 0; n < 2; ++n) {
            if (Button* b = ButtonOf(At(goButtonSave, n))) b->interactable = false;
            SetColor(At(textSaveButton, n), kGrey);
        }
    }
    if (profile.is_disable_save) Enable_SaveAndLoad(false);
    // Brought into range because the value comes from the config, and the bar width, the arrows
    // and the volume set in OnDestroy are all worked out from it.
    master_volume = std::clamp<int>(profile.GetUserConfig().master_volume, 0, UserConfig::MAX_MASTER_VOLUME);
    SetVolumeBar();
    SetVolumeArrows();
    // Two languages only: any code other than the English one is shown as the second name.
    lang_select = profile.GetUserConfig().language_code == LANG_CODE_ENGLISH ? 0 : 1;
    UpdateLanguage();
    UpdateAccessRows();
    for (int i = 0; i < 3; ++i) {
        RectTransform* panel = At(rectAppearAnimation, i);
        if (!panel) continue;
        Handle<GameObject> target(&panel->gameObject());
        // Each panel swells to 1.1 in 0.05 seconds and settles in 0.1, so the third, which waits
        // 0.1, is done after 0.25. The tweens scale the game object, but the sequence is tied to
        // the panel, the target that OnDisable kills.
        Tweens::Sequence()
            .AppendInterval(kPanelDelay[i])
            .Append(Tweens::Scale(target, 1.1f, 0.05f))
            .Append(Tweens::Scale(target, 1.0f, 0.1f))
            .SetTarget(panel);
    }
}

void MenuController::Localize() {
    using namespace text_tag;
    // Indices into textMenuItem. Labels 2 and 3 have no entry, so a language switch leaves their
    // words alone.
    const std::pair<int, std::string_view> labels[] = {
        {0, MENU_ENDLIST}, {1, MENU_SOUND},  {4, MENU_SHARE}, {5, MENU_REVIEW},
        {6, MENU_PRIVACY}, {7, MENU_RETURN}, {8, MENU_LOAD},  {9, MENU_SAVE},
        {10, MENU_LOAD},   {11, MENU_SAVE},  {LABEL_CAPTIONS, MENU_CAPTIONS},
        {LABEL_TEXT_SIZE, MENU_TEXT_SIZE},
    };
    for (auto [i, tag] : labels) SetText(At(textMenuItem, i), Text_(tag));
    // Looked up with the labels, so the return-to-title window uses the language of the last
    // Localize.
    confirm_return_title = Text_(MENU_CONFIRM_RETURN);
    UpdateAccessRows();
}

// ---- captions and text size ----

void MenuController::UpdateAccessRows() {
    const UserConfig& c = UserProfile::Instance().GetUserConfig();
    // Clamped before use, since it is an index into kTextSizeNames and the config could hold a
    // number outside it.
    const int size = std::clamp<int>(c.text_size, 0, UserConfig::TEXT_SIZE_COUNT - 1);
    SetText(textCaptions.get(), Text_(c.captions ? text_tag::MENU_CAPTIONS_ON : text_tag::MENU_CAPTIONS_OFF));
    SetText(textTextSize.get(), Text_(text_tag::kTextSizeNames[static_cast<size_t>(size)]));
    if (dimmed_) return;  // the arrows stay locked under a sub-window
    // An arrow is live only while it has somewhere to go: the left one turns captions off, so it
    // needs them on.
    if (Button* b = At(btnCaptionsArrow, 0)) b->interactable = c.captions;
    if (Button* b = At(btnCaptionsArrow, 1)) b->interactable = !c.captions;
    if (Button* b = At(btnTextSizeArrow, 0)) b->interactable = size > 0;
    if (Button* b = At(btnTextSizeArrow, 1)) b->interactable = size < UserConfig::TEXT_SIZE_COUNT - 1;
}

void MenuController::OnClickCaptions(int nDir) {
    FlashMenuItemMark(nDir < 0 ? MARK_CAPTIONS_LEFT : MARK_CAPTIONS_RIGHT);
    UserProfile::Instance().GetUserConfig().captions = nDir > 0;
    UpdateAccessRows();
}

void MenuController::OnClickTextSize(int nDir) {
    FlashMenuItemMark(nDir < 0 ? MARK_TEXT_SIZE_LEFT : MARK_TEXT_SIZE_RIGHT);
    UserConfig& c = UserProfile::Instance().GetUserConfig();
    // One step for each click, whatever the size of nDir; zero counts as up. At either end the
    // clamp keeps the value, so a left click at 0 stays at 0.
    c.text_size = std::clamp<int>(c.text_size + (nDir < 0 ? -1 : 1), 0, UserConfig::TEXT_SIZE_COUNT - 1);
    UpdateAccessRows();
}

// ---- slots ----

void MenuController::UpdateSaveSlotInfo(int n, const UserStatus* record) {
    // A slot with no record and one whose record has no steps look the same: three dashes, grey
    // text and a load button that does nothing.
    const bool empty = !record || record->step_count <= 0;
    SetText(At(SaveSlotStep, n), empty ? "---" : std::to_string(record->step_count));
    if (Button* b = ButtonOf(At(goButtonLoad, n))) b->interactable = !empty;
    SetColor(At(textLoadButton, n), empty ? kGrey : kWhite);
}

// Cuts off taps on the button images and shows the covers, but leaves interactable alone. Turning
// it back on therefore does not make an empty slot loadable.
void MenuController::Enable_SaveAndLoad(bool val) {
    for (const auto& o : goSaveProhibit)
        if (GameObject* g = o.get()) g->SetActive(!val);
    for (const auto* buttons : {&goButtonLoad, &goButtonSave})
        for (const auto& o : *buttons)
            if (GameObject* g = o.get())
                if (auto* img = g->GetComponent<Image>()) img->raycastTarget = val;
}

void MenuController::OpenSlotConfirm(const Handle<GameObject>& button, const std::string& pf,
                                     const char* label_tag, std::function<void()> yes) {
    // A tap on a slot button while a window is up closes that window instead.
    for (const char* tag : {"exitinfo", "endlist", "save_confirm"})
        if (GameObject* w = FindOpenWindow(tag)) {
            // This tap only closes: yes is dropped, and a further tap is needed to open the window
            // of the new slot.
            Destroy(w);
            return;
        }
    GameObject* parent = button.get();
    // Tested before dimming. Only the closing callback of a window brightens the menu again, so
    // dimming without a window would leave it locked.
    if (!parent || pf.empty()) return;
    DisableMenuText(true);
    GameObject* w = Instantiate(pf, parent);
    // Made under the button, but drawn over the whole menu in its middle: the button
    // goes last among its row's siblings, which changes nothing else it shows.
    if (GameObject* row = parent->parent())
        parent->SetSiblingIndex(static_cast<int>(row->children().size()) - 1);
    w->SetPosition(gameObject().position());
    if (auto* text = w->GetComponentInChildren<Text>()) text->text = Text_(label_tag);
    // The closing callback takes a Handle instead of this, because the window can outlast the menu
    // for a moment and must then do nothing.
    Handle<MenuController> self(this);
    if (auto* confirm = w->GetComponent<ConfirmEvent>())
        confirm->init(std::move(yes), nullptr, [self] {
            if (MenuController* m = self.get()) m->DisableMenuText(false);
        });
}

void MenuController::SavePoint(int nSlotNum) {
    // Slots are 0 and 1. The button list is indexed directly below, so the layout has to fill both
    // entries of goButtonSave; LoadPoint asks the same of goButtonLoad.
    if (nSlotNum < 0 || nSlotNum > 1) return;
    Handle<MenuController> self(this);
    OpenSlotConfirm(goButtonSave[static_cast<size_t>(nSlotNum)], pfSaveConfirm, "menu_confirm_save", [self, nSlotNum] {
        UserProfile& profile = UserProfile::Instance();
        const bool saved = profile.SaveUserStatusSlot(nSlotNum);
        // What the slot now holds: the current record, unless the save was refused
        // or did not reach the store.
        MenuController* m = self.get();
        // The save is already done at this point, whatever became of the menu; only the display
        // below needs it.
        if (!m) return;
        m->UpdateSaveSlotInfo(nSlotNum, profile.GetUserStatus(nSlotNum));
        // A failed save with no notice pending only refreshes the slot and shows no window.
        if (!saved && profile.PendingSaveNotice() != SaveNotice::None)
            m->ShowMenuNotice(UserProfile::SaveNoticeTag(profile.TakeSaveNotice()));
    });
}

void MenuController::LoadPoint(int nSlotNum) {
    if (nSlotNum < 0 || nSlotNum > 1) return;
    // Nothing of the menu is touched after the load, so this callback needs no Handle, unlike the
    // one in SavePoint.
    OpenSlotConfirm(goButtonLoad[static_cast<size_t>(nSlotNum)], pfLoadConfirm, "menu_confirm_load",
                    [nSlotNum] { UserProfile::Instance().LoadUserStatusSlot(nSlotNum); });
}

// ---- actions ----

void MenuController::OnClickReturnTitle() {
    FlashMenuItemMark(MARK_RETURN);
    // One exit window at a time: a second tap flashes the mark and does nothing else.
    if (FindOpenWindow("exitinfo")) return;
    if (pfConfirmInfo.empty()) return;
    DisableMenuText(true);
    GameObject* w = Instantiate(pfConfirmInfo, &gameObject());
    if (auto* text = w->GetComponentInChildren<Text>()) text->text = confirm_return_title;
    Handle<MenuController> self(this);
    if (auto* confirm = w->GetComponent<ConfirmEvent>())
        confirm->init(
            [self] {
                // A game before its first step is not saved: the stored one stays. A
                // save that did not land keeps the game, and the menu says so.
                UserProfile& profile = UserProfile::Instance();
                if (!profile.SaveCurrentStatus()) {
                    if (MenuController* m = self.get())
                        m->ShowMenuNotice(UserProfile::SaveNoticeTag(profile.TakeSaveNotice()));
                    return;
                }
                SceneManager::LoadScene(Config::TITLE_SCENE_ID);
            },
            nullptr,
            [self] {
                if (MenuController* m = self.get()) m->DisableMenuText(false);
            });
}

void MenuController::OnClickEndList() {
    FlashMenuItemMark(MARK_ENDLIST);
    if (pfEndList.empty()) return;
    DisableMenuText(true);
    GameObject* w = Instantiate(pfEndList, &gameObject());
    Handle<MenuController> self(this);
    // The list is recognised by its MenuSubWindow base, so the menu needs no knowledge of the
    // concrete class. The template has to carry such a component, or nothing would undim the menu
    // when the window closes.
    for (const auto& c : w->components())
        if (auto* list = dynamic_cast<MenuSubWindow*>(c.get()))
            list->OnClose = [self] {
                if (MenuController* m = self.get()) m->DisableMenuText(false);
            };
}

void MenuController::OnClickVolume(int nVal) {
    if (nVal < 0) {
        FlashMenuItemMark(MARK_VOLUME_DOWN);
        master_volume = std::max(master_volume - 1, 0);
    } else {
        FlashMenuItemMark(MARK_VOLUME_UP);
        master_volume = std::min(master_volume + 1, UserConfig::MAX_MASTER_VOLUME);
    }
    UserProfile& profile = UserProfile::Instance();
    // Written before GetMasterVolumeReal is called: that call takes no argument, so the new step
    // can reach it only through the profile. The config itself is saved when the menu goes.
    profile.GetUserConfig().master_volume = master_volume;
    AudioListener::SetVolume(profile.GetMasterVolumeReal());
    SetVolumeBar();
    SetVolumeArrows();
}

void MenuController::SetVolumeBar() {
    RectTransform* bar = rectVolume.get();
    if (!bar) return;
    // Changing the width alone would shrink the bar towards its centre, so the centre moves too.
    // With the left edge at 0, volume 3 gives a width of 24 and a centre at 12.
    bar->size.x = static_cast<float>(master_volume * VOLUME_BAR_WIDTH);
    bar->SetAnchoredPosition({volume_bar_left_ + bar->size.x / 2, bar->anchoredPosition().y});
}

void MenuController::SetVolumeArrows() {
    Button* down = At(btnVolumeSelectArrow, 0);
    Button* up = At(btnVolumeSelectArrow, 1);
    // Both start as live and the one at its end is then locked, so this also brings back arrows
    // that the dimming had switched off.
    if (down) down->interactable = true;
    if (up) up->interactable = true;
    if (master_volume == 0 && down) down->interactable = false;
    if (master_volume == UserConfig::MAX_MASTER_VOLUME && up) up->interactable = false;
}

void MenuController::SetLanguageArrows() {
    if (Button* left = At(btnLangSelectArrow, 0)) left->interactable = lang_select != 0;
    if (Button* right = At(btnLangSelectArrow, 1)) right->interactable = lang_select != 1;
}

void MenuController::OnClickLanguage(int nDir) {
    FlashMenuItemMark(nDir < 0 ? MARK_LANG_LEFT : MARK_LANG_RIGHT);
    lang_select = std::clamp(lang_select + nDir, 0, 1);
    // Has to come before Localize, because Text_ asks the profile for the language; in the other
    // order the labels would lag one switch behind.
    UserProfile::Instance().SetLanguageCode(lang_select == 0 ? LANG_CODE_ENGLISH : LANG_CODE_JAPANESE);
    UpdateLanguage();
    Localize();
    SetVolumeBar();
    SetVolumeArrows();
}

void MenuController::UpdateLanguage() {
    // The index is always 0 or 1: Start picks one of the two and OnClickLanguage clamps.
    if (GameObject* o = goTextLang.get())
        if (auto* t = o->GetComponent<Text>()) t->text = LANGUAGE_NAMES[lang_select];
    SetLanguageArrows();
}

void MenuController::OnClickShare() {
    FlashMenuItemMark(MARK_SHARE);
    const std::string subject = Text_(text_tag::SNS_SUBJECT);
    // The message follows the current language, but the two links were built in Start and keep the
    // country code of that moment.
    const std::string body = ShareBody(Text_(text_tag::SNS_BODY), app_url_ios, app_url_android);
    // A desktop has no share sheet: the words go to the clipboard, and the player
    // is told where they went, or that there was nowhere to put them.
    ShowMenuNotice(Share::Open(subject, subject, body) ? text_tag::MENU_SHARE_COPIED
                                                       : text_tag::MENU_SHARE_FAILED);
}

void MenuController::OnClickAppReview() {
    FlashMenuItemMark(MARK_REVIEW);
    OpenLink(std::string(Config::PROTOCOL_HTTP) + app_url_android);
}

void MenuController::OnClickPrivacyPolicy() {
    FlashMenuItemMark(MARK_PRIVACY);
    OpenLink(Config::PrivacyPolicyUrl(StoreSettings::Get().privacy_policy_host));
}

void MenuController::OpenLink(const std::string& url) {
    // An opened link shows itself in the browser; only a failure needs words.
    if (!Platform::OpenURL(url)) ShowMenuNotice(text_tag::MENU_LINK_FAILED);
}

void MenuController::ShowMenuNotice(std::string_view tag) {
    if (pfNoticeInfo.empty()) return;
    // The older notice is found by the name given below; the two strings have to match, or notices
    // would pile up.
    if (GameObject* old = gameObject().Find("MenuNotice")) Destroy(old);
    GameObject* w = Instantiate(pfNoticeInfo, &gameObject());
    w->SetName("MenuNotice");
    if (auto* text = w->GetComponentInChildren<Text>()) text->text = Text_(tag);
}

// Saves nothing by itself: OnDisable and OnDestroy do the tidying, so leaving by a scene change
// ends the menu the same way.
void MenuController::OnClickClose() { Destroy(&gameObject()); }

// ---- marks and dimming ----

void MenuController::FlashMenuItemMark(int mark) {
    Image* img = At(imgMenuItemMark, mark);
    if (!img) return;
    // A fade still running is finished first, so two tints never compete for one image. The flash
    // colour has to be set afterwards, since finishing jumps to the resting colour.
    if (Tweens::IsTweening(img)) Tweens::Complete(img);
    img->color = kMarkFlash;
    Tweens::Tint(Handle<Graphic>(img), kMarkRest, kMarkFadeTime);
}

void MenuController::DisableMenuText(bool dim) {
    // Set before anything else because UpdateAccessRows reads it: with the old true still in
    // place, the undimming below would return early and leave the caption and text size arrows
    // locked.
    dimmed_ = dim;
    if (GameObject* o = goInterceptor.get()) o->SetActive(dim);
    const Color tint = dim ? kLabelDimmed : kLabel;
    for (int i : kDimmedLabels) SetColor(At(textMenuItem, i), tint);
    if (Image* img = imgVolume.get()) img->color = tint;
    if (dim) {
        for (const auto* arrows : {&btnLangSelectArrow, &btnVolumeSelectArrow, &btnCaptionsArrow, &btnTextSizeArrow})
            for (const auto& a : *arrows)
                if (Button* b = a.get()) b->interactable = false;
    } else {
        // The arrows are worked out again from the current values and not remembered from before
        // the dimming, so one at the end of its range stays locked.
        SetLanguageArrows();
        SetVolumeArrows();
        UpdateAccessRows();
    }
}

// ---- going away ----

void MenuController::OnDisable() {
    // Stops the mark fades and the opening animation, so no tween goes on working on a menu that
    // is closing.
    for (const auto& m : imgMenuItemMark)
        if (Image* img = m.get()) Tweens::Kill(img);
    for (const auto& p : rectAppearAnimation)
        if (RectTransform* r = p.get()) Tweens::Kill(r);
    FrontEndHud::OnMenuClose(*this);
}

void MenuController::OnDestroy() {
    UserProfile& profile = UserProfile::Instance();
    // Compared with the copy from Start, so a setting changed and then put back causes no save.
    if (opened_ && !profile.GetUserConfig().Equals(prev_config)) profile.save_config();
    // The cast comes before the division: with whole numbers, every step below the maximum would
    // come out as 0.
    AudioListener::SetVolume(static_cast<float>(master_volume) / UserConfig::MAX_MASTER_VOLUME);
}

}  // namespace vemra
