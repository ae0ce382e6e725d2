// Dear ImGui over the window, for the makers' panels: it starts with the window's context and
// takes the pointer and keys only while its panels are drawn.
#pragma once

#include <SDL.h>

#include "desktop/gl_window.h"

namespace fw::desktop {

class ImGuiLayer {
public:
    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    bool Init(const GlWindow& window);
    void Process(const SDL_Event& e);
    bool WantsMouse() const;
    bool WantsKeyboard() const;

    // Starts a frame of panels when `active`; the caller then builds them and calls EndFrame.
    bool BeginFrame(bool active);
    void EndFrame();

private:
    bool up_ = false;
    bool active_ = false;
};

}  // namespace fw::desktop
