/*
 * Calls the save command in-process, with the standard streams redirected, and checks both
 * directions of the conversion between save text and JSON. Status 0 means success, 1 a save text
 * that cannot be decoded, and 2 bad JSON input or bad usage.
 */
#include "app/save_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/save_codec.h"
#include "core/status_json.h"

namespace vemra {
namespace {

struct Result {
    int status;
    std::string out, err;
};

// The argv pointers lead into args, which is held by value and so lives through the call. The old
// stream buffers must be put back before returning, because the replacements are locals.
Result RunSave(std::vector<std::string> args, const std::string& input = "") {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::istringstream in(input);
    std::ostringstream out, err;
    auto* old_in = std::cin.rdbuf(in.rdbuf());
    auto* old_out = std::cout.rdbuf(out.rdbuf());
    auto* old_err = std::cerr.rdbuf(err.rdbuf());
    int status = RunSaveCommand(static_cast<int>(argv.size()), argv.data());
    std::cin.rdbuf(old_in);
    std::cout.rdbuf(old_out);
    std::cerr.rdbuf(old_err);
    return {status, out.str(), err.str()};
}

TEST(SaveCommand, DecodeAndEncodeRoundTrip) {
    UserStatus s;
    s.step_count = 42;
    s.kanamori_index = 2;
    s.girl_dead[4] = true;
    const std::string text = EncodeSaveText(s);

    Result d = RunSave({"decode", text});
    ASSERT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(d.err, "");
    Json j = Json::parse(d.out);
    // Counts the top-level fields, so adding or removing a saved field means changing this number.
    EXPECT_EQ(j.size(), 75u);
    EXPECT_EQ(j["step_count"], 42);
    EXPECT_EQ(j["girl_dead"][4], true);

    // The text is piped in with a line end, which must not change the result.
    Result from_stdin = RunSave({"decode", "-"}, text + "\n");
    EXPECT_EQ(from_stdin.status, 0);
    EXPECT_EQ(from_stdin.out, d.out);

    Result e = RunSave({"encode"}, d.out);
    ASSERT_EQ(e.status, 0) << e.err;
    // Encoding the decoded JSON must give back the very same text, not just an equivalent save.
    EXPECT_EQ(e.out, text + "\n");
}

TEST(SaveCommand, Failures) {
    Result bad = RunSave({"decode", "AAAA"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(bad.err.rfind("DEC ERROR: ", 0), 0u);
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1);

    Json j = StatusToJson(UserStatus{});
    // A complete status with one field removed, so only that field can be the cause.
    j.erase("pod_crashed");
    Result missing = RunSave({"encode"}, j.dump());
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("missing field pod_crashed"), std::string::npos);

    j = StatusToJson(UserStatus{});
    j["ev_level"] = "four";
    Result typed = RunSave({"encode"}, j.dump());
    EXPECT_EQ(typed.status, 2);
    EXPECT_NE(typed.err.find("field ev_level"), std::string::npos);

    EXPECT_EQ(RunSave({"encode"}, "{not json").status, 2);
    EXPECT_EQ(RunSave({}).status, 2);
    EXPECT_EQ(RunSave({"decode"}).status, 2);
    EXPECT_EQ(RunSave({"frobnicate"}).status, 2);
}

}  // namespace
}  // namespace vemra
