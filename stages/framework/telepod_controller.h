#pragma once
// A normal telepod, the 4F one or the 7F one: a symbol button that cycles the
// pod's marker, and a step that, while the pod is powered, takes the player in.
// The trip itself is the gate's animation, which calls the pod's TelepodEvent.
#include <vector>

#include "engine/registry.h"
#include "engine/sprite.h"

namespace vemra {

class Animator;
class UserStatus;

class TelepodController : public Component {
    VEMRA_COMPONENT(TelepodController)
public:
    Handle<GameObject> goButton;             // the symbol button, with its animator
    std::vector<SpriteRef> spButtonSymbol;   // by marker value, 0 to 6
    Handle<GameObject> goStep;               // with its animator and collider
    Handle<Animator> animGate;
    int nFloor = 4;                          // 4: the 4F pod; anything else: the 7F pod

    static constexpr int SOUND_BUTTON = 92;

    // The servers feed the pod: the connector is plugged and either a filled tub
    // stands at 7F or the lowered shaft joins the 8F server.
    static bool is_available(const UserStatus& s);
    bool is_available() const;
    void SupplyPower(bool fOn, bool is_start);
    // The power rule of every pod: the button shows, the step takes taps and turns.
    static void SupplyPower(GameObject* button, GameObject* step, bool fOn, bool is_start);
    void SetMarker(bool fNext);
    // The marker after a press: 4F runs 0 to 3, 7F 3 to 6.
    static int NextMarker(int marker, bool floor_4f);

    void OnClickButton();
    void OnClickGate();

protected:
    void Start() override;
};

}  // namespace vemra
