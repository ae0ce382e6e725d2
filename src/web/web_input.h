// Browser pointer, touch and key events to the engine's input state, as the window's SDL input
// does: the left mouse button is the primary pointer and touch 0; fingers are touches and the
// first one also drives the pointer; keys are pressed by their lowercase character. Positions
// arrive in CSS pixels from the canvas's top left and become drawable pixels from the bottom
// left. The wheel zooms as a two-finger pinch around the mouse, as in the window, so the game's
// pinch zoom is the one zoom path.
#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "desktop/pointer_capture.h"
#include "engine/input.h"

namespace fw::web {

class WebInput {
public:
    static constexpr int kMouseTouchId = desktop::PointerTracker::kMouseTouchId;
    static constexpr const auto& kPinchTouchIds = desktop::WheelPinch::kTouchIds;
    static constexpr int kPinchIdleFrames = desktop::WheelPinch::kIdleFrames;
    static constexpr float kPinchStep = desktop::WheelPinch::kStep;

    enum class Phase { Down, Move, Up, Cancel };

    // CSS size of the canvas and its drawable size in device pixels.
    void SetViewport(glm::vec2 cssSize, glm::vec2 drawableSize);
    glm::vec2 ToScreen(glm::vec2 css) const;

    void Mouse(Phase phase, glm::vec2 css, InputState& input, desktop::PointerCapture* capture);
    void Finger(Phase phase, long id, glm::vec2 css, InputState& input,
                desktop::PointerCapture* capture);
    // A DOM key name ("a", "Escape"); keys of no character but a few named ones are ignored.
    void Key(std::string_view key, InputState& input);
    // Wheel notches (positive zooms in, as the window's wheel up), applied at BeginFrame.
    void Wheel(float notches) { tracker_.Wheel(notches); }
    // Once per frame, after the events and before the runtime steps: moves the wheel pinch.
    void BeginFrame(InputState& input);
    // Every finger and the mouse let go (the page was hidden mid-gesture).
    void CancelAll(InputState& input);

private:
    glm::vec2 cssSize_{1.0f}, drawableSize_{1.0f};
    desktop::PointerTracker tracker_;
};

}  // namespace fw::web
