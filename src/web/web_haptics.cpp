// Pulse lengths by impact style.
#include "web/web_haptics.h"

#include <emscripten/emscripten.h>

#include <spdlog/spdlog.h>

namespace fw::web {
namespace {

// clang-format off
EM_JS(void, fw_vibrate, (int ms), {
    if (navigator.vibrate) { try { navigator.vibrate(ms); } catch (e) {} }
});
// clang-format on

int PulseMs(platform::ImpactStyle style) {
    switch (style) {
        case platform::ImpactStyle::Light:
            return 10;
        case platform::ImpactStyle::Medium:
            return 20;
        case platform::ImpactStyle::Heavy:
            return 35;
        case platform::ImpactStyle::Rigid:
            return 15;
        case platform::ImpactStyle::Soft:
            return 25;
    }
    // A value outside the listed styles leaves the switch and gets 20 ms, the same as Medium.
    return 20;
}

}  // namespace

void WebHaptics::Impact(platform::ImpactStyle style) {
    spdlog::debug("haptics: impact {}", static_cast<int>(style));
    // The caller gets no result back: the script does nothing where navigator.vibrate is missing
    // and swallows an exception if the call throws.
    fw_vibrate(PulseMs(style));
}

}  // namespace fw::web
