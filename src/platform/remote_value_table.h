// Remote values held as a flat table of typed entries, with the strict typed reads every
// remote-config backend shares.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/remote_config.h"

namespace fw::platform {

struct RemoteValue {
    enum class Type { Null, Bool, Int, Float, Text, Array, Object };
    Type type = Type::Null;
    bool boolValue = false;
    std::int64_t intValue = 0;
    double floatValue = 0.0;
};

// Reads are strict: GetInt takes an integer, or a float without fraction, within int range;
// GetFloat takes any finite number that fits a float; GetBool takes only true or false (not
// "true", not 0/1). Anything else is warned about once per key and that call's default is
// returned. A null, like a missing key, silently means "no value". The ranged reads also warn
// once about a value outside its range and return the default.
class RemoteValueTable : public RemoteConfig {
public:
    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    bool GetBool(std::string_view key, bool defaultValue) const override;
    int GetIntIn(std::string_view key, int defaultValue, int min, int max) const override;
    float GetFloatIn(std::string_view key, float defaultValue, float min, float max) const override;

    std::size_t size() const { return values_.size(); }

protected:
    explicit RemoteValueTable(std::string sourceName) : sourceName_(std::move(sourceName)) {}
    void Put(std::string_view key, RemoteValue value);
    void ClearValues() { values_.clear(); }
    const std::string& sourceName() const { return sourceName_; }

private:
    const RemoteValue* Find(std::string_view key) const;
    void WarnOnce(std::string_view key, std::string_view expected, std::string_view found) const;

    std::string sourceName_;
    std::map<std::string, RemoteValue, std::less<>> values_;
    mutable std::set<std::string, std::less<>> warnedKeys_;
};

}  // namespace fw::platform
