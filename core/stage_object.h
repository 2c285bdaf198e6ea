#pragma once
// Base of every room controller: the component on the root of a stage template.
// The room rebuilds itself from the game-state record in _Start and stops what it
// started in _Destroy; it never keeps game state of its own.
#include "engine/registry.h"

namespace vemra {

class StageObject : public Component {
    VEMRA_COMPONENT(StageObject)
public:
    Handle<GameObject> goBase;   // the room's base picture, moved or shaken as a whole
    Handle<GameObject> goArrow;  // the room's navigation arrows, hidden during animations

protected:
    // Run once when the stage object starts, after the stage change that made it.
    virtual void _Start() = 0;
    // Run when the stage object is destroyed by the next stage change.
    virtual void _Destroy() {}

    void Start() final { _Start(); }
    void OnDestroy() final { _Destroy(); }
};

}  // namespace vemra
