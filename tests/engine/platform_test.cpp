/*
 * Checks which links Platform::OpenURL accepts, how an accepted link reaches the desktop's opener,
 * and what Share records and copies. Platform, Share and Debug keep their state in static members,
 * so the fixture resets them around each test. Launching is off by default here; one test turns it
 * on with its own xdg-open script first on PATH.
 */
#include "engine/platform.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"

namespace vemra {
namespace {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        // Tests count log lines, so those left by an earlier test must go.
        Debug::Clear();
        Platform::Reset();
        Share::Reset();
    }
    void TearDown() override {
        Platform::Reset();
        Share::Reset();
        Debug::SetEcho(true);
    }
};

TEST_F(PlatformTest, OpenURLAcceptsOnlyWebAndStoreLinks) {
    // The url is a std::string because one case has a NUL byte in the middle, where a C string
    // would end; its length of 11 is given for the same reason. Taken together, the cases ask for
    // an exact lower-case scheme at the very start, something after it, and no spaces, control
    // characters or non-ASCII bytes.
    const struct {
        std::string url;
        bool accepted;
    } cases[] = {
        {"https://example.org/privacy/", true},
        {"itms-apps://apps.example.com/us/app/id123?mt=8", true},
        {"https://x", true},
        {"http://example.org/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://x\n", false},
        {"https://x y", false},
        {"https://x\tfoo", false},
        {std::string("https://x\0y", 11), false},
        {"https://x\x7f", false},
        {"https://exämple.org/", false},
        {"", false},
        {"https://", false},
        {"itms-apps://", false},
        {"HTTPS://example.org/", false},
        {"Itms-Apps://example.org/", false},
        {" https://example.org/", false},
        {"xhttps://example.org/", false},
        {"https:/example.org/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Reset empties the last link, so a refused case must read back as "".
        Platform::Reset();
        Debug::Clear();
        EXPECT_EQ(Platform::OpenURL(c.url), c.accepted);
        EXPECT_EQ(Platform::lastOpenedURL(), c.accepted ? c.url : "");
        // Refusals are logged, and the log line carries no raw control characters.
        ASSERT_EQ(Debug::Lines().size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(Debug::Lines()[0].find('\n'), std::string::npos);
        }
    }
}

TEST_F(PlatformTest, RefusedLinkKeepsThePreviousOne) {
    // ASSERT leaves the test here, before a link is opened.
    ASSERT_FALSE(Platform::desktopEnabled()) << "tests must never start a browser";
    EXPECT_TRUE(Platform::OpenURL("https://a.example/"));
    EXPECT_FALSE(Platform::OpenURL("http://b.example/"));
    EXPECT_EQ(Platform::lastOpenedURL(), "https://a.example/");
}

// The desktop path, with a stand-in xdg-open on PATH that records its arguments.
TEST_F(PlatformTest, DesktopLaunchPassesTheLinkAsOneArgumentWithoutAShell) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the X's in place, so it needs a writable buffer; afterwards pattern holds
    // the real directory name.
    std::string pattern = (fs::temp_directory_path() / "vemra-open-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path dir = pattern;
    fs::path bin = dir / "bin";
    fs::create_directories(bin);
    fs::path out = dir / "args";
    {
        // The inner block closes the stream, so the script is complete on disk before it runs.
        std::ofstream script(bin / "xdg-open");
        // The script writes the number of arguments and the first one. It fills a temporary file
        // and renames it, so the waiting loop below never reads a half-written result.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$VEMRA_TEST_OUT.tmp\"\n"
               << "mv \"$VEMRA_TEST_OUT.tmp\" \"$VEMRA_TEST_OUT\"\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* old_path = std::getenv("PATH");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    std::string saved_path = old_path ? old_path : "";
    // The new directory goes first so that its xdg-open wins; the old entries stay because the
    // script needs mv.
    setenv("PATH", (bin.string() + ":" + saved_path).c_str(), 1);
    setenv("VEMRA_TEST_OUT", out.c_str(), 1);
    fs::path pwned = dir / "pwned";

    Platform::SetDesktopEnabled(true);
    // Shell syntax in a link must reach the browser as text, never run.
    const std::string url = "https://a.example/?q=1&x=$(touch${IFS}" + pwned.string() +
                            ");`touch${IFS}" + pwned.string() + "`|true";
    EXPECT_TRUE(Platform::OpenURL(url));
    // The script runs on its own after OpenURL returns, so the test waits for its file, up to 200
    // times 10 ms, or 2 s.
    for (int i = 0; i < 200 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(args, "1|" + url);
    EXPECT_FALSE(fs::exists(pwned));

    // No browser opener at all: refused with a log line, no crash.
    setenv("PATH", (dir / "empty").c_str(), 1);
    // PATH now names a directory that was never created, so no opener can be found.
    Debug::Clear();
    EXPECT_FALSE(Platform::OpenURL("https://b.example/"));
    EXPECT_EQ(Debug::Lines().size(), 1u);

    // The environment belongs to the whole process, and later tests would inherit the change.
    setenv("PATH", saved_path.c_str(), 1);
    unsetenv("VEMRA_TEST_OUT");
    fs::remove_all(dir);
}

TEST_F(PlatformTest, ShareRecordsTheSheetAndCopiesToTheClipboard) {
    // Headless: recorded, nothing copied, and Open says so.
    EXPECT_FALSE(Share::Open("subject", "text", "link"));
    ASSERT_TRUE(Share::last());
    EXPECT_EQ(Share::last()->image, "");

    std::vector<std::string> clipboard;
    // The sink refers to a local vector, so it must not outlive this test; Reset removes it.
    Share::SetClipboardSink([&](const std::string& text) { clipboard.push_back(text); });
    const std::string body = "\nCan you escape?\n\n[iPhone]\nhttps://a.example/app";
    EXPECT_TRUE(Share::Open("Escape!", "Escape!", body, "shots/share.png"));
    ASSERT_TRUE(Share::last());
    EXPECT_EQ(Share::last()->subject, "Escape!");
    EXPECT_EQ(Share::last()->text, "Escape!");
    EXPECT_EQ(Share::last()->link, body);
    EXPECT_EQ(Share::last()->image, "shots/share.png");
    ASSERT_EQ(clipboard.size(), 1u);
    // Text and link are joined by one newline and the subject is left out. The second newline here
    // is the one that body starts with.
    EXPECT_EQ(clipboard[0], "Escape!\n" + body);

    // An empty half brings no stray newline with it.
    EXPECT_EQ(Share::ClipboardText("", "https://x"), "https://x");
    EXPECT_EQ(Share::ClipboardText("only text", ""), "only text");

    Share::Reset();
    EXPECT_FALSE(Share::Open("s", "t", "l"));
    EXPECT_EQ(clipboard.size(), 1u) << "Reset removes the clipboard";
}

}  // namespace
}  // namespace vemra
