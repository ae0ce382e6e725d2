// Haptic feedback through the browser's vibration call where it has one (Android browsers;
// not Safari), a short pulse per impact style; logged as on the desktop either way.
#pragma once

#include "platform/device.h"

namespace fw::web {

class WebHaptics final : public platform::Haptics {
public:
    void Impact(platform::ImpactStyle style) override;
};

}  // namespace fw::web
