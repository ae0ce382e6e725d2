// SDL events to the engine's input state: the left mouse button is the primary pointer and
// touch 0; fingers are touches (the first one also drives the pointer); keys are pressed by
// their lowercase character or SDL key code; the wheel zooms as a two-finger pinch around the
// mouse, so the game's pinch zoom is the one zoom path. Screen points are drawable pixels with
// the origin at the bottom left.
#pragma once

#include <SDL.h>
#include <glm/vec2.hpp>

#include "desktop/pointer_capture.h"
#include "engine/input.h"

namespace fw::desktop {

class SdlInput {
public:
    static constexpr int kMouseTouchId = PointerTracker::kMouseTouchId;
    static constexpr const auto& kPinchTouchIds = WheelPinch::kTouchIds;
    static constexpr int kPinchIdleFrames = WheelPinch::kIdleFrames;
    static constexpr float kPinchStep = WheelPinch::kStep;

    void SetViewport(glm::vec2 windowSize, glm::vec2 drawableSize);
    glm::vec2 ToScreen(float windowX, float windowY) const;

    void Handle(const SDL_Event& event, InputState& input, PointerCapture* capture);
    // Once per frame, after the events and before the runtime steps: moves the wheel pinch.
    void BeginFrame(InputState& input);

    bool pinching() const { return tracker_.pinching(); }

private:
    glm::vec2 FingerToScreen(const SDL_TouchFingerEvent& finger) const;

    glm::vec2 windowSize_{1.0f}, drawableSize_{1.0f};
    PointerTracker tracker_;
};

}  // namespace fw::desktop
