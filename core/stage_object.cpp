#include "core/stage_object.h"

namespace vemra {

VEMRA_REGISTER(StageObject) {
    VEMRA_FIELDS(StageObject, goBase, goArrow);
    // Every room has them under these names; a template names them only to differ.
    t.fallback("goBase", "base").fallback("goArrow", "arrows");
}

}  // namespace vemra
