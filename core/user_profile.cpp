/*
 * Moves the game record between memory and the key/value store as save text, and keeps the slots,
 * quick saves and settings beside it. Saving goes through EncodeCurrent and then a store group
 * whose End decides success; loading goes through DecodeUserStatus, which turns unreadable text
 * into a new record. Trouble waits as a single pending notice until TakeSaveNotice, and
 * store_trouble_told_ keeps the store notices from repeating until a write succeeds.
 * LoadUserStatusSlot and QuickLoad replace the current record and then load the main scene.
 */
#include "core/user_profile.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/save_codec.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"

namespace vemra {

namespace {

constexpr int kLanguageEnglish = static_cast<int>(SystemLanguage::English);
constexpr int kLanguageJapanese = static_cast<int>(SystemLanguage::Japanese);
constexpr int kCurrentSave = 0;

int DeviceLanguageCode() {
    return Application::systemLanguage() == SystemLanguage::Japanese ? kLanguageJapanese
                                                                     : kLanguageEnglish;
}

std::string EndingKey(int end_type) {
    return "ending_achievement_" + std::to_string(end_type);
}

}  // namespace

std::unique_ptr<UserProfile>& UserProfile::instance_ptr() {
    static std::unique_ptr<UserProfile> instance;
    return instance;
}

UserProfile& UserProfile::Instance() {
    auto& p = instance_ptr();
    // Plain new, because the constructor is private and std::make_unique could not call it.
    if (!p) p.reset(new UserProfile());
    return *p;
}

void UserProfile::ResetInstance() {
    instance_ptr().reset();
}

UserStatus* UserProfile::GetUserStatus(int nNum) {
    if (nNum < 0 || nNum >= Config::SAVE_SLOT_COUNT) return nullptr;
    auto& slot = user_status_slot[static_cast<std::size_t>(nNum)];
    // Points into the slot entry itself, so a later save to that slot changes what the caller sees
    // through it.
    return slot ? &*slot : nullptr;
}

bool UserProfile::GetEndingAchievement(int nEndType) const {
    if (nEndType < 0 || nEndType >= Config::NUMBER_OF_ENDING) return false;
    return user_config.ending_achievement[static_cast<std::size_t>(nEndType)];
}

void UserProfile::SetEndingAchievement(int nEndType, bool val) {
    if (nEndType < 0 || nEndType >= Config::NUMBER_OF_ENDING) return;
    user_config.ending_achievement[static_cast<std::size_t>(nEndType)] = val;
}

bool UserProfile::isCleared() const {
    const auto& e = user_config.ending_achievement;
    return std::any_of(e.begin(), e.end(), [](bool b) { return b; });
}

float UserProfile::GetMasterVolumeReal() const {
    // The casts avoid integer division, which would give 0 for every volume below the maximum: 3
    // of 5 gives 0.6.
    return static_cast<float>(user_config.master_volume) /
           static_cast<float>(UserConfig::MAX_MASTER_VOLUME);
}

std::string UserProfile::GetLanguageCode() const {
    return user_config.language_code == kLanguageJapanese ? "ja" : "en";
}

bool UserProfile::IsEndingStage(int nStageId) const {
    int id = nStageId < 0 ? user_status.current_stage_id : nStageId;
    return id >= Config::ENDING_STAGE_ID_FROM && id <= Config::ENDING_STAGE_ID_TO;
}

void UserProfile::InitialLoad() {
    Debug::Log("UserProfile.InitialLoad");
    user_status = load_status(kCurrentSave);
    // Store numbers run one ahead of the slot entries, because 0 is the current save.
    user_status_slot[0] = load_status(1);
    user_status_slot[1] = load_status(2);
    load_config();
    NoteStoreCondition();
}

// Clears the per-run state but leaves user_status alone; reset and load_current are what replace
// that.
void UserProfile::InitParam() {
    Debug::Log("Initialized Profile");
    previous_stage_id = 0;
    is_disable_save = false;
    list_quick_status.clear();
}

void UserProfile::reset() {
    user_status = UserStatus();
}

void UserProfile::load_current() {
    user_status = load_status(kCurrentSave);
}

UserStatus UserProfile::load_status(int nSlotNo) {
    return DecodeUserStatus(KeyValueStore::Instance().GetString(StatusKey(nSlotNo), ""));
}

std::string UserProfile::save_status(int nSlotNo) {
    std::optional<std::string> text = EncodeCurrent();
    if (!text) return {};
    KeyValueStore& store = KeyValueStore::Instance();
    KeyValueStore::Group group(store);
    store.SetString(StatusKey(nSlotNo), *text);
    // End's answer decides whether the save counts; SetString alone does not show that the text
    // was stored.
    if (!group.End()) {
        Debug::Log("UserProfile: " + StatusKey(nSlotNo) + " was not saved");
        return {};
    }
    // A write that landed ends the spell of trouble, so the next one may be told again.
    store_trouble_told_ = false;
    return *text;
}

bool UserProfile::SaveCurrentStatus() {
    // When no save is due, the stored record replaces the one in memory, so changes made since the
    // last save are dropped. Callers must not go on relying on them after a true result.
    if (!CanSave()) {
        load_current();
        return true;
    }
    if (!save_status(kCurrentSave).empty()) return true;
    Notify(SaveNotice::SaveFailed);
    return false;
}

bool UserProfile::SaveUserStatusSlot(int nSlotNum) {
    if (!CanSave()) return false;
    if (nSlotNum < 0 || nSlotNum >= Config::SAVE_SLOT_COUNT) return false;
    std::string text = save_status(nSlotNum + 1);
    if (text.empty()) {
        Notify(SaveNotice::SaveFailed);
        return false;
    }
    // Decoded from the very text that was stored, so the menu's copy matches the slot.
    user_status_slot[static_cast<std::size_t>(nSlotNum)] = DecodeUserStatus(text);
    return true;
}

SaveNotice UserProfile::TakeSaveNotice() {
    return std::exchange(pending_notice_, SaveNotice::None);
}

std::string_view UserProfile::SaveNoticeTag(SaveNotice notice) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a newly added notice.
    switch (notice) {
        case SaveNotice::None: return "";
        case SaveNotice::SaveFailed: return "notice_save_failed";
        case SaveNotice::CannotSaveNow: return "notice_store_unwritable";
        case SaveNotice::RunNotSaved: return "notice_store_in_use";
    }
    return "";
}

void UserProfile::Notify(SaveNotice notice) {
    // A failed save the player asked for says all the trouble notice would.
    if (notice == SaveNotice::SaveFailed) store_trouble_told_ = true;
    // Only one notice can wait. SaveFailed replaces whatever is there, while the others only fill
    // an empty place: CannotSaveNow followed by SaveFailed leaves SaveFailed, and so does the
    // reverse order.
    if (pending_notice_ == SaveNotice::None || notice == SaveNotice::SaveFailed)
        pending_notice_ = notice;
}

void UserProfile::NoteStoreCondition() {
    StoreCondition c = KeyValueStore::Instance().condition();
    if (c == StoreCondition::Writable || store_trouble_told_) return;
    store_trouble_told_ = true;
    Notify(c == StoreCondition::HeldElsewhere ? SaveNotice::RunNotSaved : SaveNotice::CannotSaveNow);
}

// Unlike NoteStoreCondition, this speaks even when the store reports itself writable, since a
// write has already failed; the notice is then CannotSaveNow.
void UserProfile::NoteUnsavedProgress() {
    if (store_trouble_told_) return;
    store_trouble_told_ = true;
    Notify(KeyValueStore::Instance().condition() == StoreCondition::HeldElsewhere
               ? SaveNotice::RunNotSaved
               : SaveNotice::CannotSaveNow);
}

void UserProfile::LoadUserStatusSlot(int nSlotNum) {
    if (nSlotNum < 0 || nSlotNum >= Config::SAVE_SLOT_COUNT) return;
    // Read from the store, not from the menu's copy in user_status_slot. It must be set before the
    // scene loads, because the rooms rebuild themselves from this record.
    user_status = load_status(nSlotNum + 1);
    SceneManager::LoadScene(Config::MAIN_SCENE_ID);
}

bool UserProfile::save_config() {
    KeyValueStore& store = KeyValueStore::Instance();
    KeyValueStore::Group group(store);
    store.SetInt("master_volume", user_config.master_volume);
    store.SetInt("language_code", user_config.language_code);
    for (int i = 0; i < Config::NUMBER_OF_ENDING; ++i)
        store.SetInt(EndingKey(i), user_config.ending_achievement[static_cast<std::size_t>(i)]);
    std::string tips;
    tips.reserve(user_config.tips_mask_cleared.size());
    // One character per stage id, in order: "01" at the start means stage 0 is not cleared and
    // stage 1 is.
    for (bool cleared : user_config.tips_mask_cleared) tips += cleared ? '1' : '0';
    store.SetString("tips_mask_cleared", tips);
    store.SetInt("captions", user_config.captions ? 1 : 0);
    store.SetInt("text_size", user_config.text_size);
    if (group.End()) {
        store_trouble_told_ = false;
        return true;
    }
    Debug::Log("UserProfile: the settings were not saved");
    NoteUnsavedProgress();
    return false;
}

void UserProfile::load_config() {
    KeyValueStore& store = KeyValueStore::Instance();
    // A damaged store must not give a volume outside the slider's range.
    user_config.master_volume =
        std::clamp(store.GetInt("master_volume", UserConfig::MAX_MASTER_VOLUME), 0,
                   UserConfig::MAX_MASTER_VOLUME);
    // The device language applies only until a code is stored. The code is not range-checked here;
    // GetLanguageCode treats anything but Japanese as English.
    user_config.language_code = store.GetInt("language_code", DeviceLanguageCode());
    for (int i = 0; i < Config::NUMBER_OF_ENDING; ++i)
        user_config.ending_achievement[static_cast<std::size_t>(i)] =
            store.GetInt(EndingKey(i), 0) == 1;
    std::string tips = store.GetString("tips_mask_cleared", "");
    auto& flags = user_config.tips_mask_cleared;
    // The length test covers a text shorter than the table: flags past its end become false, and
    // surplus characters are ignored.
    for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = i < tips.size() && tips[i] == '1';
    // Settings stored before these keys existed read as off and normal size.
    user_config.captions = store.GetInt("captions", 0) == 1;
    user_config.text_size =
        std::clamp(store.GetInt("text_size", 0), 0, UserConfig::TEXT_SIZE_COUNT - 1);
}

void UserProfile::QuickSave() {
    if (is_disable_save) return;
    std::optional<std::string> text = EncodeCurrent();
    if (!text) return;
    // Going through the save text gives the history the same record a stored save would give back.
    list_quick_status.push_back(DecodeUserStatus(*text));
    while (list_quick_status.size() > static_cast<std::size_t>(kQuickSaveCapacity))
        list_quick_status.pop_front();
}

bool UserProfile::IsReadyQuickLoad() const {
    // With a step of 10, ten records are enough. Once eleven are held, the front is the state ten
    // quick saves before the newest: the twelfth save drops the first and leaves the second in
    // front.
    return !is_disable_save &&
           list_quick_status.size() > static_cast<std::size_t>(Config::QUICK_SAVE_STEP - 1);
}

void UserProfile::QuickLoad() {
    if (!IsReadyQuickLoad()) return;
    // Copied, not popped, so the history itself is unchanged by a load.
    user_status = list_quick_status.front();
    SceneManager::LoadScene(Config::MAIN_SCENE_ID);
}

std::optional<std::string> UserProfile::EncodeCurrent() {
    try {
        // Works on the live record, so even a quick save applies its changes to the game in
        // progress. An exception from here or from the encoder becomes nullopt, and the callers
        // then store nothing.
        user_status.PreSaveProcess();
        return EncodeSaveText(user_status);
    } catch (const std::exception& e) {
        Debug::Log(std::string("ENC ERROR: ") + e.what());
        return std::nullopt;
    }
}

std::string UserProfile::CreateSaveData() {
    return EncodeCurrent().value_or(std::string());
}

UserStatus UserProfile::DecodeUserStatus(const std::string& str_data) {
    SaveDecodeResult result = DecodeSaveText(str_data);
    // After a failure the caller gets an ordinary new record and cannot tell it from a decoded
    // one; only the log shows the difference.
    if (result.status) return std::move(*result.status);
    Debug::Log("DEC ERROR: " + result.error);
    return UserStatus();
}

}  // namespace vemra
