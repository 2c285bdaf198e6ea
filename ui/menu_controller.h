#pragma once
// The in-game menu: end list, volume, language, share, store review, privacy
// policy, return to title, and the two save slots with their confirmations.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/user_config.h"
#include "core/user_status.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace vemra {

class Button;
class Image;
class RectTransform;
class Text;

// A window the menu opens that tells it when it goes (the end list, which lives
// with the endings), so the menu can undim itself.
class MenuSubWindow {
public:
    virtual ~MenuSubWindow() = default;
    std::function<void()> OnClose;
};

// The store pages and the privacy-policy host: settings of the build, read from
// data/settings.json (placeholders until the game is published).
struct StoreSettings {
    std::string ios_host = "apps.store.example.com";
    std::string ios_app_id = "1000000000";
    std::string android_host = "play.store.example.com";
    std::string android_package_id = "com.example.vemra";
    std::string privacy_policy_host = "vemra.example.com";

    static const StoreSettings& Get();
    static StoreSettings Parse(const std::string& json_text);
};

class MenuController : public Component {
    VEMRA_COMPONENT(MenuController)
public:
    static constexpr int VOLUME_BAR_WIDTH = 8;
    static constexpr int LANG_CODE_ENGLISH = 10;
    static constexpr int LANG_CODE_JAPANESE = 22;
    static constexpr const char* LANGUAGE_NAMES[2] = {"English", "日本語"};
    // Marks beside the menu actions.
    enum Mark { MARK_ENDLIST, MARK_VOLUME_DOWN, MARK_VOLUME_UP, MARK_LANG_LEFT, MARK_LANG_RIGHT,
                MARK_SHARE, MARK_REVIEW, MARK_PRIVACY, MARK_RETURN, MARK_CAPTIONS_LEFT,
                MARK_CAPTIONS_RIGHT, MARK_TEXT_SIZE_LEFT, MARK_TEXT_SIZE_RIGHT };
    // Labels past the ones the menu always had: captions and text size.
    static constexpr int LABEL_CAPTIONS = 12;
    static constexpr int LABEL_TEXT_SIZE = 13;

    // Window templates (names under data/). pfNoticeInfo says when a link or the
    // share did not reach the player's desktop.
    std::string pfConfirmInfo, pfSaveConfirm, pfLoadConfirm, pfEndList, pfNoticeInfo;
    Handle<GameObject> goInterceptor;
    Handle<GameObject> goTextLang;
    std::vector<Handle<GameObject>> goButtonLoad, goButtonSave;
    std::vector<Handle<Text>> textMenuItem;
    std::vector<Handle<Text>> SaveSlotStep;
    std::vector<Handle<Text>> textLoadButton, textSaveButton;
    std::vector<Handle<GameObject>> goSaveProhibit;
    std::vector<Handle<Image>> imgMenuItemMark;
    std::vector<Handle<Button>> btnLangSelectArrow, btnVolumeSelectArrow;
    // The captions and text size rows: the value shown and the left/right arrows.
    Handle<Text> textCaptions, textTextSize;
    std::vector<Handle<Button>> btnCaptionsArrow, btnTextSizeArrow;
    std::vector<Handle<RectTransform>> rectAppearAnimation;
    Handle<RectTransform> rectVolume;
    Handle<Image> imgVolume;

    int lang_select = 0;
    int master_volume = UserConfig::MAX_MASTER_VOLUME;
    std::string app_url_ios, app_url_android;  // without the scheme
    std::string confirm_return_title;
    UserConfig prev_config;

    void OnClickEndList();
    void OnClickVolume(int nVal);
    void OnClickLanguage(int nDir);
    void OnClickCaptions(int nDir);  // -1 off, +1 on
    void OnClickTextSize(int nDir);  // -1 smaller, +1 larger
    void OnClickShare();
    void OnClickAppReview();
    void OnClickPrivacyPolicy();
    void OnClickReturnTitle();
    void OnClickClose();
    void SavePoint(int nSlotNum);
    void LoadPoint(int nSlotNum);
    void Enable_SaveAndLoad(bool val);

    void UpdateSaveSlotInfo(int n, const UserStatus* record);
    void FlashMenuItemMark(int mark);
    void DisableMenuText(bool dim);

    // The store links as the menu builds them, without the scheme.
    static std::string IosStoreLink(const StoreSettings& s, const std::string& country);
    static std::string AndroidStoreLink(const StoreSettings& s);
    // The share sheet's link argument: the message and both store links.
    static std::string ShareBody(const std::string& message, const std::string& ios, const std::string& android);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Localize();
    void UpdateLanguage();
    void SetVolumeBar();
    void SetVolumeArrows();
    void SetLanguageArrows();
    void UpdateAccessRows();
    void OpenSlotConfirm(const Handle<GameObject>& button, const std::string& pf, const char* label_tag,
                         std::function<void()> yes);
    // A notice over the menu (one at a time), closed by its OK or with the menu.
    void ShowMenuNotice(std::string_view tag);
    void OpenLink(const std::string& url);
    std::string Text_(std::string_view tag) const;

    float volume_bar_left_ = 0;  // the bar grows from its left edge
    bool dimmed_ = false;
    bool opened_ = false;  // Start ran: prev_config holds the settings of the opening
};

}  // namespace vemra
