#pragma once
// What every ground-floor room reaches for: the record, the selected item, the
// HUD, the sound manager and the game controller. Each may be missing in a scene
// built for a test, so callers check.
#include "core/game_controller.h"
#include "core/user_profile.h"
#include "inventory/inventory_controller.h"
#include "sound/audio_manager.h"
#include "ui/ui_controller.h"

namespace vemra::ground_floor {

inline UserStatus& Status() { return UserProfile::Instance().user_status; }

// The item of the selected slot, 0 when none is selected.
inline int SelectedItem() {
    InventoryController* inv = InventoryController::Instance();
    return inv ? inv->GetSelectItemID() : 0;
}

// Item status of an item used up: its slot shatters and it never comes back.
inline constexpr int ITEM_USED_UP = 2;

inline void UseUpSelected() {
    if (InventoryController* inv = InventoryController::Instance()) inv->Discard(ITEM_USED_UP);
}

inline void PlaySound(int clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(clip);
}

inline void ChangeStage(int stage_id, float delay) {
    if (GameController* gc = GameController::Instance()) gc->ChangeStage(stage_id, delay);
}

}  // namespace vemra::ground_floor
