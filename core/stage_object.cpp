#include "core/stage_object.h"

namespace vemra {

VEMRA_REGISTER(StageObject) {
    t.field("goBase", &StageObject::goBase);
    t.field("goArrow", &StageObject::goArrow);
}

}  // namespace vemra
