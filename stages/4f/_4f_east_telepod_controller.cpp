/*
 * On entry, plays the arrival glow if the previous stage was the paired pod's, then settles which
 * pod is visible. The choice is worked out from the record on each entry; nothing here saves it.
 */
#include "stages/4f/_4f_east_telepod_controller.h"

#include "core/config.h"
#include "engine/animator.h"
#include "stages/framework/room.h"

namespace vemra {

using namespace room;

VEMRA_REGISTER(_4f_east_telepod_controller) {
    t.base<StageObject>();
    VEMRA_FIELDS(_4f_east_telepod_controller, animAura, goTelepod, goTelepodRed);
}

// The conditions must all hold at once: with the kid's tub on 7F but only three of the four girls
// rescued, the ordinary pod stays.
bool _4f_east_telepod_controller::RedPodStands(const UserStatus& s) {
    return s.blood_tub_location == Config::BLOOD_TUB_LOCATION_7F && s.blood_tub_type == Config::BLOOD_TUB_TYPE_KID &&
           s.girl_rescued[Girl::KAKO] && s.girl_rescued[Girl::TANAKA] && s.girl_rescued[Girl::AGATSUMA] &&
           s.girl_rescued[Girl::YAGAMI];
}

void _4f_east_telepod_controller::_Start() {
    if (UserProfile::Instance().previous_stage_id == PAIRED_POD_STAGE) Trigger(animAura, "arrive");
    if (RedPodStands(Status())) {
        Hide(goTelepod);
        Show(goTelepodRed);
    }
}

}  // namespace vemra
