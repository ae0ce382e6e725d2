// Pointer events offered to what is drawn above the game, then to the engine's input state.
#include "desktop/pointer_capture.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"

namespace fw::desktop {

void RoutePointer(PointerEvent::Kind kind, glm::vec2 position, InputState& input,
                  PointerCapture* capture, int touchId, bool& gestureCaptured) {
    const bool taken = capture != nullptr && capture->Capture(PointerEvent{kind, position});
    if (kind == PointerEvent::Kind::Down) gestureCaptured = taken;
    const bool hold = gestureCaptured || taken;
    if (kind == PointerEvent::Kind::Up) gestureCaptured = false;
    if (hold) return;
    switch (kind) {
        case PointerEvent::Kind::Down:
            input.PointerDown(position);
            input.SetTouch(touchId, TouchPhase::Began, position);
            break;
        case PointerEvent::Kind::Move:
            input.PointerMove(position);
            if (input.GetMouseButton()) input.SetTouch(touchId, TouchPhase::Moved, position);
            break;
        case PointerEvent::Kind::Up:
            input.PointerUp(position);
            input.SetTouch(touchId, TouchPhase::Ended, position);
            break;
    }
}

void WheelPinch::End(InputState& input) {
    if (!pinching_) return;
    const glm::vec2 d(half_, 0.0f);
    input.SetTouch(kTouchIds[0], TouchPhase::Ended, centre_ - d);
    input.SetTouch(kTouchIds[1], TouchPhase::Ended, centre_ + d);
    pinching_ = false;
    pendingWheel_ = 0.0f;
}

void WheelPinch::BeginFrame(InputState& input, glm::vec2 pointer, glm::vec2 screenSize,
                            bool blocked) {
    if (pendingWheel_ != 0.0f && !blocked) {
        const float startHalf = std::max(screenSize.y * 0.08f, 24.0f);
        const float next = half_ * std::pow(kStep, pendingWheel_);
        const bool regrip =
            pinching_ && (next < kMinHalf || next > std::max(screenSize.x, screenSize.y));
        if (!pinching_ || regrip) {
            // The fingers land first; the spread starts with the next frame. A long spin would
            // have them meet (or leave the screen) and stall the zoom: they land again at the
            // starting spread, a new pinch that the camera measures afresh, and the wheel goes on
            // from there.
            pinching_ = true;
            if (!regrip) centre_ = pointer;
            half_ = startHalf;
            const glm::vec2 d(half_, 0.0f);
            input.SetTouch(kTouchIds[0], TouchPhase::Began, centre_ - d);
            input.SetTouch(kTouchIds[1], TouchPhase::Began, centre_ + d);
            idle_ = 0;
            return;
        }
        half_ = next;
        pendingWheel_ = 0.0f;
        idle_ = 0;
        const glm::vec2 d(half_, 0.0f);
        input.SetTouch(kTouchIds[0], TouchPhase::Moved, centre_ - d);
        input.SetTouch(kTouchIds[1], TouchPhase::Moved, centre_ + d);
        return;
    }
    if (pinching_ && ++idle_ > kIdleFrames) End(input);
}

}  // namespace fw::desktop
