/*
 * Turns the scene tree into one flat list of screen-space draw items. BuildRenderList picks the
 * camera, derives the world view from it, and has a Builder walk each root depth first. Sprites
 * and particles collect in one world list with their sorting orders alongside, while images and
 * texts go to the entry of the outermost canvas above them. Finish then sorts the world items,
 * appends the canvases by order and moves everything out, so it must come last and only once.
 */
#include "engine/render_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

#include "engine/component_kinds.h"
#include "engine/components.h"
#include "engine/particles.h"
#include "engine/scene.h"

namespace vemra {

namespace {

// The look of a button that is not interactable: greyed and half seen.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

struct CanvasEntry {
    int order;
    std::vector<DrawItem> items;
};

// Where world units land on the screen: through the main camera, or (no camera)
// as the canvas maps its space, so a scene without one still shows.
struct View {
    Vec2 eye;
    Vec2 screen_centre;
    float pixels_per_unit = 1;

    // With eye (2, 0), screen_centre (640, 360) and 100 pixels per unit, world point (3, 1) lands
    // at (740, 460).
    Vec2 ToScreen(Vec2 world) const { return screen_centre + (world - eye) * pixels_per_unit; }
};

Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }

// What a component is to the draw list: the first of these kinds it has.
enum Role : std::uint8_t { kOther, kSprite, kParticles, kCanvas, kCanvasGroup, kImage, kText, kRect, kButton };

// The order of the tests decides for a component with several kind bits. Walk and Find cast
// statically on the result, so a role must be returned only for components of the matching class.
Role RoleOf(const Component& c) {
    const std::uint16_t k = KindsOf(c);
    if (k & kKindSprite) return kSprite;
    if (k & kKindParticles) return kParticles;
    if (k & kKindCanvas) return kCanvas;
    if (k & kKindCanvasGroup) return kCanvasGroup;
    if (k & kKindImage) return kImage;
    if (k & kKindText) return kText;
    if (k & kKindRect) return kRect;
    if (k & kKindButton) return kButton;
    return kOther;
}

// The first live component of the role, as GetComponent would find it.
template <class T>
T* Find(const GameObject& o, Role role) {
    // Disabled components are returned too, so a caller that cares must check enabled() itself.
    for (const auto& c : o.components())
        if (!c->isDestroyed() && RoleOf(*c) == role) return static_cast<T*>(c.get());
    return nullptr;
}

// Indices of the orders in stable ascending order. The orders are few small
// numbers, so counting them is linear; already in order, nothing moves.
std::vector<std::size_t> StableOrder(const std::vector<int>& orders) {
    std::vector<std::size_t> out(orders.size());
    if (orders.empty()) return out;
    auto [lo, hi] = std::minmax_element(orders.begin(), orders.end());
    const long span = static_cast<long>(*hi) - static_cast<long>(*lo) + 1;
    if (std::is_sorted(orders.begin(), orders.end())) {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = i;
    } else if (span <= static_cast<long>(orders.size()) * 4 + 64) {
        // Counts sit one slot to the right, so the running sum turns start[k] into the first
        // output place for order lo + k. Orders {2, 0, 2} give counts {0, 1, 0, 2}, then starts
        // {0, 1, 1, 3}, and the result {1, 0, 2}: both 2s keep their order.
        std::vector<std::size_t> start(static_cast<std::size_t>(span) + 1, 0);
        for (int o : orders) ++start[static_cast<std::size_t>(o - *lo) + 1];
        for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
        for (std::size_t i = 0; i < orders.size(); ++i) out[start[static_cast<std::size_t>(orders[i] - *lo)]++] = i;
    } else {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = i;
        std::stable_sort(out.begin(), out.end(), [&](std::size_t a, std::size_t b) { return orders[a] < orders[b]; });
    }
    return out;
}

class Builder {
public:
    Builder(const RenderOptions& options, View world) : options_(options), world_(world) {
        ui_.screen_centre = world_.screen_centre;
        ui_.pixels_per_unit = Canvas::ScaleToScreen();
    }

    void Walk(const GameObject& o, CanvasEntry* canvas, float alpha) {
        // Returning here drops the whole subtree, not just this object.
        if (!o.activeSelf() || o.isDestroyed()) return;
        CanvasEntry* inner = canvas;
        bool graphics = false;
        for (const auto& c : o.components()) {
            if (c->isDestroyed() || !c->enabled()) continue;
            Component* comp = c.get();
            switch (RoleOf(*comp)) {
                case kSprite: AddSprite(o, *static_cast<SpriteRenderer*>(comp)); break;
                case kParticles: AddParticles(o, *static_cast<ParticleSystem*>(comp)); break;
                case kCanvas:
                    // A canvas inside a canvas draws with its parent, in tree order.
                    if (!canvas) {
                        canvases_.push_back({static_cast<Canvas*>(comp)->sortingOrder, {}});
                        inner = &canvases_.back();
                    }
                    break;
                // alpha is this call's own copy, so the product reaches this object's graphics and
                // its descendants but not its siblings. Two nested groups of 0.5 give 0.25.
                // Sprites and particles do not take it.
                case kCanvasGroup: alpha *= static_cast<CanvasGroup*>(comp)->alpha; break;
                case kImage:
                case kText: graphics = true; break;
                default: break;
            }
        }
        // Without a canvas here or above, inner is null and images and texts are not drawn.
        if (inner && graphics) {
            // Graphics after the group's alpha, whatever the component order.
            for (const auto& c : o.components()) {
                if (c->isDestroyed() || !c->enabled()) continue;
                Role role = RoleOf(*c);
                if (role == kImage) AddImage(o, *static_cast<Image*>(c.get()), alpha, *inner);
                else if (role == kText) AddText(o, *static_cast<Text*>(c.get()), alpha, *inner);
            }
        }
        // Children come after the object's own graphics, so within a canvas they are drawn over
        // their parent.
        for (const auto& k : o.children()) Walk(*k, inner, alpha);
    }

    RenderList Finish(Color clear) {
        RenderList out;
        out.clearColor = clear;
        std::vector<CanvasEntry*> canvases;
        for (auto& c : canvases_) canvases.push_back(&c);
        // Pointers are sorted so that the item vectors stay put. Canvases of equal order keep the
        // order in which the walk met them.
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const CanvasEntry* a, const CanvasEntry* b) { return a->order < b->order; });
        std::size_t n = world_items_.size();
        for (const auto* c : canvases) n += c->items.size();
        out.items.reserve(n);
        // world_orders_ and world_items_ run in parallel, so an index into the orders picks the
        // matching item. Each add must push to both.
        for (std::size_t i : StableOrder(world_orders_)) out.items.push_back(std::move(world_items_[i]));
        for (auto* c : canvases)
            for (auto& item : c->items) out.items.push_back(std::move(item));
        return out;
    }

private:
    // Position, size, rotation and mirroring of an object's quad of the given size.
    void Place(const GameObject& o, Vec2 size, const View& view, DrawItem& item) {
        // A negative scale becomes a flip and the size stays positive: size (2, 1) at scale (-3,
        // 1) and 100 pixels per unit gives 600 by 100 with flipX set.
        Vec2 scale = o.lossyScale();
        item.center = view.ToScreen(o.position());
        item.size = Abs({size.x * scale.x, size.y * scale.y}) * view.pixels_per_unit;
        item.rotation = o.rotation();
        item.flipX = scale.x < 0;
        item.flipY = scale.y < 0;
        item.object = &o;
    }

    void AddSprite(const GameObject& o, const SpriteRenderer& sr) {
        if (!sr.sprite || sr.color.a <= 0) return;
        DrawItem item;
        Place(o, sr.sprite->size, world_, item);
        // The two mirrorings combine as exclusive or: a flipped sprite on an object with negative
        // scale shows unflipped.
        item.flipX = item.flipX != sr.flipX;
        item.flipY = item.flipY != sr.flipY;
        item.color = sr.color;
        item.sprite = sr.sprite;
        // The version takes part in DrawItem's ==, so lists differ when the pixels have changed
        // under the same sprite.
        if (sr.sprite->texture) item.textureVersion = sr.sprite->texture->version();
        if (!sr.sprite->label.empty()) item.label = ResolveLabel(sr.sprite->label, options_);
        world_orders_.push_back(sr.sortingOrder);
        world_items_.push_back(std::move(item));
    }

    // Live particles, each a quad of its size and colour, in the system's sorting order.
    void AddParticles(const GameObject& o, const ParticleSystem& ps) {
        // Made on first use and shared by all particle systems, so particles do not each allocate
        // a sprite and successive lists refer to the same ones.
        static const SpriteRef kSquare = ParticleSprite(SpriteShape::Rect);
        static const SpriteRef kCircle = ParticleSprite(SpriteShape::Ellipse);
        for (const Particle& p : ps.particles()) {
            if (p.color.a <= 0 || p.size <= 0) continue;
            DrawItem item;
            // The particle's position is used as a world position; the object's own position,
            // scale and rotation are not applied.
            item.center = world_.ToScreen(p.position);
            item.size = Vec2{p.size, p.size} * world_.pixels_per_unit;
            item.color = p.color;
            item.sprite = ps.shape == ParticleShape::Circle ? kCircle : kSquare;
            item.object = &o;
            world_orders_.push_back(ps.sortingOrder);
            world_items_.push_back(std::move(item));
        }
    }

    static SpriteRef ParticleSprite(SpriteShape shape) {
        auto s = std::make_shared<Sprite>();
        s->name = "particle";
        s->size = {1, 1};
        s->color = {255, 255, 255, 255};
        s->shape = shape;
        return s;
    }

    static Vec2 BoxOf(const GameObject& o, const SpriteRef& sprite) {
        // A RectTransform's size wins over the sprite's own. With neither, the box is the default
        // Vec2.
        if (auto* rt = Find<RectTransform>(o, kRect)) return rt->size;
        return sprite ? sprite->size : Vec2{};
    }

    void AddImage(const GameObject& o, const Image& img, float alpha, CanvasEntry& canvas) {
        Color color = img.color;
        color.a *= alpha;
        // A button that cannot be pressed looks it, whatever its picture.
        bool disabled = false;
        if (auto* b = Find<Button>(o, kButton); b && b->enabled() && !b->IsInteractable()) {
            color = {color.r * kDisabledTint.r, color.g * kDisabledTint.g, color.b * kDisabledTint.b,
                     color.a * kDisabledTint.a};
            disabled = true;
        }
        // Tested after the group alpha and the greying are multiplied in, so a graphic faded out
        // by its group adds no item and no mark.
        if (color.a <= 0 || img.fillAmount <= 0) return;
        DrawItem item;
        Place(o, BoxOf(o, img.sprite), ui_, item);
        item.color = color;
        item.sprite = img.sprite;
        if (img.sprite && img.sprite->texture) item.textureVersion = img.sprite->texture->version();
        item.fillAmount = std::min(img.fillAmount, 1.0f);
        if (img.sprite && !img.sprite->label.empty())
            item.label = ResolveLabel(img.sprite->label, options_);
        canvas.items.push_back(std::move(item));
        if (disabled && options_.disabledMark) AddDisabledMark(canvas.items.back(), alpha, canvas);
    }

    // The mark sits on the button's top-right corner, as large as the button allows.
    void AddDisabledMark(const DrawItem& button, float alpha, CanvasEntry& canvas) {
        const float ppu = ui_.pixels_per_unit;
        const Vec2 design = options_.disabledMark->size;
        const float least = 5 * ppu;
        // The side is 0.55 of the button's shorter edge, at least 5 units and at most the mark's
        // design size. For a 100 by 40 button, 2 pixels per unit and a 16 by 16 mark, that is 22,
        // between 10 and 32. The inner max keeps the upper bound from falling below the lower one,
        // which std::clamp requires.
        const float side = std::clamp(std::min(button.size.x, button.size.y) * 0.55f, least,
                                      std::max(std::max(design.x, design.y) * ppu, least));
        DrawItem mark;
        // Offsetting by 0.4 of the side rather than half lets the mark overhang the corner by a
        // tenth of its side, 2.2 for a side of 22.
        mark.center = button.center + Vec2{button.size.x / 2 - side * 0.4f, button.size.y / 2 - side * 0.4f};
        mark.size = {side, side};
        // Only the group's alpha applies, so the mark is not greyed along with the button.
        mark.color = {1, 1, 1, alpha};
        mark.sprite = options_.disabledMark;
        mark.object = button.object;
        // button refers into canvas.items, and this push may move that storage, so button must not
        // be read afterwards.
        canvas.items.push_back(std::move(mark));
    }

    void AddText(const GameObject& o, const Text& text, float alpha, CanvasEntry& canvas) {
        Color color = text.color;
        color.a *= alpha;
        if (color.a <= 0 || text.text.empty()) return;
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        Place(o, BoxOf(o, nullptr), ui_, item);
        item.color = color;
        item.text = text.text;
        // Only the vertical scale affects the letters: size 20 at 2 pixels per unit and a y scale
        // of 0.5 gives 20.
        item.fontSize = static_cast<float>(text.fontSize) * ui_.pixels_per_unit *
                        std::fabs(o.lossyScale().y);
        item.alignment = text.alignment;
        canvas.items.push_back(std::move(item));
    }

    const RenderOptions& options_;
    View world_;
    View ui_;
    std::vector<int> world_orders_;  // the sorting order of each world item
    std::vector<DrawItem> world_items_;
    std::deque<CanvasEntry> canvases_;  // addresses stay while children are walked
};

// The scene's main camera: the first enabled one tagged "MainCamera", else the first.
const Camera* MainCamera(const std::vector<std::shared_ptr<GameObject>>& objects,
                         const Camera*& first) {
    // Depth first, parents before children. first is shared by the whole recursion and must start
    // null; it keeps the first enabled camera met, for the caller to use when this returns null.
    for (const auto& o : objects) {
        if (!o->activeSelf() || o->isDestroyed()) continue;
        if (auto* c = o->GetComponent<Camera>(); c && c->enabled()) {
            if (o->CompareTag("MainCamera")) return c;
            if (!first) first = c;
        }
        if (const Camera* tagged = MainCamera(o->children(), first)) return tagged;
    }
    return nullptr;
}

}  // namespace

std::string ResolveLabel(const std::string& label, const RenderOptions& options) {
    // A lone "@" has no key and is shown as it stands.
    if (label.size() > 1 && label[0] == '@') {
        std::string_view key(label);
        key.remove_prefix(1);
        if (options.resolveLabel) return options.resolveLabel(key);
        return std::string(key);
    }
    return label;
}

RenderList BuildRenderList(const Scene& scene, const RenderOptions& options) {
    const Camera* first = nullptr;
    const Camera* cam = MainCamera(scene.roots(), first);
    if (!cam) cam = first;
    View world;
    world.screen_centre = {Screen::width() / 2.0f, Screen::height() / 2.0f};
    Color clear = Color::Black();
    if (cam) {
        world.eye = cam->gameObject().position();
        // orthographicSize is half the visible height in world units, hence the 2: a height of 720
        // and a size of 5 give 72 pixels per unit.
        world.pixels_per_unit = static_cast<float>(Screen::height()) / (2 * cam->orthographicSize);
        clear = cam->backgroundColor;
    } else {
        world.pixels_per_unit = Canvas::ScaleToScreen();
    }
    Builder b(options, world);
    for (const auto& r : scene.roots()) b.Walk(*r, nullptr, 1.0f);
    RenderList list = b.Finish(clear);
    if (options.language) list.language = options.language();
    // A scale below 1 is raised to 1, so texts never shrink below their own size.
    if (options.textScale) list.textScale = std::max(1.0f, options.textScale());
    return list;
}

}  // namespace vemra
