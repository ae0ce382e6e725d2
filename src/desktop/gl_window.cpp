// Window and context creation, with the retry for drivers that refuse multisampling.
#include "desktop/gl_window.h"

#include <fmt/format.h>

#include "desktop/gl_api.h"

#include <cstdlib>
#include <string_view>

namespace fw::desktop {

// Brings up SDL's video system, then a window with an OpenGL context, and takes them down again.
// Open calls StartVideo first, then tries window and context together, with 4 samples and then
// with none, and keeps the first pair that works. The destructor releases whatever Open got as far
// as creating, so a failed Open needs no extra cleanup. When either function returns false, `why`
// holds the reason.
bool StartVideo(std::string& why) {
    constexpr const char* kNoServer =
        "no display server (set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER=offscreen to render "
        "without one)";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool chosen = asked != nullptr && *asked != '\0';
    // Without a Wayland socket to find, its probe can only fail, and says so on stderr.
    if (!chosen && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("XDG_RUNTIME_DIR") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = chosen ? fmt::format("no display: {}", *SDL_GetError() != '\0'
                                                         ? SDL_GetError()
                                                         : "the video system did not start")
                     : kNoServer;
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool fallback = driver != nullptr && (std::string_view(driver) == "offscreen" ||
                                                std::string_view(driver) == "dummy");
    // With the variable unset, landing on "offscreen" means SDL found no display, so it counts as
    // failure; with it set to "offscreen", the same driver is accepted.
    if (fallback && (!chosen || std::string_view(asked) != driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = kNoServer;
        return false;
    }
    return true;
}

GlWindow::~GlWindow() {
    // The context goes before its window, and both before the video system they depend on.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlWindow::Open(int width, int height, std::string& why) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!StartVideo(why)) return false;
    // Set before the window is tried, so the destructor balances the start even if no context
    // comes.
    videoUp_ = true;
    // Multisampling first for smooth edges; some drivers refuse it, so retry without.
    for (int samples : {4, 0}) {
        // SDL reads these attributes when it creates the window and context, so they must be set
        // before both.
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
        if (context_ != nullptr && samples > 0 && gl::SoftwareRenderer(&SDL_GL_GetProcAddress)) {
            // Dropping the context sends the loop to its second pass, where samples is 0 and a
            // software renderer is accepted.
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
        if (context_ != nullptr) break;
        why = fmt::format("no OpenGL 3.3 context: {}", SDL_GetError());
        // The sample count is fixed with the window's pixel format, so the retry needs a new
        // window.
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (context_ == nullptr) return false;
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync (-1) is tried first; where it is refused, plain vsync (1) is.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    return true;
}

glm::vec2 GlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 GlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

}  // namespace fw::desktop
