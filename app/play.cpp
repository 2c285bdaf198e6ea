#include "app/play.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/frame_stats.h"
#include "app/game.h"
#include "app/runner.h"
#include "core/user_profile.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/backend/sdl_window.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/render_list.h"
#include "engine/time.h"
#include "engine/sprite_library.h"
#include "ui/accessibility.h"
#include "ui/label_words.h"

namespace vemra {

namespace {

using stats::Clock;
using stats::MsSince;
using stats::Percentile;

// Windowed time is real, but never more than this per frame, so a stall (a
// breakpoint, a slow disk) does not leap the game ahead.
constexpr float kMaxFrame = 1.0f / 15.0f;
constexpr int kStatsFrames = 600;


}  // namespace


bool ParsePlayArgs(const std::vector<std::string>& args, PlayOptions& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--screenshot") {
            if (!value(v)) return error = "--screenshot needs a file", false;
            o.screenshot = v;
        } else if (a == "--after") {
            char* end = nullptr;
            if (!value(v) || (o.after = std::strtod(v.c_str(), &end), *end != '\0') || o.after < 0)
                return error = "--after needs seconds", false;
        } else if (a == "--script") {
            if (!value(v)) return error = "--script needs a file", false;
            o.script = v;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--size") {
            if (!value(v) || std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 ||
                o.width <= 0 || o.height <= 0)
                return error = "--size needs WIDTHxHEIGHT", false;
        } else if (a == "--probe") {
            if (!value(v)) return error = "--probe needs a name", false;
            o.probe = v;
        } else {
            return error = "unknown argument " + a, false;
        }
    }
    return true;
}

PlaySession::PlaySession(PlayOptions options) : options_(std::move(options)) {}

PlaySession::~PlaySession() {
    // The game goes before the window, so nothing draws into a closed one.
    engine_.reset();
    window_.reset();
}

bool PlaySession::Open(std::string& error) {
    WindowConfig config;
    config.width = options_.width;
    config.height = options_.height;
    config.vsync = Application::vSyncCount() > 0;
    window_ = SdlWindow::Open(config, error);
    if (!window_) return false;
    vsync_ = config.vsync ? 1 : 0;
    // A first, empty frame is up before the sound device and the game start.
    window_->Draw(RenderList{});
    window_->Present();
    first_frame_ms_ = stats::MillisecondsSinceProcessStart();
    engine_ = std::make_unique<Engine>();
    InstallDeviceAudio();
    WireGame();
    return true;
}

// The one place where the game meets the window.
void PlaySession::WireGame() {
    if (!options_.probe.empty()) {
        if (!BuildProbeScene(options_.probe, engine_->scene()))
            Debug::Log("play: no probe picture '" + options_.probe + "'");
        return;
    }
    StartGame(*engine_, GameMode::Windowed);
    // Links from the menu open in the desktop's browser.
    Platform::SetDesktopEnabled(true);
    // Closing the window or going to the background stores the game as the quit
    // dialog's save does; the game installs that here.
    window_->onStoreProgress = [] { StoreProgress(); };
    // Sprite labels "@key" show the words of that text in the current language.
    render_.resolveLabel = GameLabelResolver();
    // Texts break lines by the rules of the language they are in.
    render_.language = [] { return UserProfile::Instance().GetLanguageCode(); };
    // The player's text size, and a mark on buttons that cannot be pressed.
    render_.textScale = CurrentTextScale;
    render_.disabledMark = SpriteLibrary::Get("ui/disabled_mark");
}

bool PlaySession::closed() const { return window_->closeRequested() || Application::quitRequested(); }
bool PlaySession::paused() const { return window_->paused(); }

void PlaySession::Update(float dt) {
    auto t0 = Clock::now();
    window_->PollEvents(engine_->input());
    // Sound holds with the game while the window is away.
    engine_->audio().SetDevicePaused(window_->paused());
    if (!window_->paused() && !closed()) engine_->Frame(std::min(dt, kMaxFrame));
    times_.logic_ms = MsSince(t0);
}

bool PlaySession::Render(const std::string* screenshot) {
    auto t0 = Clock::now();
    int vsync = Application::vSyncCount() > 0 ? 1 : 0;
    if (vsync != vsync_) window_->SetVSync(vsync != 0);
    vsync_ = vsync;
    RenderList list = BuildRenderList(engine_->scene(), render_);
    // The picture on screen is this one already: drawing it again would only
    // burn time, so the frame waits its turn instead.
    const bool redraw = window_->TakeRedrawNeeded();
    if (!screenshot && !redraw && list == shown_) {
        times_.draw_ms = MsSince(t0);
        times_.present_ms = 0;
        std::this_thread::sleep_until(shown_at_ + std::chrono::microseconds(16'667));
        shown_at_ = Clock::now();
        return true;
    }
    window_->Draw(list);
    bool ok = true;
    if (screenshot) {
        std::string error;
        ok = window_->SaveScreenshot(*screenshot, error);
        if (!ok) std::fprintf(stderr, "vemra play: cannot write %s: %s\n", screenshot->c_str(), error.c_str());
    }
    times_.draw_ms = MsSince(t0);
    auto t1 = Clock::now();
    window_->Present();
    times_.present_ms = MsSince(t1);
    shown_ = std::move(list);
    shown_at_ = Clock::now();
    return ok;
}

namespace {

// Runs the script's lines, drawing the window between them; waits are played as
// drawn frames of 1/60 s so the script's timing matches a headless run.
int PlayScript(PlaySession& s, const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "vemra play: cannot read %s\n", file.c_str());
        return kRunScriptError;
    }
    Runner runner(s.engine(), std::cout, std::cerr);
    std::string line;
    int number = 0;
    while (std::getline(in, line) && !s.closed()) {
        ++number;
        std::string where = file + ":" + std::to_string(number);
        auto words = SplitCommandLine(line.substr(0, line.find('#')));
        long frames = -1;
        if (words.size() == 2 && (words[0] == "wait" || words[0] == "frames")) {
            char* end = nullptr;
            double v = std::strtod(words[1].c_str(), &end);
            if (*end == '\0' && v >= 0) frames = words[0] == "wait" ? std::lround(v * 60) : std::lround(v);
        }
        if (frames >= 0) {
            for (long i = 0; i < frames && !s.closed(); ++i) {
                s.Update(Engine::kFixedFrame);
                s.Render();
            }
            continue;
        }
        int status = runner.RunLine(line, where);
        if (status != kRunOk) return status;
        if (runner.quitRequested()) break;
        s.Update(0);
        s.Render();
    }
    std::cout.flush();
    return kRunOk;
}

}  // namespace

int RunPlay(const PlayOptions& options) {
    PlaySession session(options);
    std::string error;
    if (!session.Open(error)) {
        std::fprintf(stderr,
                     "vemra play: no display to open a window on (%s); to play headless, run "
                     "`vemra run --script FILE`\n",
                     error.c_str());
        return 1;
    }
    session.Render();
    double startup_ms = session.firstFrameMs();

    if (options.script) {
        int status = PlayScript(session, *options.script);
        if (status != kRunOk) return status;
    }

    std::vector<double> logic, draw, present;
    double shot_at = Time::time() + options.after;
    auto last = Clock::now();
    auto next_frame = last;
    while (!session.closed()) {
        if (session.paused()) {
            // Nothing runs while minimised or in the background, and the clock
            // restarts on return, so no time passes in the game.
            session.window().WaitForEvent(100);
            session.Update(0);
            last = Clock::now();
            continue;
        }
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        session.Update(dt);
        if (session.closed()) break;
        bool shoot = options.screenshot && Time::time() + 1e-9 >= shot_at;
        bool ok = session.Render(shoot ? &*options.screenshot : nullptr);
        if (shoot) return ok ? 0 : 1;
        if (options.stats) {
            logic.push_back(session.lastTimes().logic_ms);
            draw.push_back(session.lastTimes().draw_ms);
            present.push_back(session.lastTimes().present_ms);
            if (static_cast<int>(logic.size()) == kStatsFrames) break;
        }
        // Without vertical sync, the game's frame rate paces the loop.
        int fps = Application::targetFrameRate();
        if (Application::vSyncCount() == 0 && fps > 0) {
            next_frame += std::chrono::nanoseconds(1'000'000'000LL / fps);
            if (next_frame < Clock::now()) next_frame = Clock::now();
            std::this_thread::sleep_until(next_frame);
        }
    }
    if (options.stats) {
        std::printf("startup: %.1f ms from process start to the first presented frame (%s)\n",
                    startup_ms, session.window().rendererName().c_str());
        // Presenting waits for the display when vertical sync is on, so it is
        // counted apart from drawing.
        std::printf("frames: %zu  logic median %.3f ms p99 %.3f ms  draw median %.3f ms p99 %.3f ms"
                    "  present median %.3f ms p99 %.3f ms\n",
                    logic.size(), Percentile(logic, 0.5), Percentile(logic, 0.99),
                    Percentile(draw, 0.5), Percentile(draw, 0.99), Percentile(present, 0.5),
                    Percentile(present, 0.99));
    }
    return 0;
}

int RunPlayCommand(const std::vector<std::string>& args, const std::optional<std::string>&) {
    PlayOptions options;
    std::string error;
    if (!ParsePlayArgs(args, options, error)) {
        std::fprintf(stderr, "vemra play: %s\n", error.c_str());
        return 2;
    }
    if (!options.screenshot && options.after > 0) {
        std::fprintf(stderr, "vemra play: --after goes with --screenshot\n");
        return 2;
    }
    return RunPlay(options);
}

}  // namespace vemra
