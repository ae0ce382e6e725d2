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
};

}  // namespace fw::platform
