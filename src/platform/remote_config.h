// Remote tuning values by key, each read with the caller's default.
#pragma once

#include <string_view>

namespace fw::platform {

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;

    // The same within the value's sane range [min, max]: a value outside it is a typo in the
    // tuning and yields the default, never a price that pays the player or a wallet that
    // overflows. Backends that keep a log warn about it once.
    virtual int GetIntIn(std::string_view key, int defaultValue, int min, int max) const = 0;
    virtual float GetFloatIn(std::string_view key, float defaultValue, float min,
                             float max) const = 0;
};

}  // namespace fw::platform
