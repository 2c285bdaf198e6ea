#pragma once
// The process-wide profile: the current record, the manual slots, the quick-save
// history and the settings. The only code that talks to the key/value store.
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/config.h"
#include "core/user_config.h"
#include "core/user_status.h"

namespace vemra {

// What the player is to be told about saving; shown by the HUD (or the menu, over
// itself, right after its own save).
enum class SaveNotice {
    None,
    SaveFailed,      // a save the player asked for did not reach the store
    CannotSaveNow,   // the store cannot be written at the moment; told once
    RunNotSaved,     // another running copy holds the store; told once
};

class UserProfile {
public:
    static constexpr int kQuickSaveCapacity = Config::QUICK_SAVE_STEP + 1;  // 11

    // Created at first use; lives until the process ends (or ResetInstance).
    static UserProfile& Instance();
    // Drops the profile so that the next Instance() starts afresh (tests, runner).
    static void ResetInstance();

    UserStatus user_status;
    // Decoded copies of the manual slots for the menu; entries 0 and 1 are used,
    // entry 2 stays empty.
    std::array<std::optional<UserStatus>, Config::SAVE_SLOT_COUNT> user_status_slot;
    std::deque<UserStatus> list_quick_status;  // oldest first
    UserConfig user_config;
    bool is_disable_save = false;
    int previous_stage_id = 0;
    bool is_caution_shown = false;

    // Accessors.
    UserStatus& GetUserStatus() { return user_status; }
    // The current record, for the rooms, items and windows that read and write it.
    static UserStatus& Status() { return Instance().user_status; }
    // Slot entry nNum, or nullptr when it is empty or out of range.
    UserStatus* GetUserStatus(int nNum);
    UserConfig& GetUserConfig() { return user_config; }
    int GetEndingTypeCount() const { return Config::NUMBER_OF_ENDING; }
    bool GetEndingAchievement(int nEndType) const;
    void SetEndingAchievement(int nEndType, bool val);
    bool isCleared() const;
    float GetMasterVolumeReal() const;
    void SetLanguageCode(int lang) { user_config.language_code = lang; }
    // "ja" for 22, "en" for anything else.
    std::string GetLanguageCode() const;
    // A negative id means the current stage.
    bool IsEndingStage(int nStageId = -1) const;

    // Start-up and scene start.
    void InitialLoad();
    void InitParam();
    void reset();
    void load_current();

    // Records in the store; index 0 is the current save, n + 1 manual slot n.
    UserStatus load_status(int nSlotNo);
    // The stored text, or "" when encoding failed or the store refused the text:
    // then nothing was stored.
    std::string save_status(int nSlotNo);
    // False only when a save was due and did not reach the store: the game in
    // memory stays as it is and a SaveFailed notice waits.
    bool SaveCurrentStatus();
    // False when the save was refused (nothing to save, saving disabled) or did
    // not reach the store; the slot entry then stays what the slot holds.
    bool SaveUserStatusSlot(int nSlotNum);
    // The menu's load button: manual slot nSlotNum becomes the current record
    // and the main scene loads.
    void LoadUserStatusSlot(int nSlotNum);

    // Settings. False when they did not reach the store (a notice waits).
    bool save_config();
    void load_config();

    // Quick save.
    void QuickSave();
    bool IsReadyQuickLoad() const;
    void QuickLoad();
    void DeleteQuickSave() { list_quick_status.clear(); }

    // Save text of the current record (after PreSaveProcess); "" when encoding
    // failed, which is logged as "ENC ERROR: ...".
    std::string CreateSaveData();
    // Never fails: what does not decode is logged as "DEC ERROR: ..." and
    // becomes a new record.
    static UserStatus DecodeUserStatus(const std::string& str_data);

    // The notice waiting for the player, if any; taking it clears it.
    SaveNotice TakeSaveNotice();
    SaveNotice PendingSaveNotice() const { return pending_notice_; }
    // The text tag of a notice ("" for None).
    static std::string_view SaveNoticeTag(SaveNotice notice);
    // A save made by the game on its own (closing, the background) did not land.
    void NoteUnsavedProgress();

    // A game is in progress and saving is allowed.
    bool CanSave() const { return user_status.step_count > 0 && !is_disable_save; }

    static std::string StatusKey(int nSlotNo) { return "user_status_" + std::to_string(nSlotNo); }

private:
    UserProfile() = default;
    friend struct std::default_delete<UserProfile>;
    static std::unique_ptr<UserProfile>& instance_ptr();
    std::optional<std::string> EncodeCurrent();
    // Tells the player (once per spell of trouble) that the store cannot take saves.
    void NoteStoreCondition();
    void Notify(SaveNotice notice);

    SaveNotice pending_notice_ = SaveNotice::None;
    bool store_trouble_told_ = false;
};

}  // namespace vemra
