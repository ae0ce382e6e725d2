// Haptic impacts as game-controller rumble where a connected device has it, passed on to the
// service that was there before (which logs them).
#pragma once

#include <SDL.h>

#include "platform/device.h"

namespace fw::desktop {

class RumbleHaptics final : public platform::Haptics {
public:
    explicit RumbleHaptics(platform::Haptics* next);
    ~RumbleHaptics() override;
    RumbleHaptics(const RumbleHaptics&) = delete;
    RumbleHaptics& operator=(const RumbleHaptics&) = delete;

    void Impact(platform::ImpactStyle style) override;
    bool hasDevice() const { return controller_ != nullptr; }

private:
    platform::Haptics* next_;
    SDL_GameController* controller_ = nullptr;
};

}  // namespace fw::desktop
