#pragma once
// The list of reached endings, opened from the menu: a frame per ending A to D
// with its title, and a mark on those reached. Ending E has no place in it.
#include <functional>
#include <vector>

#include "engine/handle.h"
#include "engine/registry.h"
#include "ui/menu_controller.h"

namespace vemra {

class Image;
class RectTransform;

class EndListController : public Component, public MenuSubWindow {
    VEMRA_COMPONENT(EndListController)
public:
    static constexpr float FRAME_SLIDE_TIME = 0.3f;

    std::vector<Handle<RectTransform>> rectFrame;  // indices 1 to 4 used
    std::vector<Handle<GameObject>> goTypeImages;  // indices 1 to 4 used
    std::vector<Handle<Image>> imgSubjects;        // indices 1 to 4 used
    bool is_attached = false;
    // A line that says no ending is reached yet, shown only while A to D are all
    // unreached, so an empty list reads as empty and not as unfinished.
    Handle<GameObject> goEmptyNote;
    // OnClose (MenuSubWindow): set by the menu, called when the list is destroyed.

    void OnCloseWindow();

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Localize();
};

}  // namespace vemra
