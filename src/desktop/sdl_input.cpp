// Event translation, finger slots and the wheel pinch.
#include "desktop/sdl_input.h"

#include <algorithm>

#include <glm/common.hpp>

namespace fw::desktop {

void SdlInput::SetViewport(glm::vec2 windowSize, glm::vec2 drawableSize) {
    windowSize_ = glm::max(windowSize, glm::vec2(1.0f));
    drawableSize_ = glm::max(drawableSize, glm::vec2(1.0f));
}

glm::vec2 SdlInput::ToScreen(float windowX, float windowY) const {
    const glm::vec2 scale = drawableSize_ / windowSize_;
    return {windowX * scale.x, drawableSize_.y - windowY * scale.y};
}

SdlInput::Finger* SdlInput::FindFinger(SDL_FingerID id) {
    for (Finger& f : fingers_) {
        if (f.used && f.id == id) return &f;
    }
    return nullptr;
}

void SdlInput::Pointer(PointerEvent::Kind kind, glm::vec2 position, InputState& input,
                       PointerCapture* capture, int touchId) {
    RoutePointer(kind, position, input, capture, touchId, gestureCaptured_);
}

void SdlInput::Handle(const SDL_Event& e, InputState& input, PointerCapture* capture) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (primaryFingerActive_) return;
            pinch_.End(input);
            mouse_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            mouseHeld_ = true;
            Pointer(PointerEvent::Kind::Down, mouse_, input, capture, kMouseTouchId);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || primaryFingerActive_) return;
            mouse_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            Pointer(PointerEvent::Kind::Move, mouse_, input, capture, kMouseTouchId);
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (!mouseHeld_) return;
            mouse_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            mouseHeld_ = false;
            Pointer(PointerEvent::Kind::Up, mouse_, input, capture, kMouseTouchId);
            return;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            pinch_.Wheel(static_cast<float>(
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            return;
        case SDL_FINGERDOWN: {
            const glm::vec2 p(e.tfinger.x * drawableSize_.x,
                              (1.0f - e.tfinger.y) * drawableSize_.y);
            auto slot = std::find_if(fingers_.begin(), fingers_.end(),
                                     [](const Finger& f) { return !f.used; });
            if (slot == fingers_.end()) return;
            pinch_.End(input);
            slot->used = true;
            slot->id = e.tfinger.fingerId;
            slot->touchId = 1 + static_cast<int>(slot - fingers_.begin());
            if (!primaryFingerActive_ && !mouseHeld_) {
                primaryFingerActive_ = true;
                primaryFinger_ = e.tfinger.fingerId;
                Pointer(PointerEvent::Kind::Down, p, input, capture, slot->touchId);
            } else if (!gestureCaptured_) {
                input.SetTouch(slot->touchId, TouchPhase::Began, p);
            }
            return;
        }
        case SDL_FINGERMOTION: {
            Finger* f = FindFinger(e.tfinger.fingerId);
            if (f == nullptr) return;
            const glm::vec2 p(e.tfinger.x * drawableSize_.x,
                              (1.0f - e.tfinger.y) * drawableSize_.y);
            if (primaryFingerActive_ && f->id == primaryFinger_) {
                Pointer(PointerEvent::Kind::Move, p, input, capture, f->touchId);
            } else if (!gestureCaptured_) {
                input.SetTouch(f->touchId, TouchPhase::Moved, p);
            }
            return;
        }
        case SDL_FINGERUP: {
            Finger* f = FindFinger(e.tfinger.fingerId);
            if (f == nullptr) return;
            const glm::vec2 p(e.tfinger.x * drawableSize_.x,
                              (1.0f - e.tfinger.y) * drawableSize_.y);
            if (primaryFingerActive_ && f->id == primaryFinger_) {
                primaryFingerActive_ = false;
                Pointer(PointerEvent::Kind::Up, p, input, capture, f->touchId);
            } else if (!gestureCaptured_) {
                input.SetTouch(f->touchId, TouchPhase::Ended, p);
            }
            f->used = false;
            return;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat == 0) input.PressKey(static_cast<int>(e.key.keysym.sym));
            return;
        default:
            return;
    }
}

void SdlInput::BeginFrame(InputState& input) {
    const bool fingersDown =
        std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.used; });
    pinch_.BeginFrame(input, mouse_, drawableSize_, mouseHeld_ || fingersDown);
}

}  // namespace fw::desktop
