// The SDL window with its OpenGL 3.3 core context: multisampled where that is cheap, with
// vsync where the driver offers it.
#pragma once

#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace fw::desktop {

// Starts SDL's video system on a real display. SDL would fall back to its offscreen driver
// when there is none and run an invisible game; that driver is only taken when
// SDL_VIDEODRIVER names it. False, with the reason in one line, when no display is there.
bool StartVideo(std::string& why);

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // False, with the reason, when there is no display or no such context.
    bool Open(int width, int height, std::string& why);

    // In screen points, where mouse events are.
    glm::vec2 WindowSize() const;
    // In pixels, where drawing is.
    glm::ivec2 DrawableSize() const;
    SDL_Window* window() const { return window_; }
    SDL_GLContext context() const { return context_; }
    // The driver took a swap interval; whether it really waits is another matter.
    bool vsync() const { return vsync_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoUp_ = false;
    bool vsync_ = false;
};

}  // namespace fw::desktop
