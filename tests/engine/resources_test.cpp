/*
 * Checks that text is read only from beneath the data root, and how that root is chosen. Each test
 * runs on a fresh temporary tree with one file inside the root and one beside it; SetUp installs
 * the root as an override, and TearDown drops it before the tree is deleted. The log is checked
 * too: loads that succeed add nothing to it, while refusals and failures are logged.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "engine/log.h"

namespace vemra {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        Debug::Clear();
        // mkdtemp writes the final name over the X's, so it needs a mutable buffer.
        std::string pattern = (fs::temp_directory_path() / "vemra-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        root_ = base_ / "data";
        fs::create_directories(root_ / "text");
        std::ofstream(root_ / "text" / "system.xml") << "<root>テキスト</root>";
        std::ofstream(base_ / "secret.txt") << "outside";
        Resources::SetDataRoot(root_);
    }
    void TearDown() override {
        Resources::SetDataRoot({});
        std::error_code ec;
        fs::remove_all(base_, ec);
        Debug::SetEcho(true);
    }

    fs::path base_;
    fs::path root_;
};

TEST_F(ResourcesTest, LoadsTextUnderTheDataRoot) {
    EXPECT_EQ(Resources::LoadText("text/system.xml"), "<root>テキスト</root>");
    EXPECT_EQ(Resources::LoadText("text/./system.xml"), "<root>テキスト</root>");
    EXPECT_TRUE(Debug::Lines().empty());
    EXPECT_EQ(Resources::LoadText("text/missing.xml"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("text"), std::nullopt) << "a folder is no text";
    EXPECT_EQ(Debug::Lines().size(), 2u);
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheDataRoot) {
    // The last entry is given its length, 21, to keep its inner NUL; cut at that NUL it would name
    // text/system.xml, which exists.
    const std::string refused[] = {
        "",
        "../secret.txt",
        "text/../../secret.txt",
        "text/..",
        (base_ / "secret.txt").string(),
        "/etc/passwd",
        std::string("text/system.xml\0.png", 21),
    };
    for (const auto& path : refused) {
        SCOPED_TRACE(path);
        Debug::Clear();
        EXPECT_EQ(Resources::LoadText(path), std::nullopt);
        ASSERT_EQ(Debug::Lines().size(), 1u);
        EXPECT_NE(Debug::Lines()[0].find("refused"), std::string::npos);
    }
}

TEST_F(ResourcesTest, DataRootComesFromOverrideThenEnvironmentThenBuild) {
    const char* old = std::getenv("VEMRA_DATA");
    // Copied before the setenv below, which may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";

    setenv("VEMRA_DATA", base_.c_str(), 1);
    EXPECT_EQ(Resources::DataRoot(), root_) << "the override wins";
    Resources::SetDataRoot({});
    EXPECT_EQ(Resources::DataRoot(), base_);
    EXPECT_EQ(Resources::LoadText("secret.txt"), "outside");
    unsetenv("VEMRA_DATA");
    EXPECT_EQ(Resources::DataRoot(), fs::path(VEMRA_DATA_DIR));

    if (old) setenv("VEMRA_DATA", saved.c_str(), 1);
}

}  // namespace
}  // namespace vemra
