#pragma once
// The 4F telepod room (stage 32). Its pod pairs with the 7F one; late in the game,
// when the kid's blood feeds the 7F server and four girls are safe, a red pod
// stands in its place and leads out of the building.
#include "core/stage_object.h"

namespace vemra {

class Animator;
class UserStatus;

class _4f_east_telepod_controller : public StageObject {
    VEMRA_COMPONENT(_4f_east_telepod_controller)
public:
    Handle<Animator> animAura;  // the arrival glow
    Handle<GameObject> goTelepod;
    Handle<GameObject> goTelepodRed;

    static constexpr int PAIRED_POD_STAGE = 63;

    // The red pod's condition, read from the record.
    static bool RedPodStands(const UserStatus& s);

protected:
    void _Start() override;
};

}  // namespace vemra
