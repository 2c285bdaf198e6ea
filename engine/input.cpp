#include "engine/input.h"

#include <algorithm>

#include "engine/component_kinds.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace vemra {

Input& Input::Get() { return Engine::Get().input(); }

void Input::PointerDown(Vec2 screen) { queue_.push_back({Kind::Down, screen}); }
void Input::PointerUp(Vec2 screen) { queue_.push_back({Kind::Up, screen}); }
void Input::PointerMove(Vec2 screen) { queue_.push_back({Kind::Move, screen}); }
void Input::BackKey() { queue_.push_back({Kind::Back, {}}); }

Vec2 Input::pointerWorldPosition() const {
    Camera* cam = Camera::main();
    return cam ? cam->ScreenToWorldPoint(pointer_) : Canvas::ScreenToCanvas(pointer_);
}

void Input::Click(GameObject& target) {
    auto keep = target.weakSelf().lock();
    // Copy: a handler may add or destroy components.
    auto comps = target.components();
    for (auto& c : comps)
        if (!c->isDestroyed() && c->isActiveAndEnabled()) c->OnPointerClick();
}

void Input::Dispatch() {
    back_down_ = false;
    down_this_frame_ = false;
    up_this_frame_ = false;
    auto events = std::move(queue_);
    queue_.clear();
    for (const auto& e : events) {
        switch (e.kind) {
            case Kind::Back:
                back_down_ = true;
                break;
            case Kind::Move:
                pointer_ = e.pos;
                break;
            case Kind::Down:
                pointer_ = e.pos;
                held_ = true;
                down_this_frame_ = true;
                pressed_ = HitTest(e.pos);
                break;
            case Kind::Up: {
                pointer_ = e.pos;
                held_ = false;
                up_this_frame_ = true;
                GameObject* target = HitTest(e.pos);
                GameObject* pressed = pressed_.get();
                pressed_ = nullptr;
                if (target && target == pressed) Click(*target);
                break;
            }
        }
    }
}

namespace {

// Walks a canvas subtree; the last hit in drawing order is the topmost.
void HitUi(GameObject& o, Vec2 p, GameObject*& top) {
    if (!o.activeInHierarchy()) return;
    if (auto* g = FirstOfKind<CanvasGroup>(o, kKindCanvasGroup); g && g->enabled() && !g->blocksRaycasts) return;
    bool target = false;
    for (const auto& c : o.components()) {
        if (!(KindsOf(*c) & kKindGraphic)) continue;
        auto* gr = static_cast<Graphic*>(c.get());
        if (gr->enabled() && gr->raycastTarget) target = true;
    }
    // Only a target's rectangle is worth placing on the screen.
    if (target)
        if (auto* rt = FirstOfKind<RectTransform>(o, kKindRect); rt && rt->Contains(p)) top = &o;
    for (const auto& k : o.children()) HitUi(*k, p, top);
}

// The object that takes a tap that hit o: o itself, or for UI the nearest parent
// with a click handler (a tap on a button's label is a tap on the button).
GameObject* ClickTarget(GameObject* o) {
    for (GameObject* up = o; up; up = up->parent()) {
        for (const auto& c : up->components())
            if (KindsOf(*c) & kKindClickable) return up;
        if (FirstOfKind<Canvas>(*up, kKindCanvas)) break;
    }
    return o;
}

}  // namespace

GameObject* Input::HitTest(Vec2 screen) const {
    Scene& scene = SceneManager::activeScene();
    // Canvases, highest sorting order first; equal orders: later roots on top.
    std::vector<std::pair<Canvas*, int>> canvases;
    int seq = 0;
    scene.Visit([&](GameObject& o) {
        // A canvas inside another is part of it, as it is drawn.
        if (auto* c = FirstOfKind<Canvas>(o, kKindCanvas); c && c->isActiveAndEnabled()) {
            bool nested = false;
            for (GameObject* up = o.parent(); up && !nested; up = up->parent())
                nested = FirstOfKind<Canvas>(*up, kKindCanvas) != nullptr;
            if (!nested) canvases.push_back({c, seq});
        }
        ++seq;
    });
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder)
            return a.first->sortingOrder > b.first->sortingOrder;
        return a.second > b.second;
    });
    Vec2 cp = Canvas::ScreenToCanvas(screen);
    for (auto& [canvas, _] : canvases) {
        GameObject* top = nullptr;
        HitUi(canvas->gameObject(), cp, top);
        if (top) return ClickTarget(top);
    }
    Camera* cam = Camera::main();
    Vec2 wp = cam ? cam->ScreenToWorldPoint(screen) : cp;
    GameObject* best = nullptr;
    int best_order = 0;
    scene.Visit([&](GameObject& o) {
        bool has_collider = false;
        for (const auto& c : o.components()) has_collider = has_collider || (KindsOf(*c) & kKindCollider);
        if (!has_collider || !o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (!(KindsOf(*c) & kKindCollider)) continue;
            auto* col = static_cast<Collider2D*>(c.get());
            if (!col->isActiveAndEnabled() || !col->OverlapPoint(wp)) continue;
            // The topmost picture on the object decides (an overlay added to a room's root).
            int order = 0;
            bool first = true;
            for (const auto& s : o.components()) {
                if (s->isDestroyed() || !(KindsOf(*s) & kKindSprite)) continue;
                auto* sr = static_cast<SpriteRenderer*>(s.get());
                if (first || sr->sortingOrder > order) {
                    order = sr->sortingOrder;
                    first = false;
                }
            }
            // Visit order is drawing order, so ties go to the later object.
            if (!best || order >= best_order) {
                best = &o;
                best_order = order;
            }
            break;
        }
    });
    return best;
}

bool Input::ScreenPointOf(const GameObject& o, Vec2& out) {
    for (const GameObject* up = &o; up; up = up->parent())
        if (FirstOfKind<Canvas>(*up, kKindCanvas)) {
            // The UI point is the object's centre in canvas space.
            Vec2 p = o.position();
            if (up != &o) p = up->InverseTransformPoint(p);
            out = Canvas::CanvasToScreen(p);
            return true;
        }
    Vec2 world = o.position();
    if (auto* col = FirstOfKind<Collider2D>(o, kKindCollider)) world = col->worldCenter();
    Camera* cam = Camera::main();
    out = cam ? cam->WorldToScreenPoint(world) : Canvas::CanvasToScreen(world);
    return true;
}

}  // namespace vemra
