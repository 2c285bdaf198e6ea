/*
 * Gives the widgets their template field names and holds their coordinate, hit-test and click
 * logic. A click goes through IsInteractable before a button runs its listeners or a toggle
 * changes. A toggle joins its group in Awake, and from then on SetIsOn and the group call each
 * other: the toggle reports that it is turning on, and the group switches off its other members
 * through SetIsOn.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

namespace vemra {

VEMRA_REGISTER(Canvas) { t.field("sortingOrder", &Canvas::sortingOrder); }
VEMRA_REGISTER(RectTransform) { t.field("size", &RectTransform::size); }
VEMRA_REGISTER(Image) {
    t.field("sprite", &Image::sprite);
    t.field("color", &Image::color);
    t.field("raycastTarget", &Image::raycastTarget);
    t.field("fillAmount", &Image::fillAmount);
}
VEMRA_REGISTER(Text) {
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("color", &Text::color);
    t.field("raycastTarget", &Text::raycastTarget);
}
VEMRA_REGISTER(Button) { t.field("interactable", &Button::interactable); }
VEMRA_REGISTER(Toggle) {
    t.field("interactable", &Toggle::interactable);
    t.field("group", &Toggle::group);
    t.field("isOn", &Toggle::startOn);
}
VEMRA_REGISTER(ToggleGroup) { t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }
VEMRA_REGISTER(CanvasGroup) {
    t.field("alpha", &CanvasGroup::alpha);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

float Canvas::ScaleToScreen() {
    return std::min(Screen::width() / Screen::kDesignWidth, Screen::height() / Screen::kDesignHeight);
}

Vec2 Canvas::CanvasToScreen(Vec2 p) {
    // On a 360 x 720 screen the scale is the smaller of 2 and 2.25, so canvas point (10, 0) lands
    // at 180 + 20 = 200 across and 360 down the middle.
    Vec2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
    return centre + p * ScaleToScreen();
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) {
    Vec2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
    return (p - centre) / ScaleToScreen();
}

bool RectTransform::Contains(Vec2 canvas_point) const {
    // The point is taken into the object's own space first, so size is compared before the
    // object's transform and the edges count as inside.
    Vec2 local = gameObject().InverseTransformPoint(canvas_point);
    return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the widget's own object and goes up to the root, and one group that is
    // not interactable is enough to refuse.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

void Button::OnPointerClick() {
    if (!IsInteractable()) return;
    auto listeners = onClick;  // a listener may add or remove others
    for (auto& fn : listeners) fn();
}

void Toggle::Awake() {
    // Set directly, so the starting state reaches neither the listeners nor NotifyOn.
    is_on_ = startOn;
    if (auto* g = group.get()) g->Register(this);
}

void Toggle::SetIsOn(bool on) {
    // Setting the current value again is silent, which also ends the recursion when a listener
    // sets the same value.
    if (on == is_on_) return;
    if (on)
        if (auto* g = group.get()) g->NotifyOn(this);
    // Stored before the listeners run, so that isOn() already gives them the new state.
    is_on_ = on;
    auto listeners = onValueChanged;
    for (auto& fn : listeners) fn(on);
}

void Toggle::OnPointerClick() {
    if (!IsInteractable()) return;
    if (is_on_) {
        auto* g = group.get();
        // Tapping the lit toggle of such a group does nothing, so a tap cannot leave the group
        // with none on.
        if (g && !g->allowSwitchOff) return;
        SetIsOn(false);
    } else {
        SetIsOn(true);
    }
}

void ToggleGroup::Register(Toggle* t) {
    for (auto& h : toggles_)
        if (h.get() == t) return;
    toggles_.emplace_back(t);
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (auto* t = h.get()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyOn(Toggle* on) {
    // toggles() returns a fresh list, so a listener that registers another toggle does not disturb
    // this loop.
    for (Toggle* t : toggles())
        if (t != on && t->isOn()) t->SetIsOn(false);
}

void ToggleGroup::SetAllTogglesOff() {
    for (Toggle* t : toggles())
        if (t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return true;
    return false;
}

}  // namespace vemra
