// The built program: bad arguments are refused with exit code 2, a broken factory file stops it
// with exit code 1 naming the file and field, and a short run prints its JSON report.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/test_support.h"

namespace {

namespace fs = std::filesystem;
using fw::platform::testing::ReadFile;
using fw::platform::testing::TempDir;

// Runs the built program through the shell and judges it from outside, by its exit code and by
// what it writes to standard output and standard error. RunProgram starts one process, waits for
// it and packs both texts and the code into an Outcome, which the cases then check. Cases that
// need files, locks or a broken asset folder set them up in a temporary folder before the run and
// pass its path as an argument or an environment variable. The save cases also look at what the
// run left in that folder.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

Outcome RunProgram(const std::string& args, const std::string& env = "") {
    const fs::path program = fs::path(FW_TEST_BINARY_DIR) / "fillworks";
    EXPECT_TRUE(fs::exists(program)) << "build the fillworks program first: " << program;
    // A folder of its own: ctest runs the cases in parallel.
    const TempDir tmp;
    // The environment text comes first so that the shell takes NAME='value' as an assignment for
    // this one process. The program and output paths are quoted, but args is not: the shell splits
    // it into words, so a caller must quote a path that may hold spaces.
    const std::string cmd = env + " '" + program.string() + "' " + args + " >'" +
                            (tmp / "out").string() + "' 2>'" + (tmp / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    Outcome o;
    // std::system returns a wait status, not the exit code, so the code has to be taken out of it.
    // If the shell did not exit normally, the result is -1, which matches none of the codes
    // expected here.
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = ReadFile(tmp / "out");
    o.err = ReadFile(tmp / "err");
    return o;
}

class BadArgumentsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadArgumentsTest, ExitWithTwoAndSayWhy) {
    const Outcome o = RunProgram(GetParam());
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_NE(o.err.find("fillworks: "), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty());
}

// The nan cases stand beside the negative ones because nan compares false with every bound, so a
// plain "less than zero" test would let it through. /dev/zero never reaches its end, so reading it
// whole would not finish.
INSTANTIATE_TEST_SUITE_P(Cases, BadArgumentsTest,
                         ::testing::Values("", "sim --seconds -1", "sim --seconds", "sim --step 2",
                                           "sim --step 0", "sim --seed abc", "sim --seed -4",
                                           "sim --autoplay=maybe", "sim --frobnicate", "sim extra",
                                           "sim --input /nonexistent/input.txt",
                                           "sim --seconds nan", "sim --step nan",
                                           "sim --seconds inf", "play --seconds nan",
                                           "sim --input /dev/zero", "sim --remote-config /dev/zero",
                                           "sim --compare greedy", "sim --compare greedy,fast",
                                           "sim --compare greedy,no-ads --data-dir /tmp/x",
                                           "sim --away -1", "sim --away nan"));

// Outside files that would block for ever (a FIFO) or fill the memory (a huge file) are refused
// at once, with the reason.
TEST(SimCliTest, FifosAndHugeFilesAreRefused) {
    const TempDir dir;
    // Nothing ever opens the other end, so a program that simply opened this path for reading
    // would hang, and the test with it.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // 1 << 20 is 1048576, so the file holds 1048577 spaces. The unnamed stream closes at the end
    // of the statement, which puts the bytes in the file before the program runs.
    std::ofstream(dir / "big.json") << std::string((1 << 20) + 1, ' ');
    const struct {
        std::string args;
        const char* reason;
    } cases[] = {
        {"sim --input " + (dir / "fifo").string(), "not a regular file"},
        {"sim --remote-config " + (dir / "fifo").string(), "not a regular file"},
        {"play --remote-config " + (dir / "fifo").string(), "not a regular file"},
        {"sim --remote-config " + (dir / "big.json").string(), "over the limit"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunProgram(c.args);
        EXPECT_EQ(o.code, 2) << c.args << o.err;
        EXPECT_NE(o.err.find(c.reason), std::string::npos) << c.args << o.err;
    }
}

TEST(SimCliTest, SecondCopyOnOneDataFolderSaysTheSaveIsInUse) {
    const TempDir dir;
    // The test plays the first copy by holding the lock itself. A flock lock belongs to the opened
    // file, so the program's own open of the same path conflicts with it, and the lock must stay
    // held until the run is over.
    const int fd = open((dir / "prefs.db.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const Outcome o = RunProgram("sim --seconds 1 --data-dir " + dir.path().string());
    close(fd);
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_NE(o.err.find("in use by another copy of the game"), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty());
    // The refusal has to come before a save is created.
    EXPECT_FALSE(fs::exists(dir / "prefs.db"));
}

// A save SQLite cannot open for writing (here its log path is taken by a folder, which even
// root cannot get past) is shown read-only, left as it was, and the run ends with exit code 1.
TEST(SimCliTest, SaveThatCannotBeWrittenIsKeptAndTheRunFails) {
    const TempDir dir;
    const std::string dataDir = " --data-dir " + dir.path().string();
    ASSERT_EQ(RunProgram("sim --seconds 5 --autoplay" + dataDir).code, 0);
    // Taken after a good run, so the later comparison covers the bytes of a real save.
    const std::string before = ReadFile(dir / "prefs.db");
    fs::create_directory(dir / "prefs.db-wal");
    const Outcome o = RunProgram("sim --seconds 5 --autoplay --json" + dataDir);
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_NE(o.err.find("loaded read-only"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("final save failed"), std::string::npos) << o.err;
    EXPECT_EQ(ReadFile(dir / "prefs.db"), before);
}

TEST(SimCliTest, ShortRunPrintsTheReport) {
    const Outcome o = RunProgram("sim --seconds 2 --autoplay --json");
    ASSERT_EQ(o.code, 0) << o.err;
    const auto j = nlohmann::json::parse(o.out);
    // Two seconds at the default step make 2 * 60 = 120 frames.
    EXPECT_EQ(j["frames"], 120);
    EXPECT_EQ(j["purchases"].at(0)["what"], "line 0 Bottler");
}

TEST(SimCliTest, HelpNamesTheClockOfSeconds) {
    const Outcome o = RunProgram("sim --help");
    ASSERT_EQ(o.code, 0);
    EXPECT_NE(o.out.find("player's clock"), std::string::npos) << o.out;
}

TEST(SimCliTest, ComparedProfilesGoIntoOneReport) {
    const TempDir dir;
    const fs::path page = dir / "report.html";
    const Outcome o = RunProgram("sim --seconds 20 --compare greedy,no-ads --json --report '" +
                                 page.string() + "'");
    ASSERT_EQ(o.code, 0) << o.err;
    const auto j = nlohmann::json::parse(o.out);
    // One array entry for each profile, in the order given on the command line.
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0]["profile"], "greedy");
    EXPECT_EQ(j[1]["profile"], "no-ads");
    const std::string html = ReadFile(page);
    for (const char* profile : {"greedy", "no-ads"})
        EXPECT_NE(html.find(std::string("data-series='balance' data-profile='") + profile),
                  std::string::npos)
            << profile;
}

TEST(SimCliTest, BrokenFactoryFileStopsTheGame) {
    const TempDir assets;
    fs::create_directories(assets / "factories");
    std::ofstream(assets / "factories" / "factory1.json")
        << R"({"buildIndex": 1, "sceneIdx": 0, "totalProductCount": "three", "lines": []})";
    const Outcome o =
        RunProgram("sim --seconds 1", "FILLWORKS_ASSETS='" + assets.path().string() + "'");
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("factory1.json: totalProductCount: must be a whole number"),
              std::string::npos)
        << o.err;
}

}  // namespace
