// Pointer events in screen pixels as the front ends hand them to what is drawn above the game,
// before the engine's input state sees them.
#pragma once

#include <glm/vec2.hpp>

namespace fw {
class InputState;
}

namespace fw::desktop {

struct PointerEvent {
    enum class Kind { Down, Move, Up } kind = Kind::Move;
    glm::vec2 position{0.0f};
};

// Something drawn above the game (ImGui, the advert overlay, an open list) that may take a
// pointer gesture. A gesture whose press was taken is kept from the game until its release.
class PointerCapture {
public:
    virtual ~PointerCapture() = default;
    // Sees every pointer event first; returns true to keep it from the game.
    virtual bool Capture(const PointerEvent& event) = 0;
};

// Offers a pointer event to `capture` and gives what it leaves to the engine's input state as
// the primary pointer and touch `touchId`. `gestureCaptured` carries, from press to release,
// whether the gesture's press was taken.
void RoutePointer(PointerEvent::Kind kind, glm::vec2 position, InputState& input,
                  PointerCapture* capture, int touchId, bool& gestureCaptured);

}  // namespace fw::desktop
