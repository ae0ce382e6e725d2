// Remote config filled by tests, read with the same strict rules as the JSON file.
#pragma once

#include <string_view>

#include "platform/remote_value_table.h"

namespace fw::platform {

class MemoryRemoteConfig final : public RemoteValueTable {
public:
    MemoryRemoteConfig() : RemoteValueTable("(memory)") {}

    void Set(std::string_view key, int value) { Put(key, {RemoteValue::Type::Int, false, value}); }
    void Set(std::string_view key, double value) {
        Put(key, {RemoteValue::Type::Float, false, 0, value});
    }
    void Set(std::string_view key, bool value) { Put(key, {RemoteValue::Type::Bool, value}); }
    // A string is never a valid number or bool; this lets tests hand the game a wrong type.
    void SetText(std::string_view key) { Put(key, {RemoteValue::Type::Text}); }
    void Clear() { ClearValues(); }
};

}  // namespace fw::platform
