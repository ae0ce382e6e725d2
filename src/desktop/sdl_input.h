// SDL events to the engine's input state: the left mouse button is the primary pointer and
// touch 0; fingers are touches (the first one also drives the pointer); keys are pressed by
// their lowercase character or SDL key code; the wheel zooms as a two-finger pinch around the
// mouse, so the game's pinch zoom is the one zoom path. Screen points are drawable pixels with
// the origin at the bottom left.
#pragma once

#include <array>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "desktop/pointer_capture.h"
#include "engine/input.h"

namespace fw::desktop {

class SdlInput {
public:
    static constexpr int kMouseTouchId = 0;
    static constexpr const auto& kPinchTouchIds = WheelPinch::kTouchIds;
    static constexpr int kPinchIdleFrames = WheelPinch::kIdleFrames;
    static constexpr float kPinchStep = WheelPinch::kStep;

    void SetViewport(glm::vec2 windowSize, glm::vec2 drawableSize);
    glm::vec2 ToScreen(float windowX, float windowY) const;

    void Handle(const SDL_Event& event, InputState& input, PointerCapture* capture);
    // Once per frame, after the events and before the runtime steps: moves the wheel pinch.
    void BeginFrame(InputState& input);

    bool pinching() const { return pinch_.active(); }

private:
    struct Finger {
        SDL_FingerID id = 0;
        int touchId = 0;
        bool used = false;
    };
    void Pointer(PointerEvent::Kind kind, glm::vec2 position, InputState& input,
                 PointerCapture* capture, int touchId);
    Finger* FindFinger(SDL_FingerID id);

    glm::vec2 windowSize_{1.0f}, drawableSize_{1.0f};
    glm::vec2 mouse_{0.0f};
    bool mouseHeld_ = false;
    bool gestureCaptured_ = false;
    std::array<Finger, InputState::kMaxTouches> fingers_{};
    SDL_FingerID primaryFinger_ = -1;
    bool primaryFingerActive_ = false;
    WheelPinch pinch_;
};

}  // namespace fw::desktop
