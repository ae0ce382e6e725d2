// The window front end's frame loop: poll input, step the runtime, draw, once per frame.
#include "desktop/play.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <SDL.h>
#include <fmt/format.h>
#include <imgui.h>
#include <spdlog/spdlog.h>

#include "desktop/ad_overlay.h"
#include "desktop/font_atlas.h"
#include "desktop/frame_drawer.h"
#include "desktop/frame_pacer.h"
#include "desktop/frame_stats.h"
#include "desktop/game_pointer_router.h"
#include "desktop/gl_api.h"
#include "desktop/gl_window.h"
#include "desktop/imgui_layer.h"
#include "desktop/rumble_haptics.h"
#include "desktop/scene_collector.h"
#include "desktop/scene_renderer.h"
#include "desktop/screenshot.h"
#include "desktop/scripted_events.h"
#include "desktop/sdl_input.h"
#include "desktop/sound.h"
#include "desktop/ui_batch.h"
#include "desktop/ui_painter.h"
#include "desktop/widget_input.h"

namespace fw::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// RunPlay sets up a window, the GL entry points, a font, the renderers and the optional ImGui,
// sound and rumble, and then loops. Each pass drains SDL events, passes pause changes on to the
// runtime, steps it once, draws, and swaps. Pointer events pass through PointerRouter before the
// game sees them, while DrawFrame paints the scene and then one interface batch. The locals are
// declared so that whatever uses the GL context is destroyed before the Window that owns it. The
// runtime outlives the call, so the pointers lent to it are taken back at the end.
constexpr float kFirstFrameSeconds = 1.0f / 60.0f;
constexpr int kMinimisedWaitMs = 100;

// ImGui's panels take a press before the game's own order of the advert overlay and widgets.
class PointerRouter final : public PointerCapture {
public:
    PointerRouter(Runtime& runtime, const ImGuiLayer& imgui, AdOverlay& overlay,
                  WidgetInput& widgets)
        : imgui_(imgui), game_(runtime, overlay, widgets) {}
    void Rebind(Runtime& runtime) { game_.Rebind(runtime); }

    bool Capture(const PointerEvent& e) override {
        if (e.kind == PointerEvent::Kind::Down && imgui_.WantsMouse()) return true;
        return game_.Capture(e);
    }

private:
    const ImGuiLayer& imgui_;
    GamePointerRouter game_;
};

// One play session, from the window opening to the quit. The loop is Open, then Tick once per
// frame, then Finish, so each frame reads as one step. Members are made in the order a start needs
// them and go in reverse, so the GL objects go before their context.
class PlayLoop {
public:
    PlayLoop(Runtime& runtime, const PlayOptions& options)
        : runtime_(&runtime),
          options_(options),
          overlay_(dynamic_cast<platform::SimulatedAdService*>(runtime.services().ads)),
          router_(runtime, imgui_, overlay_, widgets_),
          stats_(std::make_unique<FrameStats>()),
          pacer_(options.fps) {}

    // 0, or the exit code of a start that failed (2: no window, context, font or shader).
    int Open();
    // One frame; false once the loop is over (closed, or its budget spent).
    bool Tick();
    // Draws the picture if the run ended early, tells the game it quits; the exit code.
    int Finish();

private:
    int OpenGraphics();
    void ConnectDevices();
    void AttachDevices();
    void DetachDevices();
    void Restart();
    void PollInput();
    void Handle(const SDL_Event& e);
    void HandleWindowEvent(Uint8 event);
    void FollowPause();
    // Returns the seconds since the start.
    double StepRuntime();
    void DrawPanels();
    void Present();
    glm::ivec2 SyncSize();
    void TakeScreenshot(glm::ivec2 size);

    Runtime* runtime_;  // replaced when the game restarts on an imported save
    const PlayOptions& options_;
    GlWindow window_;
    FontAtlas font_;
    std::unique_ptr<Frame> frame_;
    ImGuiLayer imgui_;
    MixerSink sound_;
    bool soundOpen_ = false;
    platform::Haptics* previousHaptics_ = nullptr;
    std::optional<RumbleHaptics> rumble_;
    SdlInput input_;
    WidgetInput widgets_;
    AdOverlay overlay_;
    PointerRouter router_;
    std::unique_ptr<FrameStats> stats_;
    FramePacer pacer_;
    std::unique_ptr<ScriptedEvents> scripted_;

    Clock::time_point start_;
    Clock::time_point last_;
    bool firstFrame_ = true;
    bool running_ = true, minimised_ = false, focused_ = true, paused_ = false, devPanel_ = false;
    int frames_ = 0;
    bool budgetSpent_ = false;  // the frame or time budget ended the run
    int exitCode_ = 0;
    GLsync inFlight_ = nullptr;
};

int PlayLoop::Open() {
    if (const int code = OpenGraphics(); code != 0) return code;
    if (!imgui_.Init(window_)) spdlog::warn("play: ImGui could not start; panels are off");
    ConnectDevices();
    SyncSize();
    if (runtime_->activeSceneIndex() < 0 && runtime_->sceneCount() > 0) {
        runtime_->LoadScene(std::clamp(options_.scene, 0, runtime_->sceneCount() - 1));
    }
    start_ = Clock::now();
    last_ = start_;
    if (options_.input != nullptr) {
        scripted_ = std::make_unique<ScriptedEvents>(*options_.input);
        imgui_.FeedPointerFromEvents(true);
    }
    return 0;
}

int PlayLoop::OpenGraphics() {
    std::string why;
    if (!window_.Open(std::max(options_.width, 64), std::max(options_.height, 64), why)) {
        fmt::print(stderr, "play: {}\n", why);
        return 2;
    }
    const char* missing = nullptr;
    if (!gl::Load(&SDL_GL_GetProcAddress, missing)) {
        fmt::print(stderr, "play: OpenGL entry point {} is missing\n", missing);
        return 2;
    }
    const std::string renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    spdlog::info("play: {} on {}", reinterpret_cast<const char*>(gl::GetString(GL_VERSION)),
                 renderer);
    const bool software = renderer.find("llvmpipe") != std::string::npos ||
                          renderer.find("softpipe") != std::string::npos ||
                          renderer.find("SwiftShader") != std::string::npos;
    if (!font_.Load(FontAtlas::FindDefaultFont(), why)) {
        fmt::print(stderr, "play: {} (install fonts-dejavu-core)\n", why);
        return 2;
    }
    frame_ = std::make_unique<Frame>(font_);
    if (!frame_->sceneRenderer.Init(why) || !frame_->batch.InitGpu(font_, why)) {
        fmt::print(stderr, "play: shader: {}\n", why);
        return 2;
    }
    frame_->sceneRenderer.SetShadows(options_.shadows == PlayOptions::Shadows::On ||
                                     (options_.shadows == PlayOptions::Shadows::Auto && !software));
    return 0;
}

// Sound and rumble stand in for the runtime's until Finish.
void PlayLoop::ConnectDevices() {
    std::string why;
    soundOpen_ = sound_.Open(why);
    if (!soundOpen_) spdlog::info("play: no audio device ({}); running silent", why);
    AttachDevices();
}

void PlayLoop::AttachDevices() {
    if (soundOpen_) runtime_->audio().sink = &sound_;
    previousHaptics_ = runtime_->services().haptics;
    rumble_.emplace(previousHaptics_);
    runtime_->services().haptics = &*rumble_;
}

void PlayLoop::DetachDevices() {
    runtime_->audio().sink = nullptr;
    runtime_->services().haptics = previousHaptics_;
}

// The window, its context and devices stay; the game behind them is a new run.
void PlayLoop::Restart() {
    DetachDevices();
    runtime_ = &options_.restart();
    router_.Rebind(*runtime_);
    widgets_ = WidgetInput();  // what it held belonged to the old run
    AttachDevices();
    SyncSize();
    paused_ = false;
    firstFrame_ = true;
}

bool PlayLoop::Tick() {
    const Clock::time_point frameStart = Clock::now();
    PollInput();
    FollowPause();
    if (!running_) return false;
    if (minimised_) {
        SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);
        last_ = Clock::now();  // the time away is not one long frame
        return true;
    }

    const glm::ivec2 size = SyncSize();
    const double seconds = StepRuntime();
    DrawFrame(*runtime_, *frame_, widgets_, overlay_, size, seconds);
    if (imgui_.BeginFrame(static_cast<bool>(options_.drawPanels) || devPanel_)) {
        DrawPanels();
        imgui_.EndFrame();
    }
    ++frames_;
    if ((options_.frames > 0 && frames_ >= options_.frames) ||
        (options_.seconds > 0.0 && seconds >= options_.seconds)) {
        TakeScreenshot(size);
        budgetSpent_ = true;
        running_ = false;
    }
    Present();
    if (running_ && options_.restartPending && options_.restartPending()) Restart();
    const Clock::time_point presented = Clock::now();
    stats_->Add(std::chrono::duration<double, std::milli>(presented - frameStart).count());
    // A window in the background shows nothing the player looks at: half the rate will do.
    const double wait =
        pacer_.WaitAfter(std::chrono::duration<double>(presented - start_).count(), !focused_);
    if (running_ && wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    return running_;
}

int PlayLoop::Finish() {
    if (inFlight_ != nullptr) gl::DeleteSync(inFlight_);
    inFlight_ = nullptr;
    // Closed before the frame budget ran out: draw once more for the picture.
    if (!options_.screenshot.empty() && !budgetSpent_) {
        const glm::ivec2 size = SyncSize();
        DrawFrame(*runtime_, *frame_, widgets_, overlay_, size,
                  std::chrono::duration<double>(Clock::now() - start_).count());
        TakeScreenshot(size);
    }
    runtime_->SendApplicationQuit();
    if (options_.stats) {
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        fmt::print("{} fps={:.1f} cap={} vsync={}\n", stats_->Line(),
                   seconds > 0.0 ? static_cast<double>(frames_) / seconds : 0.0, pacer_.cap(),
                   window_.vsync() ? "on" : "off");
    }
    std::fflush(stdout);

    DetachDevices();
    return exitCode_;
}

void PlayLoop::PollInput() {
    widgets_.Revalidate(*runtime_);
    if (scripted_)
        scripted_->Push(frames_, window_.WindowSize(), glm::vec2(window_.DrawableSize()));
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void PlayLoop::Handle(const SDL_Event& e) {
    imgui_.Process(e);
    switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            minimised_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window.event);
            break;
        case SDL_DROPFILE:
            if (options_.fileDropped && e.drop.file != nullptr) options_.fileDropped(e.drop.file);
            SDL_free(e.drop.file);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F1 && e.key.repeat == 0) devPanel_ = !devPanel_;
            if (!imgui_.WantsKeyboard()) input_.Handle(e, runtime_->input(), &router_);
            break;
        case SDL_MOUSEWHEEL:
            // Scrolling a panel must not zoom the game under it.
            if (!imgui_.WantsMouse()) input_.Handle(e, runtime_->input(), &router_);
            break;
        default:
            input_.Handle(e, runtime_->input(), &router_);
            break;
    }
}

void PlayLoop::HandleWindowEvent(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        default:
            break;
    }
}

// The game saves and books its offline time on pause, like a phone app sent away.
void PlayLoop::FollowPause() {
    if (const bool shouldPause = minimised_ || !focused_; shouldPause != paused_) {
        paused_ = shouldPause;
        runtime_->SendApplicationPause(paused_);
    }
}

double PlayLoop::StepRuntime() {
    input_.BeginFrame(runtime_->input());
    const Clock::time_point now = Clock::now();
    const float dt =
        firstFrame_ ? kFirstFrameSeconds : std::chrono::duration<float>(now - last_).count();
    firstFrame_ = false;
    last_ = now;
    runtime_->Step(dt);
    return std::chrono::duration<double>(now - start_).count();
}

void PlayLoop::DrawPanels() {
    if (options_.drawPanels) options_.drawPanels();
    if (!devPanel_) return;
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::Begin("Frame", &devPanel_, ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::Text("frame p50 %.2f ms  max %.2f ms", stats_->Percentile(0.5), stats_->max());
    ImGui::Text("objects %zu  canvases %zu", runtime_->objectCount(),
                runtime_->ui().canvases().size());
    ImGui::Text("instances %zu  mesh draws %d  ui draws %d", frame_->scene.InstanceCount(),
                frame_->sceneRenderer.drawCalls(), frame_->batch.drawCalls());
    ImGui::End();
}

void PlayLoop::Present() {
    SDL_GL_SwapWindow(window_.window());
    // At most one frame in flight: without vsync (offscreen, or a driver that ignores it) a
    // software rasteriser would otherwise queue frames, and their memory, without bound.
    GLsync fence = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (inFlight_ != nullptr) {
        gl::ClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, 100'000'000);
        gl::DeleteSync(inFlight_);
    }
    inFlight_ = fence;
}

glm::ivec2 PlayLoop::SyncSize() {
    const glm::ivec2 drawable = window_.DrawableSize();
    runtime_->SetScreenSize(glm::vec2(drawable));
    runtime_->SetSafeInsets(options_.safeInsets);
    input_.SetViewport(window_.WindowSize(), glm::vec2(drawable));
    overlay_.SetScreenSize(glm::vec2(drawable), options_.safeInsets);
    return drawable;
}

void PlayLoop::TakeScreenshot(glm::ivec2 size) {
    if (options_.screenshot.empty()) return;
    std::string why;
    if (!SaveScreenshot(options_.screenshot, size.x, size.y, why)) {
        fmt::print(stderr, "play: screenshot: {}\n", why);
        exitCode_ = 3;
    }
}

}  // namespace

bool DisplayAvailable(std::string& why) {
    if (!StartVideo(why)) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

int RunPlay(Runtime& runtime, const PlayOptions& options) {
    PlayLoop loop(runtime, options);
    if (const int code = loop.Open(); code != 0) return code;
    while (loop.Tick()) {
    }
    return loop.Finish();
}

}  // namespace fw::desktop
