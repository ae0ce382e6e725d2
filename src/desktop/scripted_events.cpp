// Input script events turned into SDL mouse, finger and key events.
#include "desktop/scripted_events.h"

#include <SDL.h>
#include <glm/common.hpp>

namespace fw::desktop {
// Walks the script with a cursor, `next_`, that survives between calls, so each event is queued
// once, in script order. The walk stops at the first event whose frame is still ahead, so events
// must be sorted by frame. Mouse positions leave as window coordinates and touches as fractions of
// the drawable, which are the units SDL uses for each.
void ScriptedEvents::Push(long long frame, glm::vec2 windowSize, glm::vec2 drawableSize) {
    const auto& events = script_.events();
    // A window of 800x600 over a drawable of 1600x1200 gives a scale of 0.5, so script point (400,
    // 300) becomes window point (200, 450). The lower bound of 1 avoids dividing by zero.
    const glm::vec2 scale = windowSize / glm::max(drawableSize, glm::vec2(1.0f));
    for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
        const InputEvent& in = events[next_];
        // Window coordinates have their origin at the top left.
        const glm::vec2 window(in.position.x * scale.x, (drawableSize.y - in.position.y) * scale.y);
        // Zeroing matters: `which` stays 0, not SDL_TOUCH_MOUSEID, and `repeat` stays 0, so
        // SdlInput::Handle does not discard the event.
        SDL_Event e{};
        switch (in.kind) {
            case InputEvent::Kind::PointerDown:
            case InputEvent::Kind::PointerUp:
                e.type = in.kind == InputEvent::Kind::PointerDown ? SDL_MOUSEBUTTONDOWN
                                                                  : SDL_MOUSEBUTTONUP;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state =
                    in.kind == InputEvent::Kind::PointerDown ? SDL_PRESSED : SDL_RELEASED;
                e.button.clicks = 1;
                e.button.x = static_cast<int>(window.x);
                e.button.y = static_cast<int>(window.y);
                break;
            case InputEvent::Kind::PointerMove:
                e.type = SDL_MOUSEMOTION;
                e.motion.x = static_cast<int>(window.x);
                e.motion.y = static_cast<int>(window.y);
                break;
            case InputEvent::Kind::Key:
                e.type = SDL_KEYDOWN;
                e.key.state = SDL_PRESSED;
                // Script keys are lowercase characters or named keys with the same codes in SDL.
                e.key.keysym.sym = static_cast<SDL_Keycode>(in.key);
                break;
            case InputEvent::Kind::Touch: {
                switch (in.phase) {
                    case TouchPhase::Began:
                        e.type = SDL_FINGERDOWN;
                        break;
                    case TouchPhase::Ended:
                    case TouchPhase::Canceled:
                        e.type = SDL_FINGERUP;
                        break;
                    default:
                        e.type = SDL_FINGERMOTION;
                        break;
                }
                e.tfinger.fingerId = in.fingerId;
                // SDL measures y from the top: at a height of 1200, script y 300 becomes 0.75, and
                // SdlInput::Handle turns it back into 300.
                e.tfinger.x = in.position.x / glm::max(drawableSize.x, 1.0f);
                e.tfinger.y = 1.0f - in.position.y / glm::max(drawableSize.y, 1.0f);
                break;
            }
        }
        SDL_PushEvent(&e);
    }
}

}  // namespace fw::desktop
