// Event translation; the pointer state itself is the shared tracker's.
#include "desktop/sdl_input.h"

#include <glm/common.hpp>

namespace fw::desktop {

// Both sizes are raised to at least one pixel, because ToScreen divides by the window size and a
// window reported as 0 by 0 would otherwise give infinities. Call this before Handle whenever
// either size changes: points are converted with the sizes stored here.
void SdlInput::SetViewport(glm::vec2 windowSize, glm::vec2 drawableSize) {
    windowSize_ = glm::max(windowSize, glm::vec2(1.0f));
    drawableSize_ = glm::max(drawableSize, glm::vec2(1.0f));
}

// SDL's window coordinates grow downwards from the top left, so y is scaled first and then
// flipped. With an 800x600 window on a 1600x1200 drawable, (100, 50) becomes (200, 1100).
glm::vec2 SdlInput::ToScreen(float windowX, float windowY) const {
    const glm::vec2 scale = drawableSize_ / windowSize_;
    return {windowX * scale.x, drawableSize_.y - windowY * scale.y};
}

// SDL reports fingers as fractions from 0 to 1, so the window size plays no part: y = 0.25 on a
// drawable 1200 high lands at 900.
glm::vec2 SdlInput::FingerToScreen(const SDL_TouchFingerEvent& finger) const {
    return {finger.x * drawableSize_.x, (1.0f - finger.y) * drawableSize_.y};
}

void SdlInput::Handle(const SDL_Event& e, InputState& input, PointerCapture* capture) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event; the finger cases handle that touch, so
            // letting it through would count one tap twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            tracker_.MouseDown(
                ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), input,
                capture);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            tracker_.MouseMove(
                ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), input,
                capture);
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            // A release of no press seen here leaves the pointer where it was.
            if (!tracker_.mouseHeld()) return;
            tracker_.MouseUp(
                ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), input,
                capture);
            return;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // A flipped wheel reports the opposite sign, and negating it keeps one zoom direction
            // for both settings.
            tracker_.Wheel(static_cast<float>(
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            return;
        case SDL_FINGERDOWN:
            tracker_.FingerDown(e.tfinger.fingerId, FingerToScreen(e.tfinger), input, capture);
            return;
        case SDL_FINGERMOTION:
            tracker_.FingerMove(e.tfinger.fingerId, FingerToScreen(e.tfinger), input, capture);
            return;
        case SDL_FINGERUP:
            tracker_.FingerUp(e.tfinger.fingerId, FingerToScreen(e.tfinger), /*canceled=*/false,
                              input, capture);
            return;
        case SDL_KEYDOWN:
            // Holding a key makes the system send repeats; only the first press counts.
            if (e.key.repeat == 0) input.PressKey(static_cast<int>(e.key.keysym.sym));
            return;
        default:
            return;
    }
}

void SdlInput::BeginFrame(InputState& input) {
    tracker_.BeginFrame(input, drawableSize_);
}

}  // namespace fw::desktop
