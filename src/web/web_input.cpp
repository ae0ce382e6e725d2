// Finger slots and the primary pointer, as in the window's input.
#include "web/web_input.h"

#include <algorithm>

#include <glm/common.hpp>

namespace fw::web {

using desktop::PointerEvent;

void WebInput::SetViewport(glm::vec2 cssSize, glm::vec2 drawableSize) {
    cssSize_ = glm::max(cssSize, glm::vec2(1.0f));
    drawableSize_ = glm::max(drawableSize, glm::vec2(1.0f));
}

glm::vec2 WebInput::ToScreen(glm::vec2 css) const {
    const glm::vec2 scale = drawableSize_ / cssSize_;
    return {css.x * scale.x, drawableSize_.y - css.y * scale.y};
}

WebInput::Slot* WebInput::Find(long id) {
    for (Slot& s : slots_) {
        if (s.used && s.id == id) return &s;
    }
    return nullptr;
}

void WebInput::Pointer(PointerEvent::Kind kind, glm::vec2 position, InputState& input,
                       desktop::PointerCapture* capture, int touchId) {
    desktop::RoutePointer(kind, position, input, capture, touchId, gestureCaptured_);
}

void WebInput::Mouse(Phase phase, glm::vec2 css, InputState& input,
                     desktop::PointerCapture* capture) {
    if (primaryFingerActive_) return;
    const glm::vec2 p = ToScreen(css);
    mouse_ = p;
    switch (phase) {
        case Phase::Down:
            if (mouseHeld_) return;
            pinch_.End(input);
            mouseHeld_ = true;
            Pointer(PointerEvent::Kind::Down, p, input, capture, kMouseTouchId);
            return;
        case Phase::Move:
            Pointer(PointerEvent::Kind::Move, p, input, capture, kMouseTouchId);
            return;
        case Phase::Up:
        case Phase::Cancel:
            if (!mouseHeld_) return;
            mouseHeld_ = false;
            Pointer(PointerEvent::Kind::Up, p, input, capture, kMouseTouchId);
            return;
    }
}

void WebInput::Finger(Phase phase, long id, glm::vec2 css, InputState& input,
                      desktop::PointerCapture* capture) {
    const glm::vec2 p = ToScreen(css);
    if (phase == Phase::Down) {
        if (Find(id) != nullptr) return;
        auto slot =
            std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.used; });
        if (slot == slots_.end()) return;
        pinch_.End(input);
        slot->used = true;
        slot->id = id;
        slot->touchId = 1 + static_cast<int>(slot - slots_.begin());
        slot->position = p;
        if (!primaryFingerActive_ && !mouseHeld_) {
            primaryFingerActive_ = true;
            primaryFinger_ = id;
            Pointer(PointerEvent::Kind::Down, p, input, capture, slot->touchId);
        } else if (!gestureCaptured_) {
            input.SetTouch(slot->touchId, TouchPhase::Began, p);
        }
        return;
    }
    Slot* s = Find(id);
    if (s == nullptr) return;
    const bool primary = primaryFingerActive_ && s->id == primaryFinger_;
    s->position = p;
    if (phase == Phase::Move) {
        if (primary) {
            Pointer(PointerEvent::Kind::Move, p, input, capture, s->touchId);
        } else if (!gestureCaptured_) {
            input.SetTouch(s->touchId, TouchPhase::Moved, p);
        }
        return;
    }
    if (primary) {
        primaryFingerActive_ = false;
        Pointer(PointerEvent::Kind::Up, p, input, capture, s->touchId);
    } else if (!gestureCaptured_) {
        input.SetTouch(s->touchId,
                       phase == Phase::Cancel ? TouchPhase::Canceled : TouchPhase::Ended, p);
    }
    s->used = false;
}

void WebInput::BeginFrame(InputState& input) {
    const bool fingersDown =
        std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used; });
    pinch_.BeginFrame(input, mouse_, drawableSize_, mouseHeld_ || fingersDown);
}

void WebInput::Key(std::string_view key, InputState& input) {
    if (key.size() == 1) {
        const char c = key[0];
        input.PressKey((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : static_cast<unsigned char>(c));
        return;
    }
    // The window's codes for these are their ASCII control characters.
    if (key == "Escape") input.PressKey(27);
    if (key == "Enter") input.PressKey(13);
    if (key == "Backspace") input.PressKey(8);
    if (key == "Tab") input.PressKey(9);
}

void WebInput::CancelAll(InputState& input) {
    for (Slot& s : slots_) {
        if (!s.used) continue;
        if (primaryFingerActive_ && s.id == primaryFinger_) {
            primaryFingerActive_ = false;
            if (!gestureCaptured_) input.PointerUp(s.position);
        }
        if (!gestureCaptured_) input.SetTouch(s.touchId, TouchPhase::Canceled, s.position);
        s.used = false;
    }
    if (mouseHeld_) {
        mouseHeld_ = false;
        if (!gestureCaptured_) {
            input.PointerUp(mouse_);
            input.SetTouch(kMouseTouchId, TouchPhase::Canceled, mouse_);
        }
    }
    gestureCaptured_ = false;
    pinch_.End(input);
}

}  // namespace fw::web
