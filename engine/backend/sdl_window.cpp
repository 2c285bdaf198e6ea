/*
 * Opens an SDL window with its renderer, turns SDL events into pointer and back-key calls on the
 * game's input, and hands render lists to the drawer. Two mappings tie it together: the letterbox
 * places the design space inside the output pixels, and the density converts window coordinates to
 * those pixels. Both are worked out afresh from SDL at each use, so a resize needs no bookkeeping
 * here. Events change the game's input and a few flags, which the caller reads back after polling;
 * a frame is Draw, then an optional screenshot, then Present.
 */
#include "engine/backend/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/backend/sdl_renderer.h"
#include "engine/components.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/render_list.h"

namespace vemra {

// Centres the design space in the output at one scale for both axes, taken from the tighter one. A
// fit of 2.1 draws at 2, since 2 is at least 1.89; a fit of 1.5 stays 1.5, since 1 is below 1.35;
// below 1 the fit itself is used.
Letterbox FitLetterbox(int output_w, int output_h) {
    Letterbox b;
    b.output_w = output_w;
    b.output_h = output_h;
    float fit = std::min(output_w / Screen::kDesignWidth, output_h / Screen::kDesignHeight);
    float whole = std::floor(fit);
    // Whole-number scaling when it gives up less than a tenth of the window.
    b.scale = whole >= 1 && whole >= fit * 0.9f ? whole : fit;
    // An output of zero size would give scale 0, and WindowToDesign divides by the scale.
    if (b.scale <= 0) b.scale = 1;
    // Rounded so that the bars end on whole pixels.
    b.x = std::round((output_w - Screen::kDesignWidth * b.scale) / 2);
    b.y = std::round((output_h - Screen::kDesignHeight * b.scale) / 2);
    return b;
}

// Owns the SDL objects and the state that lasts between polls. Once Open has created one, its
// early returns rely on this destructor for the cleanup, so every handle must be valid to destroy
// while still null.
struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderer> drawer;
    bool close = false;
    // Keeps a close that is reported twice, as a window event and as a quit, from storing progress
    // twice.
    bool stored_on_close = false;
    bool minimised = false;
    bool background = false;
    bool fullscreen = false;
    bool redraw = true;  // what the window shows may be gone
    // The pointer that is down: the mouse, or one finger; others are ignored.
    enum class Source { None, Mouse, Finger };
    Source down = Source::None;
    // Has meaning only while down is Finger.
    SDL_FingerID finger = 0;

    // The order matters: the clipboard sink calls into SDL, so it goes first; the drawer holds
    // textures of the renderer, so it goes before the renderer, which in turn goes before its
    // window. The drawer needs the explicit reset because members are otherwise destroyed only
    // after this body has run.
    ~Impl() {
        Share::SetClipboardSink(nullptr);
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    Letterbox Box() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return FitLetterbox(w, h);
    }

    // Output pixels per window coordinate (above 1 on high-density screens).
    Vec2 Density() const {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        // A window without size would divide by zero, so its coordinates count as pixels.
        if (ww <= 0 || wh <= 0) return {1, 1};
        return {static_cast<float>(ow) / ww, static_cast<float>(oh) / wh};
    }
};

// Returns null with error filled in when there is no usable display, window or renderer. Failures
// before Impl exists must shut the subsystems down by hand; later ones leave that to its
// destructor.
std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowConfig& config, std::string& error) {
    // One input path: SDL must not turn touches into mouse events or the reverse,
    // or a tap would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes the Android back button arrive as the SDLK_AC_BACK key that PollEvents handles,
    // instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Otherwise switching away from fullscreen could minimise the window, which also makes
    // paused() true.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
#if defined(__linux__) && !defined(__ANDROID__)
    // Probing for a display that is plainly not there only prints library noise.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; those count
    // as no display unless asked for by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "only the " + driver + " video driver is available";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    IMG_Init(IMG_INIT_PNG);
    int w = config.width, h = config.height;
    // Without a configured size, the window takes the largest whole multiple of the design size
    // that fits the first display, counting nine tenths of its usable height. A fit of 1.7 gives
    // scale 1, while 0.8 is kept as it is. The preset rectangle stands if SDL can't report the
    // bounds.
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 720, 1280};
        SDL_GetDisplayUsableBounds(0, &usable);
        float fit = std::min(usable.w / Screen::kDesignWidth, usable.h * 0.9f / Screen::kDesignHeight);
        float scale = fit >= 1 ? std::floor(fit) : fit;
        w = static_cast<int>(Screen::kDesignWidth * scale);
        h = static_cast<int>(Screen::kDesignHeight * scale);
    }
    impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, static_cast<int>(Screen::kDesignWidth / 2),
                             static_cast<int>(Screen::kDesignHeight / 2));
    Uint32 flags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->renderer = SDL_CreateRenderer(impl->window, -1, flags);
    // The software fallback is created without the vsync flag, even when the config asks for it.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        error = SDL_GetError();
        return nullptr;
    }
    // The game sees the design space as its screen; the letterbox maps it here.
    Screen::SetSize(static_cast<int>(Screen::kDesignWidth), static_cast<int>(Screen::kDesignHeight));
    impl->drawer = std::make_unique<SdlRenderer>(impl->renderer);
    // A desktop has no share sheet: sharing puts the words on the clipboard.
    Share::SetClipboardSink([](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because the unique_ptr needs the complete Impl to delete it.
SdlWindow::~SdlWindow() = default;

bool SdlWindow::closeRequested() const { return impl_->close; }
// Two separate flags, since window events drive one and app lifecycle events the other: being
// restored from one state must not end a pause caused by the other.
bool SdlWindow::paused() const { return impl_->minimised || impl_->background; }
bool SdlWindow::fullscreen() const { return impl_->fullscreen; }
uint32_t SdlWindow::windowId() const { return SDL_GetWindowID(impl_->window); }
Letterbox SdlWindow::letterbox() const { return impl_->Box(); }

std::string SdlWindow::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "?";
    return info.name;
}

// Design y runs up and window y runs down, hence the flip. With scale 2, a left bar of 40 pixels
// and density 2, design x 10 lands on output pixel 60, which is window x 30.
Vec2 SdlWindow::DesignToWindow(Vec2 p) const {
    Letterbox b = impl_->Box();
    Vec2 d = impl_->Density();
    float ox = b.x + p.x * b.scale, oy = b.y + (Screen::kDesignHeight - p.y) * b.scale;
    return {ox / d.x, oy / d.y};
}

// The inverse of DesignToWindow: window x 30 in its example gives (60 - 40) / 2 = 10. The result
// isn't clamped, so a point in the bars lies outside the design range; inside tells these apart,
// counts the edges as inside and may be null.
Vec2 SdlWindow::WindowToDesign(Vec2 p, bool* inside) const {
    Letterbox b = impl_->Box();
    Vec2 d = impl_->Density();
    Vec2 out{(p.x * d.x - b.x) / b.scale, Screen::kDesignHeight - (p.y * d.y - b.y) / b.scale};
    if (inside)
        *inside = out.x >= 0 && out.x <= Screen::kDesignWidth && out.y >= 0 &&
                  out.y <= Screen::kDesignHeight;
    return out;
}

void SdlWindow::SetFullscreen(bool on) {
    // The flag follows only a successful switch, so the toggle in PollEvents keeps working from
    // the real state.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        impl_->fullscreen = on;
}

void SdlWindow::SetVSync(bool on) { SDL_RenderSetVSync(impl_->renderer, on ? 1 : 0); }

// Passing null leaves the event in the queue for PollEvents to handle.
void SdlWindow::WaitForEvent(int timeout_ms) { SDL_WaitEventTimeout(nullptr, timeout_ms); }

// Reading clears the flag, so a caller that gets true has to draw. It starts true, which covers
// the first frame.
bool SdlWindow::TakeRedrawNeeded() { return std::exchange(impl_->redraw, false); }

// Drains the whole queue. One pointer is tracked at a time: the press that is accepted first owns
// it until its own release, and only then can another mouse press or finger start.
void SdlWindow::PollEvents(Input& input) {
    Impl& m = *impl_;
    auto store = [&] {
        if (onStoreProgress) onStoreProgress();
    };
    auto close = [&] {
        if (!m.stored_on_close) store();
        m.stored_on_close = true;
        m.close = true;
    };
    // A press starts only inside the design space; its release always ends it.
    auto press = [&](Vec2 window_pos, Impl::Source source) {
        if (m.down != Impl::Source::None) return false;
        bool inside = false;
        Vec2 p = WindowToDesign(window_pos, &inside);
        if (!inside) return false;
        m.down = source;
        input.PointerDown(p);
        return true;
    };
    auto release = [&](Vec2 window_pos) {
        m.down = Impl::Source::None;
        input.PointerUp(WindowToDesign(window_pos, nullptr));
    };
    // With nothing down, the mouse reports hovering only inside the design space; a drag goes on
    // being reported over the bars, with coordinates beyond the design range.
    auto move = [&](Vec2 window_pos) {
        bool inside = false;
        Vec2 p = WindowToDesign(window_pos, &inside);
        if (inside || m.down != Impl::Source::None) input.PointerMove(p);
    };
    // SDL gives finger positions as fractions of the window, so 0.5 across a window 720 wide
    // becomes 360, the same units as mouse positions.
    auto finger_pos = [&](const SDL_TouchFingerEvent& e) {
        int w = 0, h = 0;
        SDL_GetWindowSize(m.window, &w, &h);
        return Vec2{e.x * w, e.y * h};
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                close();
                break;
            case SDL_APP_TERMINATING:
            case SDL_APP_WILLENTERBACKGROUND:
                // Stores directly and leaves stored_on_close alone, so progress made after coming
                // back is still stored when the window closes.
                store();
                break;
            case SDL_APP_DIDENTERBACKGROUND:
                m.background = true;
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                m.background = false;
                break;
            case SDL_WINDOWEVENT:
                m.redraw = true;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        close();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        m.minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        m.minimised = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN: {
                // Holding a key acts once; repeats would send a stream of back presses or flip
                // fullscreen to and fro.
                if (e.key.repeat) break;
                SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) input.BackKey();
                else if (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) &&
                                          (e.key.keysym.mod & KMOD_ALT)))
                    SetFullscreen(!m.fullscreen);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                press({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                      Impl::Source::Mouse);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                // A press that began in the bars was refused by press, so its release must not
                // reach the game either.
                if (m.down == Impl::Source::Mouse)
                    release({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || m.down == Impl::Source::Finger) break;
                move({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_FINGERDOWN:
                // The id is recorded only for an accepted press; a second finger would otherwise
                // take over the first one's moves and release.
                if (press(finger_pos(e.tfinger), Impl::Source::Finger)) m.finger = e.tfinger.fingerId;
                break;
            case SDL_FINGERUP:
                if (m.down == Impl::Source::Finger && e.tfinger.fingerId == m.finger)
                    release(finger_pos(e.tfinger));
                break;
            case SDL_FINGERMOTION:
                if (m.down == Impl::Source::Finger && e.tfinger.fingerId == m.finger)
                    move(finger_pos(e.tfinger));
                break;
            default:
                break;
        }
    }
}

void SdlWindow::Draw(const RenderList& list) { impl_->drawer->Draw(list, impl_->Box()); }

const std::vector<DrawnText>& SdlWindow::drawnTexts() const { return impl_->drawer->drawnTexts(); }

void SdlWindow::Present() { SDL_RenderPresent(impl_->renderer); }

// Reads back what has been drawn so far, so call it after Draw and before Present, which leaves
// the back buffer's contents undefined. Its size is in output pixels, bars included.
bool SdlWindow::SaveScreenshot(const std::string& png_path, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    // Opaque RGB: what the player sees, whatever the back buffer keeps as alpha.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    // The format matches the surface, so rows land in it directly, and a failed read skips writing
    // the PNG.
    bool ok = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels,
                                   s->pitch) == 0 &&
              IMG_SavePNG(s, png_path.c_str()) == 0;
    // Fetched before the surface is freed, so that no later SDL call can replace the message.
    if (!ok) error = SDL_GetError();
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace vemra
