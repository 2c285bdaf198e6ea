#pragma once
// The room controller of a room whose floor is not built yet: a picture with the
// room's name and its ways out, no puzzles. Templates shared by several ids (the
// elevator halls, the 9F central, the sunken shaft) show one view per id, and
// ways that exist only at some shaft heights are shown only there.
#include <vector>

#include "core/stage_object.h"

namespace vemra {

class StandInRoomController : public StageObject {
    VEMRA_COMPONENT(StandInRoomController)
public:
    // goStageViews[i] is shown only while the current stage is view_stage_ids[i].
    std::vector<Handle<GameObject>> goStageViews;
    std::vector<int> view_stage_ids;
    // An object in any of these lists is shown only at the heights that list it.
    std::vector<Handle<GameObject>> goAtHeight0;
    std::vector<Handle<GameObject>> goAtHeight1;
    std::vector<Handle<GameObject>> goAtHeight2;

    // An elevator ride or a final-episode walk: no step.
    void OnClickWithoutStep(int stage_id);
    // A telepod trip: one step, like any walk.
    void OnClickTelepod(int stage_id);
    // What the room will do by itself once built (a launch, a ride, a story
    // scene's end): an immediate change.
    void OnClickThen(int stage_id);

protected:
    void _Start() override;
};

}  // namespace vemra
