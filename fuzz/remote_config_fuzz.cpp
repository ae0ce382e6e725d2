// libFuzzer target for the remote-config JSON reader: any bytes must load or be rejected
// cleanly, and every typed read afterwards must return without fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/json_remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto config = fw::platform::JsonRemoteConfig::FromText(text, "fuzz");
    using State = fw::platform::JsonRemoteConfig::LoadState;
    // A rejected file must leave nothing behind that a read could pick up.
    if (config.state() != State::Loaded && config.size() != 0) __builtin_trap();
    for (const char* key : {"gamespeed", "intersec", "resetdelayinter", "a", ""}) {
        config.GetInt(key, 1);
        config.GetFloat(key, 1.0f);
        config.GetBool(key, true);
    }
    return 0;
}
