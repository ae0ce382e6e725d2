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
    // For scripted input: its events are pushed onto SDL's queue and never move SDL's own mouse,
    // which the backend reads. ImGui 1.86 has no event queue, so the layer keeps the pointer
    // the events carry and writes it into ImGui's IO after the backend's new frame.
    void FeedPointerFromEvents(bool on) { feedPointer_ = on; }
    bool WantsMouse() const;
    bool WantsKeyboard() const;

    // Starts a frame of panels when `active`; the caller then builds them and calls EndFrame.
    bool BeginFrame(bool active);
    void EndFrame();

private:
    void FeedPointer();

    bool up_ = false;
    bool active_ = false;
    bool feedPointer_ = false;
    bool pointerSeen_ = false;
    float pointerX_ = 0.0f, pointerY_ = 0.0f;  // window coordinates, as ImGui's
    bool pointerHeld_ = false;
    bool pressedSinceFrame_ = false;  // a press and release within one frame still clicks
};

}  // namespace fw::desktop
