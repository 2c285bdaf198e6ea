#pragma once
// UI widgets on screen-space canvases: rect transforms, images, texts, buttons,
// toggles in groups, canvas groups. Canvas space is the 180 x 320 design space,
// origin at the centre, scaled to fit the screen.
#include <functional>
#include <string>
#include <vector>

#include "engine/components.h"

namespace vemra {

class Canvas : public Component {
    VEMRA_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
    // Canvas units → screen pixels.
    static float ScaleToScreen();
    static Vec2 CanvasToScreen(Vec2 p);
    static Vec2 ScreenToCanvas(Vec2 p);
};

class RectTransform : public Component {
    VEMRA_COMPONENT(RectTransform)
public:
    Vec2 size{100, 100};
    Vec2 anchoredPosition() const { return gameObject().localPosition(); }
    void SetAnchoredPosition(Vec2 p) { gameObject().SetLocalPosition(p); }
    bool Contains(Vec2 canvas_point) const;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

class Image : public Graphic {
    VEMRA_COMPONENT(Image)
public:
    SpriteRef sprite;
    float fillAmount = 1;  // horizontal fill from the left
};

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
    VEMRA_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 10;
    TextAlign alignment = TextAlign::Center;
};

class Selectable : public Component {
public:
    bool interactable = true;
    // Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
};

class Button : public Selectable {
    VEMRA_COMPONENT(Button)
public:
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void OnPointerClick() override;
};

class ToggleGroup;

class Toggle : public Selectable {
    VEMRA_COMPONENT(Toggle)
public:
    Handle<ToggleGroup> group;
    std::vector<std::function<void(bool)>> onValueChanged;
    bool isOn() const { return is_on_; }
    // Turning one on in a group first turns the others off.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { is_on_ = on; }
    void OnPointerClick() override;

    bool startOn = false;  // the template's "isOn"

private:
    void Awake() override;
    bool is_on_ = false;
    friend class ToggleGroup;
};

class ToggleGroup : public Component {
    VEMRA_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;
    void SetAllTogglesOff();
    bool AnyTogglesOn() const;
    std::vector<Toggle*> toggles() const;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void NotifyOn(Toggle* t);
    std::vector<Handle<Toggle>> toggles_;
};

class CanvasGroup : public Component {
    VEMRA_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace vemra
