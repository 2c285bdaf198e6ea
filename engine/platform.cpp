/*
 * Checks links and starts the system browser for them, and records share sheets while passing
 * their text to an installed clipboard sink. Both halves keep their data in one function-local
 * static reached through state(), with no lock around it. A link goes through the scheme and
 * character check first, is then remembered, and reaches a new process only if the desktop flag is
 * on. The two Reset functions each clear their own half of that state.
 */
#include "engine/platform.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log.h"

namespace vemra {

namespace {

struct PlatformState {
    std::string last_url;
    bool desktop = false;
    std::optional<Share::Sheet> last_sheet;
    std::function<void(const std::string&)> clipboard;
};

PlatformState& state() {
    static PlatformState s;
    return s;
}

constexpr std::string_view kSchemes[] = {"https://", "itms-apps://"};

void ReportErrno(int fd) {
    int error = errno;
    [[maybe_unused]] ssize_t n = write(fd, &error, sizeof error);
}

// Runs `xdg-open url` with the link as its only argument: no shell ever sees it.
// The browser runs in a grandchild that init adopts, so no zombie is left behind;
// a close-on-exec pipe reports whether the exec itself worked.
std::string LaunchBrowser(const std::string& url) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::strerror(errno);
    char program[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};

    pid_t child = fork();
    if (child < 0) {
        // Saved first because close may overwrite errno.
        int error = errno;
        close(fds[0]);
        close(fds[1]);
        return std::strerror(error);
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild < 0) {
            ReportErrno(fds[1]);
            _exit(1);
        }
        if (grandchild == 0) {
            setsid();
            int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (devnull >= 0) dup2(devnull, STDIN_FILENO);
            execvp(program, argv);
            ReportErrno(fds[1]);
            _exit(127);
        }
        _exit(0);
    }

    // The parent must drop its own write end, or the read below would never see end of file when
    // the exec succeeds.
    close(fds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = read(fds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    // A full int means a fork or exec in the children failed, and it carries that errno. A
    // successful exec closes the last write end, so read returns 0 and the empty string reports
    // success.
    if (n == static_cast<ssize_t>(sizeof error)) return std::strerror(error);
    return {};
}

}  // namespace

bool Platform::IsOpenableURL(std::string_view url) {
    bool known = false;
    for (std::string_view scheme : kSchemes) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) known = true;
    }
    if (!known) return false;
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) return false;
    }
    return true;
}

bool Platform::OpenURL(std::string_view url) {
    if (!IsOpenableURL(url)) {
        std::string shown;
        for (char c : url) {
            auto byte = static_cast<unsigned char>(c);
            shown += (byte < 0x20 || byte == 0x7f) ? '?' : c;
        }
        Debug::Log("OpenURL: refused \"" + shown + "\"");
        return false;
    }
    auto& s = state();
    s.last_url = std::string(url);
    // With the desktop off, an accepted link still counts as opened and stays readable through
    // lastOpenedURL; a failed launch below leaves it recorded too.
    if (!s.desktop) return true;
    std::string error = LaunchBrowser(s.last_url);
    if (!error.empty()) {
        Debug::Log("OpenURL: cannot start xdg-open: " + error);
        return false;
    }
    return true;
}

const std::string& Platform::lastOpenedURL() { return state().last_url; }
void Platform::SetDesktopEnabled(bool enabled) { state().desktop = enabled; }
bool Platform::desktopEnabled() { return state().desktop; }

void Platform::Reset() {
    state().last_url.clear();
    state().desktop = false;
}

bool Share::Open(std::string_view subject, std::string_view text, std::string_view link,
                 std::string_view image) {
    auto& s = state();
    // Stored before the sink check, so last() returns the sheet even when Open returns false.
    s.last_sheet = Sheet{std::string(subject), std::string(text), std::string(link),
                         std::string(image)};
    if (!s.clipboard) return false;
    s.clipboard(ClipboardText(text, link));
    return true;
}

const std::optional<Share::Sheet>& Share::last() { return state().last_sheet; }

std::string Share::ClipboardText(std::string_view text, std::string_view link) {
    std::string out(text);
    if (!text.empty() && !link.empty()) out += '\n';
    out += link;
    return out;
}

void Share::SetClipboardSink(std::function<void(const std::string&)> sink) {
    state().clipboard = std::move(sink);
}

void Share::Reset() {
    state().last_sheet.reset();
    state().clipboard = nullptr;
}

}  // namespace vemra
