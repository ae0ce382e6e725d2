// Pointer events offered to what is drawn above the game, then to the engine's input state;
// the finger slots and the wheel pinch.
#include "desktop/pointer_capture.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"

namespace fw::desktop {

// Turns mouse, finger and wheel events into a primary pointer and numbered touches for the engine.
// PointerTracker picks the one device that drives the pointer and sends its events through
// RoutePointer, which offers them to the capture first and remembers from press to release whether
// the press was taken. Other fingers skip the capture and are passed on as plain touches while no
// gesture is captured. WheelPinch gathers notches between frames, and BeginFrame, called after the
// events, plays them as two extra touches that lift when a real press or finger lands.
void RoutePointer(PointerEvent::Kind kind, glm::vec2 position, InputState& input,
                  PointerCapture* capture, int touchId, bool& gestureCaptured) {
    // Asked even when the press was already taken, so the layer above still gets the moves and the
    // release of its own gesture.
    const bool taken = capture != nullptr && capture->Capture(PointerEvent{kind, position});
    if (kind == PointerEvent::Kind::Down) gestureCaptured = taken;
    const bool hold = gestureCaptured || taken;
    // Cleared only after hold has been worked out, so the release of a taken press is kept from
    // the game too.
    if (kind == PointerEvent::Kind::Up) gestureCaptured = false;
    if (hold) return;
    switch (kind) {
        case PointerEvent::Kind::Down:
            input.PointerDown(position);
            input.SetTouch(touchId, TouchPhase::Began, position);
            break;
        case PointerEvent::Kind::Move:
            input.PointerMove(position);
            // A hovering mouse moves the pointer alone; the touch moves only while the button is
            // down.
            if (input.GetMouseButton()) input.SetTouch(touchId, TouchPhase::Moved, position);
            break;
        case PointerEvent::Kind::Up:
            input.PointerUp(position);
            input.SetTouch(touchId, TouchPhase::Ended, position);
            break;
    }
}

// Does nothing without a pinch, so a press can call it freely; notches that have not started a
// pinch yet then stay pending.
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
        // Each notch multiplies the spread: two notches from 100 pixels give 100 * 1.12 * 1.12 =
        // 125.4, and negative notches divide it.
        const float next = half_ * std::pow(kStep, pendingWheel_);
        const bool regrip =
            pinching_ && (next < kMinHalf || next > std::max(screenSize.x, screenSize.y));
        if (!pinching_ || regrip) {
            // The fingers land first; the spread starts with the next frame. A long spin would
            // have them meet (or leave the screen) and stall the zoom: they land again at the
            // starting spread, a new pinch that the camera measures afresh, and the wheel goes on
            // from there.
            pinching_ = true;
            // A regrip keeps the old centre, so a pointer that has wandered does not shift the
            // zoom midway.
            if (!regrip) centre_ = pointer;
            half_ = startHalf;
            const glm::vec2 d(half_, 0.0f);
            input.SetTouch(kTouchIds[0], TouchPhase::Began, centre_ - d);
            input.SetTouch(kTouchIds[1], TouchPhase::Began, centre_ + d);
            idle_ = 0;
            // The notches stay pending here, and the next unblocked frame turns them into the
            // first movement.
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
    // Counts frames in a row without movement; with kIdleFrames at 4 the fingers lift on the
    // fifth.
    if (pinching_ && ++idle_ > kIdleFrames) End(input);
}

void PointerTracker::Route(PointerEvent::Kind kind, glm::vec2 position, InputState& input,
                           PointerCapture* capture, int touchId) {
    RoutePointer(kind, position, input, capture, touchId, gestureCaptured_);
}

PointerTracker::Finger* PointerTracker::Find(std::int64_t id) {
    for (Finger& f : fingers_) {
        // A freed slot keeps its old id, so the id counts only while the slot is used.
        if (f.used && f.id == id) return &f;
    }
    return nullptr;
}

void PointerTracker::MouseDown(glm::vec2 position, InputState& input, PointerCapture* capture) {
    if (primaryFingerActive_) return;
    mouse_ = position;
    if (mouseHeld_) return;
    pinch_.End(input);
    mouseHeld_ = true;
    Route(PointerEvent::Kind::Down, position, input, capture, kMouseTouchId);
}

void PointerTracker::MouseMove(glm::vec2 position, InputState& input, PointerCapture* capture) {
    if (primaryFingerActive_) return;
    mouse_ = position;
    Route(PointerEvent::Kind::Move, position, input, capture, kMouseTouchId);
}

void PointerTracker::MouseUp(glm::vec2 position, InputState& input, PointerCapture* capture) {
    if (primaryFingerActive_) return;
    mouse_ = position;
    // A release whose press was ignored, say while a finger drove the pointer, must not reach the
    // game as an unmatched one.
    if (!mouseHeld_) return;
    mouseHeld_ = false;
    Route(PointerEvent::Kind::Up, position, input, capture, kMouseTouchId);
}

void PointerTracker::FingerDown(std::int64_t id, glm::vec2 position, InputState& input,
                                PointerCapture* capture) {
    if (Find(id) != nullptr) return;
    auto slot =
        std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.used; });
    if (slot == fingers_.end()) return;
    pinch_.End(input);
    slot->used = true;
    slot->id = id;
    // The slot index gives the touch number: the first slot is touch 1, leaving 0 to the mouse.
    slot->touchId = 1 + static_cast<int>(slot - fingers_.begin());
    slot->position = position;
    // A second finger left down after the primary one lifts is not promoted; the next finger to
    // land becomes primary.
    if (!primaryFingerActive_ && !mouseHeld_) {
        primaryFingerActive_ = true;
        primaryFinger_ = id;
        Route(PointerEvent::Kind::Down, position, input, capture, slot->touchId);
    } else if (!gestureCaptured_) {
        input.SetTouch(slot->touchId, TouchPhase::Began, position);
    }
}

void PointerTracker::FingerMove(std::int64_t id, glm::vec2 position, InputState& input,
                                PointerCapture* capture) {
    Finger* f = Find(id);
    if (f == nullptr) return;
    f->position = position;
    if (primaryFingerActive_ && f->id == primaryFinger_) {
        Route(PointerEvent::Kind::Move, position, input, capture, f->touchId);
    } else if (!gestureCaptured_) {
        input.SetTouch(f->touchId, TouchPhase::Moved, position);
    }
}

void PointerTracker::FingerUp(std::int64_t id, glm::vec2 position, bool canceled, InputState& input,
                              PointerCapture* capture) {
    Finger* f = Find(id);
    if (f == nullptr) return;
    f->position = position;
    if (primaryFingerActive_ && f->id == primaryFinger_) {
        primaryFingerActive_ = false;
        Route(PointerEvent::Kind::Up, position, input, capture, f->touchId);
    } else if (!gestureCaptured_) {
        input.SetTouch(f->touchId, canceled ? TouchPhase::Canceled : TouchPhase::Ended, position);
    }
    // Freed last, because the touch number above is still read from the slot.
    f->used = false;
}

void PointerTracker::BeginFrame(InputState& input, glm::vec2 screenSize) {
    const bool fingersDown =
        std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.used; });
    pinch_.BeginFrame(input, mouse_, screenSize, mouseHeld_ || fingersDown);
}

// Writes to the input state directly, so the capture is not told of these releases. A captured
// gesture sends nothing, as the game never saw its press.
void PointerTracker::CancelAll(InputState& input) {
    for (Finger& f : fingers_) {
        if (!f.used) continue;
        if (primaryFingerActive_ && f.id == primaryFinger_) {
            primaryFingerActive_ = false;
            if (!gestureCaptured_) input.PointerUp(f.position);
        }
        if (!gestureCaptured_) input.SetTouch(f.touchId, TouchPhase::Canceled, f.position);
        f.used = false;
    }
    if (mouseHeld_) {
        mouseHeld_ = false;
        if (!gestureCaptured_) {
            input.PointerUp(mouse_);
            input.SetTouch(kMouseTouchId, TouchPhase::Canceled, mouse_);
        }
    }
    // Cleared after both the fingers and the mouse, since each of them reads it.
    gestureCaptured_ = false;
    pinch_.End(input);
}

}  // namespace fw::desktop
