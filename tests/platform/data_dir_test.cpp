// The data folder lookup and the log file placed in it.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "platform/data_dir.h"
#include "platform/log.h"
#include "test_support.h"

namespace fw::platform {
namespace {

// Checks how the data folder is picked from two strings, how it is created on disk, and where log
// lines go once logging is set up. The folder tests call free functions and look at their result,
// while the log tests share a fixture, because InitLog changes the process-wide spdlog logger that
// later tests also use. Failures are provoked by putting an ordinary file where a folder is
// needed.
TEST(DataDirTest, FollowsXdgThenHome) {
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data", "/home/p", "/data/fillworks"},
        {"relative/data", "/home/p", "/home/p/.local/share/fillworks"},  // XDG says ignore it
        {"", "/home/p", "/home/p/.local/share/fillworks"},
        {nullptr, "/home/p", "/home/p/.local/share/fillworks"},
        {nullptr, nullptr, ".fillworks"},
        {nullptr, "", ".fillworks"},
    };
    for (const auto& c : cases) EXPECT_EQ(DataDirFor(c.xdg, c.home), c.expected);
}

TEST(DataDirTest, EnsureCreatesNestedFoldersAndReportsFailure) {
    testing::TempDir dir;
    EXPECT_TRUE(EnsureDataDir(dir / "a" / "b" / "fillworks"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / "fillworks"));
    EXPECT_TRUE(EnsureDataDir(dir / "a" / "b" / "fillworks")) << "an existing folder is fine";
    testing::WriteFile(dir / "file", "x");
    testing::LogCapture log;
    // The plain file blocks both calls: it can be neither the parent of the data folder nor the
    // data folder itself. Together they account for the two error lines counted below.
    EXPECT_FALSE(EnsureDataDir(dir / "file" / "fillworks"));
    EXPECT_FALSE(EnsureDataDir(dir / "file"));
    EXPECT_EQ(log.Lines("error").size(), 2u);
}

class LogTest : public ::testing::Test {
protected:
    std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    // Runs before the members are destroyed, so the default logger no longer points into dir when
    // dir goes.
    ~LogTest() override { spdlog::set_default_logger(previous); }
    testing::TempDir dir;
};

TEST_F(LogTest, WritesTheFileAndCanBeReinitialised) {
    InitLog(dir / "", false);
    spdlog::info("first folder");
    std::filesystem::create_directory(dir / "second");
    InitLog(dir / "second", false);
    spdlog::warn("second folder");  // warnings flush at once
    // Reaches only the logger installed last, so the info line in the first file must already have
    // been written out by the second InitLog.
    spdlog::default_logger()->flush();
    EXPECT_NE(testing::ReadFile(dir / "fillworks.log").find("first folder"), std::string::npos);
    const std::string second = testing::ReadFile(dir / "second" / "fillworks.log");
    EXPECT_NE(second.find("second folder"), std::string::npos);
    EXPECT_EQ(second.find("first folder"), std::string::npos);
}

TEST_F(LogTest, UnwritableFolderFallsBackToStderr) {
    testing::WriteFile(dir / "file", "x");
    ::testing::internal::CaptureStderr();
    // Capturing starts before this call so that the fallback notice is caught as well as the later
    // messages.
    InitLog(dir / "file", false);
    spdlog::error("still heard");
    ReportProblem("told once");
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("logging to stderr only"), std::string::npos) << text;
    EXPECT_NE(text.find("still heard"), std::string::npos);
    // The first and last positions agree only if there is no second copy.
    EXPECT_EQ(text.find("told once"), text.rfind("told once")) << "not printed twice";
}

}  // namespace
}  // namespace fw::platform
