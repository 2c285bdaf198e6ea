/*
 * Holds ParseJson to the behaviour of Json::parse, which serves as the reference, so hardly any
 * expected result is written by hand. One test walks the data directory, one feeds small edge
 * cases, and one compares the error messages for malformed text.
 */
#include "engine/json.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/read_file.h"

namespace vemra {
namespace {

// Every data file reads to the document the library's own reader makes, key order
// and number kinds included.
TEST(JsonTest, EveryDataFileReadsAsTheLibraryReadsIt) {
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(VEMRA_DATA_DIR)) {
        if (e.path().extension() != ".json") continue;
        const auto text = ReadFileText(e.path());
        ASSERT_TRUE(text) << e.path();
        const Json ours = ParseJson(*text);
        const Json theirs = Json::parse(*text);
        EXPECT_EQ(ours, theirs) << e.path();
        // The dumped text also shows differences in key order or number form that the comparison
        // of values may let pass.
        EXPECT_EQ(ours.dump(), theirs.dump()) << e.path();
        ++files;
    }
    // Without this, a wrong or nearly empty data directory would pass, as the loop would have
    // nothing to compare.
    EXPECT_GT(files, 100);
}

TEST(JsonTest, EdgesMatchTheLibrary) {
    // The two long numbers are the largest unsigned and the smallest signed 64-bit integers.
    for (const char* text : {R"({"b": 1, "a": 2, "b": 3})", R"([])", R"({})", R"("x")", R"(-0)",
                             R"(18446744073709551615)", R"(-9223372036854775808)", R"([[[{"a": [{}]}]]])",
                             R"({"k": null, "t": true, "f": false, "s": "\u00e9\n"})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseJson(text).dump(), Json::parse(text).dump());
    }
    const Json dup = ParseJson(R"({"b": 1, "a": 2, "b": 3})");
    EXPECT_EQ(dup.begin().key(), "b");  // first place, last value
    EXPECT_EQ(dup["b"], 3);
}

TEST(JsonTest, MalformedTextThrowsTheLibrarysError) {
    for (const char* text : {"", "{", R"({"a" 1})", "[1,]", "{\"a\": 1} x", "nul", "\"\\q\"", "{\"a\": [1, 2}", "1e400"}) {
        SCOPED_TRACE(text);
        std::string theirs;
        try {
            const Json j = Json::parse(text);
            (void)j;
        } catch (const Json::exception& e) {
            theirs = e.what();
        }
        // An empty message means that the library accepted the text, so the case would prove
        // nothing.
        ASSERT_FALSE(theirs.empty());
        try {
            const Json j = ParseJson(text);
            (void)j;
            ADD_FAILURE() << "no error";
        } catch (const Json::exception& e) {
            EXPECT_EQ(e.what(), theirs);
        }
    }
}

}  // namespace
}  // namespace vemra
