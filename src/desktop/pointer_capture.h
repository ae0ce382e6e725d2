// Pointer events in screen pixels as the front ends hand them to what is drawn above the game,
// before the engine's input state sees them.
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/input.h"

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

// The pointer state both front ends keep once they have decoded their events into screen
// pixels: the left mouse button is the primary pointer and touch 0; fingers take touch slots
// 1 + index and the first one also drives the pointer; the mouse is kept out while a finger
// drives it and the other way round; the wheel is a pinch.
class PointerTracker {
public:
    static constexpr int kMouseTouchId = 0;

    void MouseDown(glm::vec2 position, InputState& input, PointerCapture* capture);
    void MouseMove(glm::vec2 position, InputState& input, PointerCapture* capture);
    // Also records where an unmatched release happened, as the pointer's last position.
    void MouseUp(glm::vec2 position, InputState& input, PointerCapture* capture);
    // A finger already down, or one past the last slot, is ignored.
    void FingerDown(std::int64_t id, glm::vec2 position, InputState& input,
                    PointerCapture* capture);
    void FingerMove(std::int64_t id, glm::vec2 position, InputState& input,
                    PointerCapture* capture);
    // `canceled` marks a finger other than the primary one as canceled rather than ended.
    void FingerUp(std::int64_t id, glm::vec2 position, bool canceled, InputState& input,
                  PointerCapture* capture);
    void Wheel(float notches) { pinch_.Wheel(notches); }
    // Once per frame, after the events and before the runtime steps: moves the wheel pinch.
    void BeginFrame(InputState& input, glm::vec2 screenSize);
    // Every finger and the mouse let go where they were last seen.
    void CancelAll(InputState& input);

    bool mouseHeld() const { return mouseHeld_; }
    bool pinching() const { return pinch_.active(); }

private:
    struct Finger {
        std::int64_t id = 0;
        int touchId = 0;
        bool used = false;
        glm::vec2 position{0.0f};  // last seen
    };
    void Route(PointerEvent::Kind kind, glm::vec2 position, InputState& input,
               PointerCapture* capture, int touchId);
    Finger* Find(std::int64_t id);

    glm::vec2 mouse_{0.0f};
    bool mouseHeld_ = false;
    bool gestureCaptured_ = false;
    std::array<Finger, InputState::kMaxTouches> fingers_{};
    std::int64_t primaryFinger_ = -1;
    bool primaryFingerActive_ = false;
    WheelPinch pinch_;
};

}  // namespace fw::desktop
