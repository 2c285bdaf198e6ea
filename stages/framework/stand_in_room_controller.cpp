/*
 * Sets what the room shows once, in _Start, from the current stage id and the shaft's height in
 * the user status. The click handlers only pass the target on, each to a different GameController
 * call, and that call decides how the change is made. Nothing here looks at the height again, so a
 * later change of it shows only when _Start runs again.
 */
#include "stages/framework/stand_in_room_controller.h"

#include <algorithm>
#include <array>

#include "core/game_controller.h"
#include "core/user_profile.h"

namespace vemra {

VEMRA_REGISTER(StandInRoomController) {
    t.base<StageObject>();
    VEMRA_FIELDS(StandInRoomController, goStageViews, view_stage_ids, goAtHeight0, goAtHeight1, goAtHeight2);
    // Only shared rooms have views, only rooms by the shaft ways at some heights.
    t.optional({"goStageViews", "goAtHeight0", "goAtHeight1", "goAtHeight2"});
    VEMRA_METHODS(StandInRoomController, OnClickWithoutStep, OnClickTelepod, OnClickThen);
    // A ride button is an elevator exit; an arrow walked without steps is a direction.
    t.exit("OnClickWithoutStep", "direction|elevator").exit("OnClickTelepod", "telepods");
    t.exit("OnClickThen", "immediate");
}

void StandInRoomController::_Start() {
    const UserStatus& status = UserProfile::Instance().user_status;
    for (std::size_t i = 0; i < goStageViews.size(); ++i)
        if (goStageViews[i])
            goStageViews[i]->SetActive(i < view_stage_ids.size() &&
                                       view_stage_ids[i] == status.current_stage_id);

    const std::array<const std::vector<Handle<GameObject>>*, 3> by_height{&goAtHeight0, &goAtHeight1,
                                                                          &goAtHeight2};
    const int height = status.central_shaft_pos;
    for (const auto* list : by_height)
        for (const auto& o : *list) {
            if (!o) continue;
            // Asks whether the object is in the current height's list, not in the list being
            // walked. An object in lists 0 and 2 is visited twice; at height 0 both visits show
            // it, where judging by the walked list would let the second hide it. A height outside
            // 0 to 2 hides all listed objects, and the range test keeps it from being used as an
            // index.
            const bool here = height >= 0 && height < 3 &&
                              std::find(by_height[static_cast<std::size_t>(height)]->begin(),
                                        by_height[static_cast<std::size_t>(height)]->end(),
                                        o) != by_height[static_cast<std::size_t>(height)]->end();
            o->SetActive(here);
        }
}

void StandInRoomController::OnClickWithoutStep(int stage_id) {
    if (GameController* gc = GameController::Instance()) gc->ChangeStageWithoutStep(stage_id, 0);
}

void StandInRoomController::OnClickTelepod(int stage_id) {
    if (GameController* gc = GameController::Instance()) gc->ChangeStage(stage_id, 0);
}

void StandInRoomController::OnClickThen(int stage_id) {
    // Takes no delay, unlike the two handlers above.
    if (GameController* gc = GameController::Instance()) gc->ChangeStageImmediately(stage_id);
}

}  // namespace vemra
