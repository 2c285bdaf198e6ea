#pragma once
// The tutorial: a strip of picture pages paged with the left and right arrows.
// It opens by itself at the start of a new game.
#include <functional>
#include <vector>

#include "engine/handle.h"
#include "engine/registry.h"

namespace vemra {

class Image;
class RectTransform;
class Text;

class TutorialController : public Component {
    VEMRA_COMPONENT(TutorialController)
public:
    static constexpr int MAX_NUM_PAGE = 10;
    static constexpr float PAGE_SCROLL_WIDTH = 160.0f;
    static constexpr int PAGE_SCROLL_SOUND = 8;
    static constexpr float PAGE_SCROLL_TIME = 0.1f;
    static constexpr float CLOSE_FADE_TIME = 0.2f;

    Handle<RectTransform> rectContents;
    Handle<GameObject> goButton_L;
    Handle<GameObject> goButton_R;
    std::vector<Handle<Image>> imgPage;
    std::vector<Handle<Image>> imgYesNoButton;
    int page_no = 1;
    // "3 / 10": where the player is in the pages.
    Handle<Text> textPageCounter;
    std::function<void()> OnClose;

    void OnButtonLeft();
    void OnButtonRight();
    void OnButtonClose();

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Scroll(float dx);
    void UpdateArrows();
    Image* CurrentPage() const;
};

}  // namespace vemra
