/*
 * Runs the lock bar puzzle on values kept in the record. A tap on a bar advances its value, spends
 * a step and slides the bar to the matching height. A tap on the cover tests the saved values, not
 * the bars' places on screen, so it need not wait for a slide to finish. _Start sets bars, cover
 * and contents without any sliding.
 */
#include "stages/5f/_5f_central_east_controller.h"

#include "core/config.h"
#include "core/game_controller.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_5f_central_east_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_5f_central_east_controller, goCoverWithShaft, goLockBars, goItem_hammer, goItem_detergent);
    VEMRA_METHODS(_5f_central_east_controller, OnClickLockBar, OnClickCoverWithShaft);
}

// Both 1 and -1 stand level at 13.5, while 2 gives 23.5 and -2 gives 3.5.
float _5f_central_east_controller::BarY(int value) {
    if (value == 2) return INIT_BAR_Y + MOVE_BAR_Y;
    if (value == -2) return INIT_BAR_Y - MOVE_BAR_Y;
    return INIT_BAR_Y;
}

// The two level values remember the direction: from 1 the next tap raises the bar, from -1 it
// lowers it.
int _5f_central_east_controller::NextBarValue(int value) {
    switch (value) {
        case 1: return 2;
        case 2: return -1;
        case -1: return -2;
        case -2: return 1;
        default: return value;
    }
}

void _5f_central_east_controller::_Start() {
    const UserStatus& s = Status();
    for (std::size_t i = 0; i < s.lock_bar_pos.size(); ++i)
        if (GameObject* bar = At(goLockBars, static_cast<int>(i)).get())
            bar->SetPosition({bar->position().x, BarY(s.lock_bar_pos[i])});
    EnableContents(false);
    if (s.detergent_box_open) {
        Trigger(goCoverWithShaft, "open_init");
        EnableContents(true);
    }
}

void _5f_central_east_controller::EnableContents(bool on) {
    const UserStatus& s = Status();
    struct Content {
        const Handle<GameObject>& item;
        int id;
    };
    for (const Content& c : {Content{goItem_hammer, Item::HAMMER}, Content{goItem_detergent, Item::DETERGENT}}) {
        GameObject* o = c.item.get();
        // Switching off applies to both items; switching on passes over one that is absent,
        // inactive or already acquired.
        if (!on || (o && o->activeSelf() && !s.IsAcquisitionItem(c.id))) EnableCollider(c.item, on);
    }
}

void _5f_central_east_controller::_Destroy() {
    // A bar may still be sliding when the room goes, so its tween is ended here.
    for (const auto& bar : goLockBars) KillTweens(bar);
}

void _5f_central_east_controller::OnClickLockBar(int nBar) {
    UserStatus& s = Status();
    // An open box freezes its bars, and a bad index returns before it can reach the array.
    if (s.detergent_box_open || nBar < 0 || nBar >= static_cast<int>(s.lock_bar_pos.size())) return;
    int& value = s.lock_bar_pos[static_cast<std::size_t>(nBar)];
    value = NextBarValue(value);
    if (GameController* gc = GameController::Instance()) gc->ProceedStep();
    Handle<GameObject> bar = At(goLockBars, nBar);
    // A second tap within the half second drops the running slide, so the bar heads only for its
    // newest height.
    KillTweens(bar);
    Tweens::MoveY(bar, BarY(value), BAR_MOVE_TIME);
    PlaySound(SOUND_BAR);
}

bool _5f_central_east_controller::CheckBarsUnlock() const {
    const auto& bars = Status().lock_bar_pos;
    // The middle bar is level under either sign, so 2, -1, -2 opens the box just as 2, 1, -2 does.
    return bars[0] == 2 && (bars[1] == 1 || bars[1] == -1) && bars[2] == -2;
}

void _5f_central_east_controller::OnClickCoverWithShaft() {
    UserStatus& s = Status();
    if (s.detergent_box_open) {
        Trigger(goCoverWithShaft, "gacha");
        PlaySound(SOUND_LOCKED);
    } else if (CheckBarsUnlock()) {
        Trigger(goCoverWithShaft, "open");
        PlaySound(SOUND_OPEN);
        s.detergent_box_open = true;
        EnableContents(true);
    } else {
        Trigger(goCoverWithShaft, "lock");
        PlaySound(SOUND_LOCKED);
    }
}

}  // namespace vemra
