// Pointer events offered to what is drawn above the game, then to the engine's input state.
#include "desktop/pointer_capture.h"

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

}  // namespace fw::desktop
