// The frame loop of the browser front end, its canvas and context, and the page's events.
#include "web/web_front.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "desktop/ad_overlay.h"
#include "desktop/font_atlas.h"
#include "desktop/frame_drawer.h"
#include "desktop/game_pointer_router.h"
#include "desktop/gl_api.h"
#include "desktop/scene_renderer.h"
#include "desktop/ui_batch.h"
#include "desktop/ui_painter.h"
#include "desktop/widget_input.h"
#include "platform/simulated_ad_service.h"
#include "web/frame_pacer.h"
#include "web/page_hooks.h"
#include "web/web_input.h"

namespace fw::web {
namespace {

namespace gl = desktop::gl;

// Step length for a frame with no earlier frame to measure from: the first one, and the first
// after the page was hidden.
constexpr float kFirstFrameSeconds = 1.0f / 60.0f;

// WebGL functions are plain imports here: the loader hands out their addresses by name.
void* WebGlProc(const char* name) {
#define FW_GL_MATCH(fn) \
    if (std::strcmp(name, "gl" #fn) == 0) return reinterpret_cast<void*>(&::gl##fn);
    // Expands to one comparison for each listed function, so an entry GetString answers to
    // "glGetString". A name not on the list falls through to nullptr.
    FW_GL_FUNCTIONS(FW_GL_MATCH)
#undef FW_GL_MATCH
    return nullptr;
}

// clang-format off
// The unmasked renderer name where the browser tells it; a CPU rasteriser (SwiftShader,
// llvmpipe) pays for every sample of multisampling.
EM_JS(int, fw_webgl_software, (), {
    const ext = GLctx.getExtension('WEBGL_debug_renderer_info');
    const name = String(GLctx.getParameter(ext ? ext.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER));
    return /SwiftShader|llvmpipe|softpipe|software/i.test(name) ? 1 : 0;
});
// The shallow clone keeps the id and other attributes, so a selector that uses them still finds
// the canvas. Listeners added from script are not cloned, so this has to run before the event
// callbacks are registered.
EM_JS(void, fw_replace_canvas, (const char* selector), {
    const old = document.querySelector(UTF8ToString(selector));
    const fresh = old.cloneNode(false);
    old.parentNode.replaceChild(fresh, old);
    Module.canvas = fresh;
});
// The page's safe-area insets of the canvas in CSS pixels: 0 top, 1 right, 2 bottom, 3 left.
EM_JS(double, fw_page_safe_inset, (int edge), {
    return Module.fwSafe ? Module.fwSafe.insets[edge] : 0;
});
EM_JS(void, fw_page_frame_done, (double ms, double stepMs, int first), {
    if (Module.fwFrameDone) Module.fwFrameDone(ms, stepMs, !!first);
});
// clang-format on

}  // namespace

// Everything the loop and the event callbacks share. Its address is their user pointer, so it
// lives on the heap and must not move.
struct WebFront::State {
    State(Runtime& rt, WebFrontOptions o)
        : runtime(rt),
          options(o),
          frame(font),
          overlay(dynamic_cast<platform::SimulatedAdService*>(rt.services().ads)),
          router(rt, overlay, widgets) {}

    Runtime& runtime;
    WebFrontOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    // Declaration order matters from here to router: frame is built from font, and router from
    // overlay and widgets, so each must come after what it refers to.
    desktop::FontAtlas font;
    desktop::Frame frame;
    desktop::WidgetInput widgets;
    desktop::AdOverlay overlay;
    desktop::GamePointerRouter router;
    WebInput input;
    glm::ivec2 drawable{0};
    glm::vec2 css{1.0f};
    FramePacer pacer;
    std::unique_ptr<PageHooks> hooks;
    // Both are in milliseconds; lastFrameMs belongs to the last drawn frame, not the last
    // callback.
    double startMs = 0.0, lastFrameMs = 0.0;
    bool firstFrame = true, hidden = false, paused = false, quit = false;
    int frames = 0;

    glm::ivec2 SyncSize();
    void Draw(double nowSeconds);
    bool Frame(double timeMs);
    void SetHidden(bool hide);
    void Quit();
};

// Matches the canvas's pixel buffer to its size on the page and passes the result to the runtime,
// input and overlay. A 390 by 844 canvas at ratio 3 draws at 1170 by 2532, and a top inset of 47
// CSS pixels becomes 141.
glm::ivec2 WebFront::State::SyncSize() {
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size(options.canvas, &w, &h);
    // Never below one drawn pixel per CSS pixel, even when the page is zoomed out.
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
    const glm::ivec2 want(std::max(1, static_cast<int>(std::lround(w * ratio))),
                          std::max(1, static_cast<int>(std::lround(h * ratio))));
    // Setting a canvas's size clears it and reallocates its buffer even when the size is the same,
    // so this is done only on a change.
    if (want != drawable) {
        emscripten_set_canvas_element_size(options.canvas, want.x, want.y);
        drawable = want;
    }
    // A canvas with no layout reports 0 by 0; the floor of 1 keeps the division below finite.
    css = glm::vec2(std::max(w, 1.0), std::max(h, 1.0));
    runtime.SetScreenSize(glm::vec2(drawable));
    const glm::vec2 perCss = glm::vec2(drawable) / css;
    runtime.SetSafeInsets({static_cast<float>(fw_page_safe_inset(0)) * perCss.y,
                           static_cast<float>(fw_page_safe_inset(1)) * perCss.x,
                           static_cast<float>(fw_page_safe_inset(2)) * perCss.y,
                           static_cast<float>(fw_page_safe_inset(3)) * perCss.x});
    input.SetViewport(css, glm::vec2(drawable));
    // Reads the insets back from the runtime, so it must follow SetSafeInsets.
    overlay.SetScreenSize(glm::vec2(drawable), runtime.safeInsets());
    return drawable;
}

void WebFront::State::Draw(double now) {
    desktop::DrawFrame(runtime, frame, widgets, overlay, drawable, now);
}

// Runs one animation-frame callback. Returning false ends the loop for good, so a hidden page or a
// callback the pacer skips still returns true to be called again.
bool WebFront::State::Frame(double timeMs) {
    if (quit) return false;
    if (hidden) return true;
    if (!pacer.Due(timeMs)) return true;
    const double begin = emscripten_get_now();
    SyncSize();
    // Skipped callbacks return before lastFrameMs is updated, so the step covers their time too:
    // on a 90 Hz display steps alternate between about 22 and 11 ms.
    const float dt =
        firstFrame ? kFirstFrameSeconds : static_cast<float>((timeMs - lastFrameMs) / 1000.0);
    const bool first = firstFrame;
    firstFrame = false;
    lastFrameMs = timeMs;
    widgets.Revalidate(runtime);
    input.BeginFrame(runtime.input());
    runtime.Step(dt);
    const double stepped = emscripten_get_now();
    Draw((timeMs - startMs) / 1000.0);
    ++frames;
    // The second figure runs from the same start, so it includes sizing and input as well as the
    // step. With begin at 100, stepped at 104 and the end at 109, the page is told 9 and 4,
    // leaving 5 for drawing.
    fw_page_frame_done(emscripten_get_now() - begin, stepped - begin, first ? 1 : 0);
    return true;
}

// The page going to the background is the app's pause: the game saves and books its offline
// time; coming back resumes without counting the time away as one long frame.
void WebFront::State::SetHidden(bool hide) {
    // A repeated event with the same state must not pause or resume the game twice.
    if (hide == hidden) return;
    hidden = hide;
    // Presses are cancelled before the game hears of the pause, since their release may never
    // reach the canvas while the page is away.
    if (hide) input.CancelAll(runtime.input());
    if (hide != paused) {
        paused = hide;
        runtime.SendApplicationPause(paused);
        // No frame runs while the page is hidden, so whatever the pause handlers changed is
        // committed here.
        runtime.services().prefs->CommitDirty();
    }
    if (!hide) {
        // Also makes the next frame report itself to the page as a first one, so the page gets
        // that flag after each return and not just once.
        firstFrame = true;
        pacer.Restart();
    }
}

// The quit handlers run before Save so that values they set are part of it. The flag makes this
// happen once and stops the loop at its next callback.
void WebFront::State::Quit() {
    if (quit) return;
    quit = true;
    runtime.SendApplicationQuit();
    runtime.services().prefs->Save();
}

namespace {

WebFront::State& Of(void* user) {
    return *static_cast<WebFront::State*>(user);
}

EM_BOOL OnFrame(double timeMs, void* user) {
    return Of(user).Frame(timeMs) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    WebFront::State& s = Of(user);
    // Only the left button plays. Moves are let through first because their button field does not
    // say which button is held. Other buttons return false, which leaves the browser its default
    // action.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const WebInput::Phase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebInput::Phase::Down
                                  : type == EMSCRIPTEN_EVENT_MOUSEUP ? WebInput::Phase::Up
                                                                     : WebInput::Phase::Move;
    // Target coordinates are CSS pixels from the canvas's corner; SetViewport gave the input both
    // sizes needed to convert them.
    s.input.Mouse(phase, glm::vec2(e->targetX, e->targetY), s.runtime.input(), &s.router);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    WebFront::State& s = Of(user);
    const WebInput::Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebInput::Phase::Down
                                  : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebInput::Phase::Move
                                  : type == EMSCRIPTEN_EVENT_TOUCHEND  ? WebInput::Phase::Up
                                                                       : WebInput::Phase::Cancel;
    // The list also holds fingers this event is not about. With two down and one moving, only the
    // one marked changed is passed on.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        s.input.Finger(phase, t.identifier, glm::vec2(t.targetX, t.targetY), s.runtime.input(),
                       &s.router);
    }
    // Taken here, so the page neither scrolls, zooms nor makes mouse events of it.
    return EM_TRUE;
}

// A line of a mouse wheel is about 100 pixels in DOM units; a notch is one line.
EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* user) {
    const double lines = e->deltaMode == DOM_DELTA_PIXEL  ? e->deltaY / 100.0
                         : e->deltaMode == DOM_DELTA_LINE ? e->deltaY / 3.0
                                                          : e->deltaY;
    // DOM deltas are positive when scrolling down, so the sign is turned: 200 pixels down arrives
    // as -2.
    Of(user).input.Wheel(static_cast<float>(-lines));
    return EM_TRUE;
}

// A held key counts once, as its repeats are dropped. Returning false leaves the browser's own
// shortcuts working.
EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    if (e->repeat) return EM_FALSE;
    Of(user).input.Key(e->key, Of(user).runtime.input());
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    Of(user).SetHidden(e->hidden != 0);
    return EM_FALSE;
}

// A null result lets the page close without asking the player to confirm.
const char* OnUnload(int, const void*, void* user) {
    Of(user).Quit();
    return nullptr;
}

}  // namespace

WebFront::WebFront(Runtime& runtime, WebFrontOptions options)
    : state_(std::make_unique<State>(runtime, options)) {}

WebFront::~WebFront() {
    if (state_->context != 0) emscripten_webgl_destroy_context(state_->context);
}

// Sets up in order of need: context, GL functions, font, shaders, size, scene, and only then
// events and the loop, so no callback meets a half-built state. On failure it returns false with
// the reason in why, and no callback has been registered.
bool WebFront::Start(std::string& why) {
    State& s = *state_;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // Both attempts share the attributes and differ only in antialiasing.
    const auto createContext = [&](bool antialias) {
        attributes.antialias = antialias ? EM_TRUE : EM_FALSE;
        s.context = emscripten_webgl_create_context(s.options.canvas, &attributes);
        if (s.context <= 0) {
            why = "this browser offers no WebGL 2";
            return false;
        }
        // The renderer query and the GL calls that follow work on the current context.
        emscripten_webgl_make_context_current(s.context);
        return true;
    };
    // The renderer's name can be read only from a live context, so the antialiased one is made
    // first and given up if it proves to be software.
    if (!createContext(true)) return false;
    // Smooth edges on a graphics chip; on a software rasteriser they would triple the frame.
    // A canvas keeps its first context's attributes, so the plain one needs a new canvas.
    if (fw_webgl_software() != 0) {
        emscripten_webgl_destroy_context(s.context);
        fw_replace_canvas(s.options.canvas);
        if (!createContext(false)) return false;
        spdlog::info("web: software rasteriser; multisampling off");
    }
    const char* missing = nullptr;
    if (!gl::Load(&WebGlProc, missing)) {
        why = fmt::format("WebGL entry point {} is missing", missing);
        return false;
    }
    const auto* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    spdlog::info("web: {} on {}", reinterpret_cast<const char*>(gl::GetString(GL_VERSION)),
                 renderer ? renderer : "?");
    if (!s.font.Load(desktop::FontAtlas::FindDefaultFont(), why)) return false;
    // InitGpu takes the font, so the font has to be loaded by now.
    if (!s.frame.sceneRenderer.Init(why) || !s.frame.batch.InitGpu(s.font, why)) {
        why = "shader: " + why;
        return false;
    }
    // Shadows cost more than the rest of a frame on a phone's or a software rasteriser.
    s.frame.sceneRenderer.SetShadows(false);

    // Comes before LoadScene so the scene starts with the real screen size and insets.
    s.SyncSize();
    if (s.runtime.activeSceneIndex() < 0 && s.runtime.sceneCount() > 0) {
        // An out-of-range option picks the nearest scene: with five scenes, 9 loads index 4 and -1
        // loads 0.
        s.runtime.LoadScene(std::clamp(s.options.scene, 0, s.runtime.sceneCount() - 1));
    }
    const char* canvas = s.options.canvas;
    // The selector is resolved when each callback is registered, so these land on the replacement
    // canvas if there was one.
    emscripten_set_mousedown_callback(canvas, &s, EM_TRUE, &OnMouse);
    emscripten_set_mouseup_callback(canvas, &s, EM_TRUE, &OnMouse);
    emscripten_set_mousemove_callback(canvas, &s, EM_TRUE, &OnMouse);
    emscripten_set_wheel_callback(canvas, &s, EM_TRUE, &OnWheel);
    emscripten_set_touchstart_callback(canvas, &s, EM_TRUE, &OnTouch);
    emscripten_set_touchmove_callback(canvas, &s, EM_TRUE, &OnTouch);
    emscripten_set_touchend_callback(canvas, &s, EM_TRUE, &OnTouch);
    emscripten_set_touchcancel_callback(canvas, &s, EM_TRUE, &OnTouch);
    // Keys are heard on the window because a canvas gets no key events unless it has focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &s, EM_TRUE, &OnKey);
    emscripten_set_visibilitychange_callback(&s, EM_TRUE, &OnVisibility);
    emscripten_set_beforeunload_callback(&s, &OnUnload);
    // Animation-frame times count from the same origin as this clock, so Draw can subtract one
    // from the other.
    s.startMs = emscripten_get_now();
    // Made this late so the page gets a handle only once the scene is loaded and nothing more can
    // fail.
    s.hooks = std::make_unique<PageHooks>(s.runtime);
    // Only schedules the first callback and returns; the frames themselves run from the browser's
    // event loop.
    emscripten_request_animation_frame_loop(&OnFrame, &s);
    return true;
}

}  // namespace fw::web
