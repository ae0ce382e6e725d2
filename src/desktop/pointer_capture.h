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

// The mouse wheel as a two-finger pinch around the pointer, so the game's pinch zoom is the one
// zoom path in the window and the browser alike.
class WheelPinch {
public:
    static constexpr int kTouchIds[2] = {90, 91};
    // Frames without wheel motion after which the fingers lift.
    static constexpr int kIdleFrames = 4;
    // Spread factor of the fingers per wheel notch.
    static constexpr float kStep = 1.12f;
    // Half the fingers' spread below which they are lifted and land again.
    static constexpr float kMinHalf = 8.0f;

    // Notches, positive zooming in; applied at the next BeginFrame.
    void Wheel(float notches) { pendingWheel_ += notches; }
    // Once per frame, after the events and before the runtime steps. `blocked` while a button
    // or a finger is down: the wheel then waits.
    void BeginFrame(InputState& input, glm::vec2 pointer, glm::vec2 screenSize, bool blocked);
    // Lifts the fingers (a real press or touch takes over) and drops the wheel still pending.
    void End(InputState& input);
    bool active() const { return pinching_; }

private:
    float pendingWheel_ = 0.0f;
    bool pinching_ = false;
    glm::vec2 centre_{0.0f};
    float half_ = 0.0f;
    int idle_ = 0;
};

}  // namespace fw::desktop
