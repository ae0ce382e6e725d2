// The window front end end to end, rendered offscreen: the demo floor's picture, the ImGui hook,
// the frame-time line and the advert overlay.
#include "desktop/play.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>

#include "desktop/demo_scene.h"
#include "engine/input_script.h"
#include "engine/runtime.h"
#include "platform/service_host.h"

// Mesa's driver leaves allocations behind when a GL context is torn down, and they cannot be
// told apart from ours (its modules are unloaded by then), so this program skips leak checks.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace fw::desktop {
namespace {

// Can this machine make an OpenGL 3.3 core context at all? Probed apart from RunPlay so that a
// broken renderer fails the tests instead of skipping them.
bool CanMakeContext(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
    if (c == nullptr) why = SDL_GetError();
    if (c) SDL_GL_DeleteContext(c);
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return c != nullptr;
}

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, &stbi_image_free};

    // Screen points have their origin at the bottom left; PNG rows run top-down.
    glm::vec3 At(glm::vec2 screen) const {
        const int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
        const int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
        const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    int CountIn(const Rect& r, auto&& predicate) const {
        int n = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
                n += predicate(At({x, y})) ? 1 : 0;
        return n;
    }
};

Picture Load(const std::filesystem::path& path) {
    Picture p;
    int channels = 0;
    p.pixels.reset(stbi_load(path.string().c_str(), &p.width, &p.height, &channels, 3));
    return p;
}

// A lit surface keeps its hue: the pixel is the colour scaled by some brightness.
::testing::AssertionResult LooksLike(glm::vec3 pixel, glm::vec3 color) {
    const float k = glm::dot(pixel, color) / glm::dot(color, color);
    const float off = glm::length(pixel - k * color);
    if (k > 0.55f && k < 1.35f && off < 0.07f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << pixel.r << ", " << pixel.g << ", "
                                         << pixel.b << ") brightness " << k << " off by " << off;
}

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string why;
        if (!CanMakeContext(why)) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << why;
        host_ = platform::MakeMemoryServiceHost(7);
        runtime_ = std::make_unique<Runtime>(host_->services());
        runtime_->SetBuildList(DemoBuildList());
        host_->ads.Initialize(nullptr);
    }

    std::filesystem::path Output(const char* name) {
        const auto dir = std::filesystem::path(FW_TEST_BINARY_DIR) / "desktop";
        std::filesystem::create_directories(dir);
        std::filesystem::remove(dir / name);
        return dir / name;
    }

    std::unique_ptr<platform::MemoryServiceHost> host_;
    std::unique_ptr<Runtime> runtime_;
};

TEST_F(PlayTest, DemoFloorShowsItsFloorHudAndSigns) {
    PlayOptions options;
    options.frames = 120;
    options.screenshot = Output("demo.png");
    ASSERT_EQ(RunPlay(*runtime_, options), 0);
    const Picture pic = Load(options.screenshot);
    ASSERT_NE(pic.pixels, nullptr);
    ASSERT_EQ(pic.width, 540);
    ASSERT_EQ(pic.height, 960);
    const glm::vec2 screen = runtime_->screenSize();

    // Not blank: the picture holds far more than the clear colour.
    const Rect all{{0, 0}, screen};
    const glm::vec3 background(demo::kBackground);
    const int scene =
        pic.CountIn(all, [&](glm::vec3 p) { return glm::length(p - background) > 0.1f; });
    EXPECT_GT(scene, pic.width * pic.height / 2);

    // Open floor, including where a hidden sphere and a disabled cube would stand.
    const Camera* camera = runtime_->mainCamera();
    ASSERT_NE(camera, nullptr);
    for (glm::vec3 floor : {glm::vec3(0, 0, 8), glm::vec3(0, 1, 0), glm::vec3(-4, 0, 3)}) {
        const glm::vec3 s = camera->WorldToScreenPoint(floor, screen);
        EXPECT_TRUE(LooksLike(pic.At(s), glm::vec3(demo::kFloor)))
            << "floor at " << floor.x << ", " << floor.y << ", " << floor.z;
    }

    // The money label holds white glyph pixels.
    GameObject* label = runtime_->Find(demo::kMoneyLabel);
    ASSERT_NE(label, nullptr);
    Rect money;
    ASSERT_TRUE(UiSystem::ScreenRect(*label, screen, money));
    const int ink = pic.CountIn(
        money, [](glm::vec3 p) { return glm::all(glm::greaterThan(p, glm::vec3(0.9f))); });
    EXPECT_GT(ink, static_cast<int>(money.size().x * money.size().y * 0.03f));

    // A floor sign's yellow letters are drawn where the sign lies.
    GameObject* sign = runtime_->Find("Sign");
    ASSERT_NE(sign, nullptr);
    Rect signRect;
    ASSERT_TRUE(UiSystem::ScreenRect(*sign, screen, signRect));
    const int letters =
        pic.CountIn(signRect, [](glm::vec3 p) { return p.r > 0.8f && p.g > 0.7f && p.b < 0.5f; });
    EXPECT_GT(letters, 20);
}

TEST_F(PlayTest, PanelHookRunsEveryFrameAndStatsLineIsPrinted) {
    PlayOptions options;
    options.frames = 12;
    options.stats = true;
    int calls = 0;
    options.drawPanels = [&] {
        ++calls;
        ImGui::Begin("Maker");
        ImGui::Text("frame %d", calls);
        ImGui::End();
    };
    ::testing::internal::CaptureStdout();
    const int rc = RunPlay(*runtime_, options);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(calls, 12);
    EXPECT_THAT(out, ::testing::ContainsRegex(
                         "frame_ms p50=[0-9.]+ p90=[0-9.]+ p99=[0-9.]+ max=[0-9.]+ frames=12 "
                         "fps=[0-9.]+ cap=60 vsync=(on|off)\n"));
}

TEST_F(PlayTest, RewardedVideoCoversTheWindowWithCountdownAndClose) {
    PlayOptions options;
    options.frames = 40;
    options.screenshot = Output("rewarded.png");
    int frame = 0;
    bool shown = false;
    options.drawPanels = [&] {
        if (++frame == 20 && host_->ads.IsRewardedAvailable()) {
            host_->ads.ShowRewarded([](platform::RewardedResult) {});
            shown = true;
        }
    };
    ASSERT_EQ(RunPlay(*runtime_, options), 0);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(host_->ads.IsShowing());
    const Picture pic = Load(options.screenshot);
    ASSERT_NE(pic.pixels, nullptr);
    // The corners are the overlay's near-black, not the sky.
    EXPECT_LT(glm::length(pic.At({4, 4})), 0.2f);
    EXPECT_LT(glm::length(pic.At({4, static_cast<float>(pic.height - 200)})), 0.2f);
}

// Scripted taps press the makers' panels too, and a wheel turned over a panel stays there.
TEST_F(PlayTest, ScriptedClickPressesAPanelButtonAndTheWheelOverItLeavesTheGame) {
    // A 200 x 100 button at (40, 40) from the window's top left; the script's points are
    // drawable pixels from the bottom left, here the same size as the window.
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        InputScript::Parse("4 move 140 870\n"
                           "6 down 140 870\n"
                           "8 up 140 870\n",
                           script, error))
        << error;
    PlayOptions options;
    options.frames = 30;
    options.input = &script;
    int frame = 0, presses = 0, touchesAfterWheel = 0;
    bool hovered = false;
    options.drawPanels = [&] {
        ++frame;
        ImGui::SetNextWindowPos(ImVec2(32, 32));
        ImGui::Begin("Scripted", nullptr,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize);
        if (ImGui::Button("Press me", ImVec2(200, 100))) ++presses;
        ImGui::End();
        if (frame == 14) {
            hovered = ImGui::GetIO().WantCaptureMouse;
            SDL_Event wheel{};
            wheel.type = SDL_MOUSEWHEEL;
            wheel.wheel.y = -3;
            wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            SDL_PushEvent(&wheel);
        }
        if (frame > 14)
            touchesAfterWheel = std::max(touchesAfterWheel, runtime_->input().touchCount());
    };
    ASSERT_EQ(RunPlay(*runtime_, options), 0);
    EXPECT_EQ(presses, 1);
    ASSERT_TRUE(hovered) << "the scripted pointer rests on the panel";
    EXPECT_EQ(touchesAfterWheel, 0) << "no pinch fingers for the game";
}

// SDL would fall back to its offscreen driver on a machine without a display and run a game no
// one can see; only an explicit SDL_VIDEODRIVER=offscreen may render without one.
TEST(PlayWithoutDisplayTest, NoDisplayServerIsNoDisplayUnlessOffscreenIsAsked) {
    const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
        unsetenv(names[i]);
    }
    std::string why;
    EXPECT_FALSE(DisplayAvailable(why));
    EXPECT_THAT(why, ::testing::HasSubstr("SDL_VIDEODRIVER=offscreen"));
    EXPECT_EQ(why.find('\n'), std::string::npos) << "one line";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_TRUE(DisplayAvailable(why)) << why;
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            setenv(names[i], saved[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST(PlayWithoutDisplayTest, SaysWhyAndRunPlayFailsCleanly) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string why;
    EXPECT_FALSE(DisplayAvailable(why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find('\n'), std::string::npos) << "one line";
    Runtime runtime{platform::Services{}};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunPlay(runtime, PlayOptions{}), 2);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::StartsWith("play: "));
    if (previous)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace fw::desktop
