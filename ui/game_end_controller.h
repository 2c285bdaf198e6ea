#pragma once
// The ending panel, part of the HUD (the endings only show it): "game over" or
// the reached ending, and one tap back to the title once it has appeared.
#include <vector>

#include "engine/handle.h"
#include "engine/registry.h"
#include "engine/sprite.h"

namespace vemra {

class Image;

class GameEndController : public Component {
    VEMRA_COMPONENT(GameEndController)
public:
    Handle<Image> imgType;
    std::vector<SpriteRef> spTypeAlpha;  // by ending type, 1 to 4
    Handle<GameObject> goTitle;          // image and animator ("over", "type")
    SpriteRef spTitleType;
    bool is_attached = false;

    void init(int nType);
    void OnClickGameOver();
    void AttachHWButton() { is_attached = true; }
    void DetachHWButton() { is_attached = false; }

protected:
    void OnEnable() override { AttachHWButton(); }
    void OnDisable() override { DetachHWButton(); }

private:
    SpriteRef title_base_;
};

// On the panel's animated title: the appearance's last event lets the screen take
// the final tap.
class GameEndEvent : public Component {
    VEMRA_COMPONENT(GameEndEvent)
public:
    Handle<Image> imgScreen;

    void OnAnimationEnd();
};

}  // namespace vemra
