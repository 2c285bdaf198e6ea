#pragma once
// Which rasterisations of vector pictures a renderer keeps: one per file and
// pixel size. A size is made when it is first needed or drawn two frames running;
// a size that changes every frame (a scale tween) borrows the nearest one already
// made, so an animation never rasterises each frame. The renderer owns the pixels
// (T) and forgets everything when the window's scale changes. No drawing here.
#include <algorithm>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math.h"
#include "engine/render_list.h"

namespace vemra {

struct RasterSize {
    int w = 0, h = 0;
    friend auto operator<=>(const RasterSize&, const RasterSize&) = default;
};

// Larger rasters would take more memory than any phone screen needs.
constexpr int kMaxRasterSide = 4096;

// The pixel size at which a picture of `design` units is rasterised to fill a quad
// of `quad` output pixels: the picture's own proportions at the larger of the two
// scales, so that a stretched quad is never blown up from too few pixels.
inline RasterSize RasterSizeFor(Vec2 design, Vec2 quad) {
    if (design.x <= 0 || design.y <= 0) return {1, 1};
    float ppu = std::max(quad.x / design.x, quad.y / design.y);
    float side = std::max(design.x, design.y) * ppu;
    if (side > kMaxRasterSide) ppu *= kMaxRasterSide / side;
    auto px = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 1, kMaxRasterSide); };
    return {px(design.x * ppu), px(design.y * ppu)};
}

template <class T>
class RasterCache {
public:
    // A file keeps at most this many sizes; the least recently drawn goes first.
    static constexpr std::size_t kSizesPerFile = 4;

    explicit RasterCache(std::function<void(T&)> free) : free_(std::move(free)) {}
    ~RasterCache() { Clear(); }
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    struct Lookup {
        T* raster = nullptr;  // what to draw now (maybe of another size), or null
        RasterSize size;      // the size of raster
        bool make = false;    // rasterise `want` now and Store it
    };

    Lookup Find(std::string_view file, RasterSize want, long frame) {
        auto it = files_.find(file);
        if (it == files_.end()) it = files_.emplace(std::string(file), File{}).first;
        File& f = it->second;
        Lookup out;
        if (f.failed) return out;
        if (auto m = f.made.find(want); m != f.made.end()) {
            m->second.used = frame;
            out.raster = &m->second.raster;
            out.size = want;
            return out;
        }
        // Sizes wanted before the last frame are not steady any more.
        for (auto w = f.wanted.begin(); w != f.wanted.end();)
            w = w->second < frame - 1 ? f.wanted.erase(w) : std::next(w);
        auto [w, fresh] = f.wanted.emplace(want, frame);
        bool steady = !fresh && w->second == frame - 1;
        if (!fresh && w->second != frame) w->second = frame;
        if (f.made.empty() || steady) {
            out.make = true;
            return out;
        }
        // Borrow the nearest made size, a larger one before a smaller.
        auto best = f.made.end();
        double best_score = 0;
        for (auto m = f.made.begin(); m != f.made.end(); ++m) {
            double ratio = static_cast<double>(m->first.w) * m->first.h / (static_cast<double>(want.w) * want.h);
            double score = ratio >= 1 ? ratio : 2 / ratio;
            if (best == f.made.end() || score < best_score) best = m, best_score = score;
        }
        best->second.used = frame;
        out.raster = &best->second.raster;
        out.size = best->first;
        return out;
    }

    T* Store(std::string_view file, RasterSize size, T raster, long frame) {
        auto it = files_.find(file);
        if (it == files_.end()) it = files_.emplace(std::string(file), File{}).first;
        File& f = it->second;
        f.wanted.erase(size);
        if (auto old = f.made.find(size); old != f.made.end()) {
            free_(old->second.raster);
            f.made.erase(old);
        }
        while (f.made.size() >= kSizesPerFile) {
            auto oldest = f.made.begin();
            for (auto m = f.made.begin(); m != f.made.end(); ++m)
                if (m->second.used < oldest->second.used) oldest = m;
            free_(oldest->second.raster);
            f.made.erase(oldest);
        }
        auto& e = f.made[size];
        e.raster = std::move(raster);
        e.used = frame;
        return &e.raster;
    }

    // A file that cannot be read or rasterised is not tried again until Clear.
    void MarkFailed(std::string_view file) {
        auto it = files_.find(file);
        if (it == files_.end()) it = files_.emplace(std::string(file), File{}).first;
        it->second.failed = true;
    }
    bool Failed(std::string_view file) const {
        auto it = files_.find(file);
        return it != files_.end() && it->second.failed;
    }

    // Frees the rasters not drawn for more than keep_frames.
    void Sweep(long frame, long keep_frames) {
        for (auto it = files_.begin(); it != files_.end();) {
            auto& made = it->second.made;
            for (auto m = made.begin(); m != made.end();) {
                if (frame - m->second.used > keep_frames) {
                    free_(m->second.raster);
                    m = made.erase(m);
                } else {
                    ++m;
                }
            }
            it = made.empty() && !it->second.failed ? files_.erase(it) : std::next(it);
        }
    }

    void Clear() {
        for (auto& [_, f] : files_)
            for (auto& [__, e] : f.made) free_(e.raster);
        files_.clear();
    }

    // Rasters held, and their pixels in all.
    std::size_t count() const {
        std::size_t n = 0;
        for (const auto& [_, f] : files_) n += f.made.size();
        return n;
    }
    std::size_t pixels() const {
        std::size_t n = 0;
        for (const auto& [_, f] : files_)
            for (const auto& [s, __] : f.made) n += static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h);
        return n;
    }

private:
    struct Entry {
        T raster{};
        long used = 0;
    };
    struct File {
        std::map<RasterSize, Entry> made;
        std::map<RasterSize, long> wanted;  // sizes not made yet, by the last frame they were wanted
        bool failed = false;
    };
    std::function<void(T&)> free_;
    std::map<std::string, File, std::less<>> files_;
};

// Where drawing a list may begin: the last item that hides the whole screen
// under it, so that pictures nobody can see are neither drawn nor rasterised (the
// title under the caution screen). An item hides what lies below when it is an
// upright, untinted, unfaded quad over the whole screen whose picture is opaque:
// a plain quad, or a sprite whose placeholder is an opaque rectangle (art drawn
// over a full-screen rect placeholder is opaque by the rules of docs/art.md).
inline std::size_t FirstVisibleItem(const RenderList& list, Vec2 screen) {
    constexpr float kEdge = 0.01f;
    for (std::size_t i = list.items.size(); i-- > 0;) {
        const DrawItem& it = list.items[i];
        if (it.kind != DrawItem::Kind::Sprite || it.rotation != 0 || it.fillAmount < 1 || it.color.a < 1)
            continue;
        if (const Sprite* sp = it.sprite.get();
            sp && (sp->texture || sp->shape != SpriteShape::Rect || sp->color.a < 255))
            continue;
        if (it.center.x - it.size.x / 2 <= kEdge && it.center.x + it.size.x / 2 >= screen.x - kEdge &&
            it.center.y - it.size.y / 2 <= kEdge && it.center.y + it.size.y / 2 >= screen.y - kEdge)
            return i;
    }
    return 0;
}

// The same SVG document showing only rows [row0, row1) of a rasterisation `size`
// pixels big, at that scale: a full-screen picture is rasterised strip by strip,
// so it never needs a second full-size copy of its pixels beside the texture.
// Empty when the document has no root element with a viewBox.
std::string SvgRows(std::string_view svg, RasterSize size, int row0, int row1);

// Whether a sprite file is a vector picture (rasterised per size) rather than a bitmap.
inline bool IsVectorFile(std::string_view file) {
    return file.size() >= 4 && (file.ends_with(".svg") || file.ends_with(".SVG"));
}

}  // namespace vemra
