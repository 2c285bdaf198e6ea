/*
 * A selected medicine is spent and the purification recorded; without it the tap only shows a
 * notice.
 */
#include "stages/8f/zombie_tanaka.h"

#include "core/config.h"
#include "stages/framework/room.h"
#include "text/text_tags.h"

namespace vemra {

using namespace room;

void TapZombieTanaka() {
    if (!UseSelected(Item::RENATURATION)) {
        ShowNotice(text_tag::NOTICE_NOT_HUMAN);
        return;
    }
    Status().tanaka_purified_body = true;
}

}  // namespace vemra
