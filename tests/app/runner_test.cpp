/*
 * Drives the script runner with string streams in place of files and the console, and checks its
 * exit statuses, error messages, frame counts and printed output. Whole scripts go through
 * RunScript, which builds a new engine each time; the tests that need state to carry over from one
 * line to the next call RunLine on a single runner.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/runner.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace vemra {
namespace {

struct Result {
    int status;
    std::string out, err;
};

// The name given to Run is the prefix of the error messages, as in "t.vr:2:" for the second line.
Result RunScript(const std::string& script) {
    Engine engine;
    std::ostringstream out, err;
    Runner runner(engine, out, err);
    std::istringstream in(script);
    int status = runner.Run(in, "t.vr");
    return {status, out.str(), err.str()};
}

TEST(RunnerTest, ExitStatusAndMessagesNameTheLine) {
    struct Case {
        const char* script;
        int status;
        const char* err;
    };
    // The err text is looked for as a substring, so a row with an empty one checks the status
    // alone. The last row shows that nothing after quit is run.
    const Case cases[] = {
        {"# nothing but a comment\n\nwait 0.5\nframes 3\n", kRunOk, ""},
        {"wait 1\nfly away\n", kRunScriptError, "t.vr:2: unknown command 'fly'"},
        {"tap nowhere/at/all\n", kRunScriptError, "t.vr:1: no active object at 'nowhere/at/all'"},
        {"wait soon\n", kRunScriptError, "t.vr:1: wait needs seconds"},
        {"frames 1.5\n", kRunScriptError, "t.vr:1: frames needs a whole number"},
        // Counts no frame counter can hold are refused, not run as nothing.
        {"frames 1e30\n", kRunScriptError, "t.vr:1: frames needs a whole number"},
        {"wait 1e30\n", kRunScriptError, "t.vr:1: wait needs seconds"},
        {"quit\nfly away\n", kRunOk, ""},
    };
    for (const auto& c : cases) {
        Result r = RunScript(c.script);
        EXPECT_EQ(r.status, c.status) << c.script;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

TEST(RunnerTest, WaitAdvancesSixtyFramesASecond) {
    Engine engine;
    std::ostringstream out, err;
    Runner runner(engine, out, err);
    EXPECT_EQ(runner.RunLine("wait 1.5", "t:1"), kRunOk);
    // 1.5 seconds at 60 frames each is 90; the 10 frames of the next command bring the same
    // counter to 100.
    EXPECT_EQ(Time::frameCount(), 90);
    EXPECT_EQ(runner.RunLine("frames 10  # a comment", "t:2"), kRunOk);
    EXPECT_EQ(Time::frameCount(), 100);
}

TEST(RunnerTest, LogPrintsLinesSinceLastLog) {
    Engine engine;
    std::ostringstream out, err;
    Runner runner(engine, out, err);
    Debug::SetEcho(false);
    // The log is static, so lines from earlier tests are dropped before the one expected here.
    Debug::Clear();
    Debug::Log("first");
    runner.RunLine("log", "t:1");
    runner.RunLine("log", "t:2");
    EXPECT_EQ(out.str(), "first\n");
}

TEST(RunnerTest, DumpIsOneJsonLine) {
    Engine engine;
    GameObject::Create("a");
    std::ostringstream out, err;
    Runner runner(engine, out, err);
    runner.RunLine("dump", "t:1");
    const std::string text = out.str();
    auto doc = Json::parse(text);
    EXPECT_EQ(doc["objects"][0]["path"], "a");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST(RunnerTest, QuotedWordsKeepSpaces) {
    // The quotes are removed and keep their words together, while the double space before 3 yields
    // no empty word.
    EXPECT_EQ(SplitCommandLine(R"(set name "two words"  3)"),
              (std::vector<std::string>{"set", "name", "two words", "3"}));
}

}  // namespace
}  // namespace vemra
