// Finding a rumble-capable controller and mapping impact styles to rumble strength.
#include "desktop/rumble_haptics.h"

namespace fw::desktop {

// Forwards each impact to the next haptics service and also plays it as rumble on one game
// controller. The constructor tries the joysticks in SDL's index order and keeps the first
// controller that reports rumble; without one, Impact only forwards. The search runs once, so a
// controller plugged in later is not picked up.
RumbleHaptics::RumbleHaptics(platform::Haptics* next) : next_(next) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c != nullptr && SDL_GameControllerHasRumble(c)) {
            controller_ = c;
        } else if (c != nullptr) {
            SDL_GameControllerClose(c);
        }
    }
}

RumbleHaptics::~RumbleHaptics() {
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void RumbleHaptics::Impact(platform::ImpactStyle style) {
    // Forwarded before the controller check, so the next service gets the impact with or without
    // rumble.
    if (next_ != nullptr) next_->Impact(style);
    if (controller_ == nullptr) return;
    // These starting values serve Medium, whose case changes nothing.
    Uint16 low = 0x3000, high = 0x6000;
    Uint32 ms = 40;
    switch (style) {
        case platform::ImpactStyle::Light:
            low = 0x1800, high = 0x3000, ms = 25;
            break;
        case platform::ImpactStyle::Medium:
            break;
        case platform::ImpactStyle::Heavy:
            low = 0x7000, high = 0x9000, ms = 70;
            break;
        case platform::ImpactStyle::Rigid:
            low = 0x2000, high = 0xA000, ms = 30;
            break;
        case platform::ImpactStyle::Soft:
            low = 0x5000, high = 0x1000, ms = 60;
            break;
    }
    SDL_GameControllerRumble(controller_, low, high, ms);
}

}  // namespace fw::desktop
