// Browser phases and CSS pixels to the shared pointer tracker, and DOM key names to key codes.
#include "web/web_input.h"

#include <glm/common.hpp>

namespace fw::web {

void WebInput::SetViewport(glm::vec2 cssSize, glm::vec2 drawableSize) {
    // Both sizes are raised to at least 1 per axis, so a canvas reported as 0 by 0 cannot make
    // ToScreen divide by zero.
    cssSize_ = glm::max(cssSize, glm::vec2(1.0f));
    drawableSize_ = glm::max(drawableSize, glm::vec2(1.0f));
}

glm::vec2 WebInput::ToScreen(glm::vec2 css) const {
    const glm::vec2 scale = drawableSize_ / cssSize_;
    // With a 400x300 CSS canvas and an 800x600 drawable the scale is 2, so CSS (100, 50) becomes
    // (200, 600 - 100) = (200, 500).
    return {css.x * scale.x, drawableSize_.y - css.y * scale.y};
}

void WebInput::Mouse(Phase phase, glm::vec2 css, InputState& input,
                     desktop::PointerCapture* capture) {
    const glm::vec2 p = ToScreen(css);
    switch (phase) {
        case Phase::Down:
            tracker_.MouseDown(p, input, capture);
            return;
        case Phase::Move:
            tracker_.MouseMove(p, input, capture);
            return;
        case Phase::Up:
        case Phase::Cancel:
            // A cancelled mouse press ends as an ordinary release; only fingers pass the
            // difference on.
            tracker_.MouseUp(p, input, capture);
            return;
    }
}

void WebInput::Finger(Phase phase, long id, glm::vec2 css, InputState& input,
                      desktop::PointerCapture* capture) {
    const glm::vec2 p = ToScreen(css);
    switch (phase) {
        case Phase::Down:
            tracker_.FingerDown(id, p, input, capture);
            return;
        case Phase::Move:
            tracker_.FingerMove(id, p, input, capture);
            return;
        case Phase::Up:
        case Phase::Cancel:
            tracker_.FingerUp(id, p, phase == Phase::Cancel, input, capture);
            return;
    }
}

void WebInput::BeginFrame(InputState& input) {
    tracker_.BeginFrame(input, drawableSize_);
}

void WebInput::Key(std::string_view key, InputState& input) {
    // The size counts bytes, so a non-ASCII character in UTF-8 takes at least two, matches no name
    // below and is dropped.
    if (key.size() == 1) {
        const char c = key[0];
        // 'A' (65) becomes 97, the code of 'a'. The unsigned cast keeps a byte above 127 from
        // turning negative.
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
    tracker_.CancelAll(input);
}

}  // namespace fw::web
