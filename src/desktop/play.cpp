// The frame loop of the window front end, its window and context, and the ImGui layer.
#include "desktop/play.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <spdlog/spdlog.h>

#include "desktop/ad_overlay.h"
#include "desktop/font_atlas.h"
#include "desktop/frame_stats.h"
#include "desktop/gl_api.h"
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

// Owns the video subsystem, the window and its GL context. The handles stay null until Open fills
// them, so the destructor also copes with an Open that stopped halfway.
class Window {
public:
    ~Window() {
        // Teardown runs opposite to creation: the context belongs to the window, and the window to
        // the video subsystem.
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(int width, int height, std::string& why) {
        // Without this hint SDL would also report mouse clicks as touches, and one click could
        // arrive twice.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = fmt::format("no display: {}", SDL_GetError());
            return false;
        }
        videoUp_ = true;
        // Multisampling first for smooth edges; some drivers refuse it, so retry without.
        for (int samples : {4, 0}) {
            // SDL reads these attributes when it creates the window and the context, so they are
            // set before both and a retry needs a new window, not just a new context.
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
            window_ = SDL_CreateWindow(
                "Fillworks", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (window_ != nullptr) context_ = SDL_GL_CreateContext(window_);
            // A software rasteriser pays for every sample: there the edges are not worth it.
            if (context_ != nullptr && samples > 0 &&
                gl::SoftwareRenderer(&SDL_GL_GetProcAddress)) {
                SDL_GL_DeleteContext(context_);
                context_ = nullptr;
            }
            if (context_ != nullptr) break;
            // Overwritten by each failed pass, so the caller reads the reason from the last one.
            // The window is destroyed too, which leaves both handles null when Open returns false.
            why = fmt::format("no OpenGL 3.3 context: {}", SDL_GetError());
            if (window_ != nullptr) SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (context_ == nullptr) return false;
        SDL_GL_MakeCurrent(window_, context_);
        // Interval -1 asks for adaptive vsync, where a late frame is shown at once; drivers
        // without it return an error and get plain vsync.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        return true;
    }

    glm::vec2 WindowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {w, h};
    }
    // Size in pixels, which on a high-DPI display is larger than WindowSize: a window of 540 by
    // 960 at scale 2 has a drawable of 1080 by 1920. Rendering uses this one, mouse positions the
    // other.
    glm::ivec2 DrawableSize() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {w, h};
    }
    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoUp_ = false;
};

// Wraps ImGui so that the rest of the loop need not know whether it started. While up_ is false,
// Process and Frame do nothing and both Wants methods return false.
class ImGuiLayer {
public:
    ~ImGuiLayer() {
        if (!up_) return;
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }

    bool Init(const Window& window) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // panels open where the code puts them, no stray files
        const std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::error_code ec;
        // The error_code overload keeps a failed lookup from throwing; with no font added, ImGui
        // falls back to its built-in one.
        if (std::filesystem::exists(font, ec)) io.Fonts->AddFontFromFileTTF(font.c_str(), 16.0f);
        ImGui::StyleColorsDark();
        ImGui::GetStyle().WindowRounding = 6.0f;
        if (!ImGui_ImplSDL2_InitForOpenGL(window.window(), window.context())) return false;
        if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
            // Only the SDL half is up at this point, and up_ is still false, so the destructor
            // would not shut it down.
            ImGui_ImplSDL2_Shutdown();
            return false;
        }
        up_ = true;
        return true;
    }

    void Process(const SDL_Event& e) {
        if (up_) ImGui_ImplSDL2_ProcessEvent(&e);
    }
    // active_ is part of the test because ImGui refreshes its capture flags in NewFrame. Once the
    // panels close no new frame begins, and an old flag would go on swallowing input.
    bool WantsMouse() const { return up_ && active_ && ImGui::GetIO().WantCaptureMouse; }
    bool WantsKeyboard() const { return up_ && active_ && ImGui::GetIO().WantCaptureKeyboard; }

    template <class Draw>
    void Frame(bool active, Draw&& draw) {
        // Stored even when nothing is drawn, since events polled before the next frame are judged
        // by it.
        active_ = up_ && active;
        if (!active_) return;
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        draw();
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

private:
    bool up_ = false;
    bool active_ = false;
};

// Who gets a pointer event first: ImGui's panels, then the advert overlay, then an open
// dropdown list or a slider drag; what none of them keeps goes to the game.
class PointerRouter final : public PointerCapture {
public:
    PointerRouter(Runtime& runtime, const ImGuiLayer& imgui, AdOverlay& overlay,
                  WidgetInput& widgets)
        : runtime_(runtime), imgui_(imgui), overlay_(overlay), widgets_(widgets) {}

    bool Capture(const PointerEvent& e) override {
        // Only presses are held back for ImGui. A drag that began in the game still delivers its
        // moves and its release when the pointer crosses a panel.
        if (e.kind == PointerEvent::Kind::Down && imgui_.WantsMouse()) return true;
        if (overlay_.Capture(e)) return true;
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                return widgets_.PointerDown(runtime_, e.position);
            case PointerEvent::Kind::Move:
                return widgets_.PointerMove(runtime_, e.position);
            case PointerEvent::Kind::Up:
                return widgets_.PointerUp(runtime_, e.position);
        }
        return false;
    }

private:
    Runtime& runtime_;
    const ImGuiLayer& imgui_;
    AdOverlay& overlay_;
    WidgetInput& widgets_;
};

// Everything drawn each frame, with its reused buffers.
struct Frame {
    explicit Frame(const FontAtlas& font) : painter(font) {}
    SceneCollector collector;
    SceneDrawList scene;
    SceneRenderer sceneRenderer;
    UiBatch batch;
    UiPainter painter;
};

// Draws one whole frame into the back buffer without swapping, so the caller can still read the
// pixels. With no main camera the scene is skipped, but the interface is painted over a default
// background with an identity view-projection.
void DrawFrame(Runtime& runtime, Frame& f, WidgetInput& widgets, AdOverlay& overlay,
               glm::ivec2 size, double now) {
    gl::Viewport(0, 0, size.x, size.y);
    const Camera* camera = runtime.mainCamera();
    const Color background = camera ? camera->backgroundColor : Color(0.08f, 0.09f, 0.12f, 1.0f);
    gl::ClearColor(background.r, background.g, background.b, 1.0f);
    // glClear obeys the depth mask, so with depth writes left off the old depth values would
    // survive the clear.
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const glm::vec2 screen(size);
    glm::mat4 viewProjection(1.0f);
    if (camera != nullptr) {
        f.collector.Collect(runtime, now, f.scene);
        SceneView view;
        view.view = camera->ViewMatrix();
        view.projection = camera->ProjectionMatrix(screen);
        view.eye = camera->transform().position();
        view.background = background;
        view.viewport = size;
        f.sceneRenderer.Draw(f.scene, view);
        viewProjection = view.projection * view.view;
    }
    // The batch is filled with canvases, then widgets, then the advert overlay, and drawn once.
    // This is the reverse of the order in which PointerRouter offers events, so a change to one
    // order should be matched in the other.
    f.batch.Clear();
    f.painter.PaintCanvases(runtime, screen, viewProjection, f.batch);
    widgets.Paint(runtime, f.painter, f.batch, screen);
    overlay.Paint(f.painter, f.batch, now);
    f.batch.Draw();
}

}  // namespace

// Starts and stops the video subsystem without opening a window. SDL counts these starts, so the
// call does not shut down video that is already in use elsewhere.
bool DisplayAvailable(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = *SDL_GetError() != '\0' ? SDL_GetError() : "the video system did not start";
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

int RunPlay(Runtime& runtime, const PlayOptions& options) {
    std::string why;
    Window window;
    // Sizes below 64 are raised to 64, so a width of 0 or -1 still opens a window.
    if (!window.Open(std::max(options.width, 64), std::max(options.height, 64), why)) {
        fmt::print(stderr, "play: {}\n", why);
        return 2;
    }
    const char* missing = nullptr;
    // Runs after Open because looking up GL functions needs a current context; the gl:: calls
    // below depend on it.
    if (!gl::Load(&SDL_GL_GetProcAddress, missing)) {
        fmt::print(stderr, "play: OpenGL entry point {} is missing\n", missing);
        return 2;
    }
    const std::string renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    spdlog::info("play: {} on {}", reinterpret_cast<const char*>(gl::GetString(GL_VERSION)),
                 renderer);
    // Known software rasterisers are recognised by name in the renderer string. The result only
    // decides the Auto shadow setting; On and Off ignore it.
    const bool software = renderer.find("llvmpipe") != std::string::npos ||
                          renderer.find("softpipe") != std::string::npos ||
                          renderer.find("SwiftShader") != std::string::npos;

    FontAtlas font;
    if (!font.Load(FontAtlas::FindDefaultFont(), why)) {
        fmt::print(stderr, "play: {} (install fonts-dejavu-core)\n", why);
        return 2;
    }
    auto frame = std::make_unique<Frame>(font);
    if (!frame->sceneRenderer.Init(why) || !frame->batch.InitGpu(font, why)) {
        fmt::print(stderr, "play: shader: {}\n", why);
        return 2;
    }
    frame->sceneRenderer.SetShadows(options.shadows == PlayOptions::Shadows::On ||
                                    (options.shadows == PlayOptions::Shadows::Auto && !software));
    ImGuiLayer imgui;
    if (!imgui.Init(window)) spdlog::warn("play: ImGui could not start; panels are off");

    MixerSink sound;
    if (sound.Open(why)) {
        // From here on the runtime holds pointers to locals of this function. The early returns
        // above come before that; a new one added below must first reset the sink and the haptics,
        // as the end of the function does.
        runtime.audio().sink = &sound;
    } else {
        spdlog::info("play: no audio device ({}); running silent", why);
    }
    platform::Haptics* previousHaptics = runtime.services().haptics;
    RumbleHaptics rumble(previousHaptics);
    runtime.services().haptics = &rumble;

    SdlInput input;
    WidgetInput widgets;
    // The cast gives null when the runtime's advert service is of another type.
    AdOverlay overlay(dynamic_cast<platform::SimulatedAdService*>(runtime.services().ads));
    PointerRouter router(runtime, imgui, overlay, widgets);
    auto stats = std::make_unique<FrameStats>();

    // Gives the runtime, the input and the overlay the same pixel size. It runs before the scene
    // loads and again every drawn frame, so a resize needs no event of its own.
    auto syncSize = [&] {
        const glm::ivec2 drawable = window.DrawableSize();
        runtime.SetScreenSize(glm::vec2(drawable));
        input.SetViewport(window.WindowSize(), glm::vec2(drawable));
        overlay.SetScreenSize(glm::vec2(drawable));
        return drawable;
    };
    syncSize();
    if (runtime.activeSceneIndex() < 0 && runtime.sceneCount() > 0) {
        // The index is clamped to the scenes that exist: with three scenes, 7 loads scene 2 and -5
        // loads scene 0. A runtime that already has an active scene keeps it.
        runtime.LoadScene(std::clamp(options.scene, 0, runtime.sceneCount() - 1));
    }

    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    bool firstFrame = true;
    bool running = true, minimised = false, focused = true, paused = false, devPanel = false;
    int frames = 0;
    bool budgetSpent = false;  // the frame or time budget ended the run
    int exitCode = 0;
    auto takeScreenshot = [&](glm::ivec2 size) {
        if (options.screenshot.empty()) return;
        // Reads what was just drawn, so it has to run before the swap, after which the back
        // buffer's content is undefined. A failure only sets the exit code, and the normal
        // shutdown still follows.
        if (!SaveScreenshot(options.screenshot, size.x, size.y, why)) {
            fmt::print(stderr, "play: screenshot: {}\n", why);
            exitCode = 3;
        }
    };
    auto drawPanels = [&] {
        if (options.drawPanels) options.drawPanels();
        if (!devPanel) return;
        ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
        // ImGui clears devPanel through this pointer when the panel's close button is clicked, so
        // F1 and the button share one flag.
        ImGui::Begin("Frame", &devPanel, ImGuiWindowFlags_AlwaysAutoResize);
        ImGui::Text("frame p50 %.2f ms  max %.2f ms", stats->Percentile(0.5), stats->max());
        ImGui::Text("objects %zu  canvases %zu", runtime.objectCount(),
                    runtime.ui().canvases().size());
        ImGui::Text("instances %zu  mesh draws %d  ui draws %d", frame->scene.InstanceCount(),
                    frame->sceneRenderer.drawCalls(), frame->batch.drawCalls());
        ImGui::End();
    };

    std::unique_ptr<ScriptedEvents> scripted;
    if (options.input != nullptr) scripted = std::make_unique<ScriptedEvents>(*options.input);

    GLsync inFlight = nullptr;
    while (running) {
        const Clock::time_point frameStart = Clock::now();
        // Comes before the event loop, so widget state is checked against the runtime before a new
        // event can reach it.
        widgets.Revalidate(runtime);
        if (scripted) scripted->Push(frames, window.WindowSize(), glm::vec2(window.DrawableSize()));
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            imgui.Process(e);
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_APP_DIDENTERBACKGROUND:
                    minimised = true;
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    minimised = false;
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            minimised = true;
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            minimised = false;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            focused = false;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            focused = true;
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_KEYDOWN:
                    // F1 is tested before the keyboard capture, so it can close the panel even
                    // while ImGui has the keys. Auto-repeat is ignored, or holding the key would
                    // flicker the panel.
                    if (e.key.keysym.sym == SDLK_F1 && e.key.repeat == 0) devPanel = !devPanel;
                    // Only key presses are withheld from the game; releases take the default
                    // branch and go through even while a panel has the keyboard.
                    if (!imgui.WantsKeyboard()) input.Handle(e, runtime.input(), &router);
                    break;
                default:
                    input.Handle(e, runtime.input(), &router);
                    break;
            }
        }
        // The game saves and books its offline time on pause, like a phone app sent away.
        if (const bool shouldPause = minimised || !focused; shouldPause != paused) {
            paused = shouldPause;
            runtime.SendApplicationPause(paused);
        }
        if (!running) break;
        if (minimised) {
            // With a null event SDL leaves what arrived in the queue, so the next poll still sees
            // it. The wait keeps a hidden window from spinning the processor.
            SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);
            last = Clock::now();  // the time away is not one long frame
            continue;
        }

        const glm::ivec2 size = syncSize();
        // Sits between the event loop and Step, so the step sees the input gathered in this pass.
        input.BeginFrame(runtime.input());
        const Clock::time_point now = Clock::now();
        const float dt =
            firstFrame ? kFirstFrameSeconds : std::chrono::duration<float>(now - last).count();
        firstFrame = false;
        last = now;
        runtime.Step(dt);

        const double seconds = std::chrono::duration<double>(now - start).count();
        DrawFrame(runtime, *frame, widgets, overlay, size, seconds);
        imgui.Frame(static_cast<bool>(options.drawPanels) || devPanel, drawPanels);
        ++frames;
        // Either budget can end the run, and zero or a negative value turns that one off. With
        // frames set to 1 the counter reaches 1 after the first draw, so exactly one frame is
        // shown.
        if ((options.frames > 0 && frames >= options.frames) ||
            (options.seconds > 0.0 && seconds >= options.seconds)) {
            takeScreenshot(size);
            budgetSpent = true;
            running = false;
        }
        SDL_GL_SwapWindow(window.window());
        // At most one frame in flight: without vsync (offscreen, or a driver that ignores it) a
        // software rasteriser would otherwise queue frames, and their memory, without bound.
        GLsync fence = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (inFlight != nullptr) {
            // Waits for the previous frame's fence, not the one just made, so the GPU can work on
            // one frame while the CPU prepares the next. The limit is in nanoseconds and comes to
            // 100 ms.
            gl::ClientWaitSync(inFlight, GL_SYNC_FLUSH_COMMANDS_BIT, 100'000'000);
            gl::DeleteSync(inFlight);
        }
        inFlight = fence;
        // The sample covers events, step, drawing, swap and the fence wait. Minimised passes leave
        // the loop body earlier and are not counted.
        stats->Add(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
    }
    if (inFlight != nullptr) gl::DeleteSync(inFlight);
    // Closed before the frame budget ran out: draw once more for the picture.
    if (!options.screenshot.empty() && !budgetSpent) {
        const glm::ivec2 size = syncSize();
        DrawFrame(runtime, *frame, widgets, overlay, size,
                  std::chrono::duration<double>(Clock::now() - start).count());
        takeScreenshot(size);
    }
    // Sent while the sound sink and the haptics are still attached, so code that reacts to the
    // quit can use them.
    runtime.SendApplicationQuit();
    if (options.stats) fmt::print("{}\n", stats->Line());
    std::fflush(stdout);

    // sound and rumble are destroyed when this function returns, and the runtime must not keep
    // pointers to them.
    runtime.audio().sink = nullptr;
    runtime.services().haptics = previousHaptics;
    return exitCode;
}

}  // namespace fw::desktop
