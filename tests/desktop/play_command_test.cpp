// The real program in a window without a display server: `fillworks play` draws the first
// factory, its last frame shows the floor and the money label, and scripted taps reach it.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

struct Picture {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    ~Picture() { stbi_image_free(px); }
    const unsigned char* At(int x, int y) const {
        return px + (static_cast<size_t>(y) * w + x) * 3;
    }
};

// Share of pixels in the rectangle (fractions of the picture) that pass `test`.
template <class Test>
double Share(const Picture& p, double x0, double y0, double x1, double y1, Test test) {
    int hits = 0, total = 0;
    for (int y = static_cast<int>(y0 * p.h); y < static_cast<int>(y1 * p.h); ++y) {
        for (int x = static_cast<int>(x0 * p.w); x < static_cast<int>(x1 * p.w); ++x) {
            hits += test(p.At(x, y)) ? 1 : 0;
            ++total;
        }
    }
    return total > 0 ? static_cast<double>(hits) / total : 0.0;
}

int RunProgram(const std::string& env, const std::string& args, std::string& out, double& secs);

class PlayCommandTest : public ::testing::Test {
protected:
    PlayCommandTest()
        : dir_(fs::temp_directory_path() /
               ("fillworks-play-test-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(dir_);
    }
    ~PlayCommandTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs `fillworks play` on a fresh save with `extra` arguments and loads its screenshot;
    // false when this machine has no GL context.
    bool Shoot(const std::string& extra, Picture& p) {
        const fs::path program = fs::path(FW_TEST_BINARY_DIR) / "fillworks";
        EXPECT_TRUE(fs::exists(program)) << program;
        const fs::path shot = dir_ / "shot.png";
        // Mesa's driver leaves allocations behind at exit, which a sanitised build would report
        // as a failure of the program itself.
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen '" +
                                program.string() + "' play --frames 120 --data-dir '" +
                                (dir_ / "data").string() + "' --screenshot '" + shot.string() +
                                "' " + extra + " >'" + (dir_ / "log").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 1 || WEXITSTATUS(status) == 2) return false;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        int channels = 0;
        p.px = stbi_load(shot.c_str(), &p.w, &p.h, &channels, 3);
        EXPECT_NE(p.px, nullptr) << "no screenshot at " << shot;
        return p.px != nullptr;
    }

    fs::path dir_;
};

TEST_F(PlayCommandTest, FirstFactoryScreenshotShowsFloorAndMoney) {
    Picture p;
    if (!Shoot("", p)) GTEST_SKIP() << "no GL context on this machine";
    EXPECT_EQ(p.w, 540);
    EXPECT_EQ(p.h, 960);

    // Not blank: the picture has both light and dark parts.
    const double dark =
        Share(p, 0, 0, 1, 1, [](const unsigned char* c) { return c[0] + c[1] + c[2] < 200; });
    const double light =
        Share(p, 0, 0, 1, 1, [](const unsigned char* c) { return c[0] + c[1] + c[2] > 500; });
    EXPECT_GT(dark, 0.01);
    EXPECT_GT(light, 0.05);

    // The concrete floor fills much of the middle of the view.
    const auto floorLike = [](const unsigned char* c) {
        return std::abs(c[0] - 201) < 40 && std::abs(c[1] - 206) < 40 &&
               std::abs(c[2] - 212) < 40 && c[2] >= c[0];
    };
    EXPECT_GT(Share(p, 0.1, 0.3, 0.9, 0.8, floorLike), 0.2);

    // The money label at the top centre has white text on its dark bar.
    const auto white = [](const unsigned char* c) {
        return c[0] > 220 && c[1] > 220 && c[2] > 220;
    };
    EXPECT_GT(Share(p, 0.3, 0.01, 0.7, 0.1, white), 0.005);
}

// A scripted tap takes the mouse's road: the settings button opens its white card mid-screen.
TEST_F(PlayCommandTest, ScriptedTapOpensTheSettings) {
    const fs::path script = dir_ / "tap.txt";
    // The settings button sits at the top right; script points count from the bottom left.
    std::ofstream(script) << "30 down 495 903\n32 up 495 903\n";
    const auto card = [](const unsigned char* c) { return c[0] > 235 && c[1] > 235 && c[2] > 235; };
    Picture before;
    if (!Shoot("", before)) GTEST_SKIP() << "no GL context on this machine";
    EXPECT_LT(Share(before, 0.2, 0.35, 0.8, 0.65, card), 0.2);
    Picture after;
    ASSERT_TRUE(Shoot("--input '" + script.string() + "'", after));
    EXPECT_GT(Share(after, 0.2, 0.35, 0.8, 0.65, card), 0.5);
}

// The settings panel's import takes import-save.json from the data folder and restarts the game
// on it in the same window; the game then plays and keeps the imported save.
TEST_F(PlayCommandTest, ImportFromTheDataFolderRestartsTheGameOnIt) {
    fs::create_directories(dir_ / "data");
    std::ofstream(dir_ / "data" / "import-save.json")
        << R"({"format":"fillworks-save","version":1,"keys":{)"
        << R"("coinCount":{"type":"float","value":987654},"imported":{"type":"int","value":1}}})";
    const fs::path script = dir_ / "tap.txt";
    // Settings at the top right, then "Import save" right of the card's middle.
    std::ofstream(script) << "30 down 495 903\n32 up 495 903\n50 down 342 425\n52 up 342 425\n";
    Picture p;
    if (!Shoot("--input '" + script.string() + "'", p)) GTEST_SKIP() << "no GL context here";
    EXPECT_TRUE(fs::exists(dir_ / "data" / "import-save.json.done"));
    std::string out;
    double secs = 0.0;
    ASSERT_EQ(
        RunProgram("", "sim --seconds 0.1 --json --data-dir '" + (dir_ / "data").string() + "'",
                   out, secs),
        0)
        << out;
    EXPECT_THAT(out, ::testing::ContainsRegex("\"balance\": 98[0-9]{4}"));
}

// Runs the program with `args` under `env` and a 20 s limit; its exit status and output.
int RunProgram(const std::string& env, const std::string& args, std::string& out, double& secs) {
    const fs::path program = fs::path(FW_TEST_BINARY_DIR) / "fillworks";
    const fs::path log = fs::temp_directory_path() / ("fillworks-run-" + std::to_string(getpid()));
    const std::string cmd = "env " + env + " ASAN_OPTIONS=detect_leaks=0 timeout 20 '" +
                            program.string() + "' " + args + " >'" + log.string() + "' 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(cmd.c_str());
    secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream in(log);
    out.assign(std::istreambuf_iterator<char>(in), {});
    fs::remove(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PlayCommandTest, WithoutADisplayPlaySaysSoInOneLineAndStops) {
    std::string out;
    double secs = 0.0;
    const int code = RunProgram("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                "play --data-dir '" + (dir_ / "data").string() + "'", out, secs);
    EXPECT_NE(code, 0);
    EXPECT_NE(code, 124) << "still running when the time limit hit";
    EXPECT_LT(secs, 5.0);
    EXPECT_THAT(out, ::testing::HasSubstr("no display"));
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

TEST(FillworksVersionTest, PrintsTheVersion) {
    std::string out;
    double secs = 0.0;
    EXPECT_EQ(RunProgram("", "--version", out, secs), 0);
    EXPECT_THAT(out, ::testing::MatchesRegex("fillworks [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

}  // namespace
