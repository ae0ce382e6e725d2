// Fuzz target for input scripts: any bytes parse or are refused with a line number, and a parsed
// script feeds its events in frame order.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/input.h"
#include "engine/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fw::InputScript script;
    std::string error;
    if (!fw::InputScript::Parse(text, script, error)) {
        if (error.rfind("line ", 0) != 0 || !script.events().empty()) __builtin_trap();
        return 0;
    }
    const auto& events = script.events();
    for (std::size_t i = 1; i < events.size(); ++i) {
        if (events[i - 1].frame > events[i].frame) __builtin_trap();
    }
    fw::InputState input;
    // Frames are sampled so that a script with huge frame numbers still ends quickly.
    constexpr long long kLast = std::numeric_limits<long long>::max();
    for (long long frame = 0; !script.finished();
         frame = frame > kLast / 2 ? kLast : frame * 2 + 1) {
        script.Apply(frame, input);
        input.EndFrame();
    }
    return 0;
}
