#include "stages/1f/_1f_east_corner_controller.h"

#include "core/config.h"
#include "stages/1f/ground_floor.h"

namespace vemra {

VEMRA_REGISTER(_1f_east_corner_controller) {
    t.base<StageObject>();
    t.field("goTanaka_spear", &_1f_east_corner_controller::goTanaka_spear);
}

void _1f_east_corner_controller::_Start() {
    if (ground_floor::Status().tanaka_crawl_pos == Config::TANAKA_CRAWL_FALL && goTanaka_spear)
        goTanaka_spear->SetActive(true);
}

}  // namespace vemra
