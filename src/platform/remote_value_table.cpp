// Strict typed reads of remote values, with one warning per offending key.
#include "platform/remote_value_table.h"

#include <cmath>
#include <limits>

#include <fmt/core.h>
#include <spdlog/spdlog.h>

namespace fw::platform {
namespace {

// Holds remote values by key and checks their type only when they are read. Each typed read looks
// the key up through Find, returns the converted value if it fits, and otherwise reports through
// WarnOnce and returns the caller's default. The ranged reads build on the plain ones and add a
// bounds check. Describe supplies the wording for the found value in the type warnings.
std::string_view Describe(const RemoteValue& v) {
    switch (v.type) {
        case RemoteValue::Type::Null:
            return "null";
        case RemoteValue::Type::Bool:
            return "a bool";
        case RemoteValue::Type::Int:
            return "an integer";
        case RemoteValue::Type::Float:
            if (!std::isfinite(v.floatValue)) return "a number that is not finite";
            return v.floatValue == std::trunc(v.floatValue) ? "a whole number"
                                                            : "a number with a fraction";
        case RemoteValue::Type::Text:
            return "a string";
        case RemoteValue::Type::Array:
            return "an array";
        case RemoteValue::Type::Object:
            return "an object";
    }
    return "a value";
}

// Every int is exact as a double, so both bounds compare without rounding. A NaN fails both
// comparisons.
bool FitsInt(double d) {
    return d >= double(std::numeric_limits<int>::min()) &&
           d <= double(std::numeric_limits<int>::max());
}

}  // namespace

void RemoteValueTable::Put(std::string_view key, RemoteValue value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    // A new value deserves its own warning.
    if (const auto w = warnedKeys_.find(key); w != warnedKeys_.end()) warnedKeys_.erase(w);
}

// A stored null gives nullptr just like an absent key, so callers take the default without a
// warning.
const RemoteValue* RemoteValueTable::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end() || it->second.type == RemoteValue::Type::Null) return nullptr;
    return &it->second;
}

int RemoteValueTable::GetInt(std::string_view key, int defaultValue) const {
    const RemoteValue* v = Find(key);
    if (v == nullptr) return defaultValue;
    // A float counts as whole when truncation leaves it unchanged: 3.0 passes, 3.5 does not. The
    // finite test is needed because an infinity also equals its own truncation.
    const bool whole = v->type == RemoteValue::Type::Int ||
                       (v->type == RemoteValue::Type::Float && std::isfinite(v->floatValue) &&
                        v->floatValue == std::trunc(v->floatValue));
    if (!whole) {
        WarnOnce(key, "an int", Describe(*v));
        return defaultValue;
    }
    // Both types share one range check as doubles. A 64-bit integer too large to be exact in a
    // double is far outside int range anyway, so the rounding cannot change the answer. For
    // example, 3000000000 is refused.
    const double number = v->type == RemoteValue::Type::Int ? double(v->intValue) : v->floatValue;
    if (!FitsInt(number)) {
        WarnOnce(key, "an int", "a number out of int range");
        return defaultValue;
    }
    return v->type == RemoteValue::Type::Int ? static_cast<int>(v->intValue)
                                             : static_cast<int>(number);
}

float RemoteValueTable::GetFloat(std::string_view key, float defaultValue) const {
    const RemoteValue* v = Find(key);
    if (v == nullptr) return defaultValue;
    // Integers are accepted without a warning; those beyond 24 bits may round, so 16777217 becomes
    // 16777216.
    if (v->type == RemoteValue::Type::Int) return static_cast<float>(v->intValue);
    if (v->type == RemoteValue::Type::Float) {
        const auto f = static_cast<float>(v->floatValue);
        // A finite double can still be too big for a float, as 1e39 is, so the test is on the
        // narrowed value. The warning then tells that case from a value that was not finite to
        // begin with.
        if (std::isfinite(f)) return f;
        WarnOnce(key, "a float",
                 std::isfinite(v->floatValue) ? "a number out of float range" : Describe(*v));
        return defaultValue;
    }
    WarnOnce(key, "a float", Describe(*v));
    return defaultValue;
}

bool RemoteValueTable::GetBool(std::string_view key, bool defaultValue) const {
    const RemoteValue* v = Find(key);
    if (v == nullptr) return defaultValue;
    if (v->type == RemoteValue::Type::Bool) return v->boolValue;
    WarnOnce(key, "a bool", Describe(*v));
    return defaultValue;
}

int RemoteValueTable::GetIntIn(std::string_view key, int defaultValue, int min, int max) const {
    // A wrong type has already been warned about in GetInt and comes back as the default, which
    // then goes through the same bounds. Both ends are inclusive: with 1 to 10, 10 is kept and 11
    // gives the default.
    const int v = GetInt(key, defaultValue);
    if (v >= min && v <= max) return v;
    WarnOnce(key, fmt::format("an int from {} to {}", min, max), fmt::format("{}", v));
    return defaultValue;
}

float RemoteValueTable::GetFloatIn(std::string_view key, float defaultValue, float min,
                                   float max) const {
    const float v = GetFloat(key, defaultValue);
    if (v >= min && v <= max) return v;
    WarnOnce(key, fmt::format("a float from {} to {}", min, max), fmt::format("{}", v));
    return defaultValue;
}

void RemoteValueTable::WarnOnce(std::string_view key, std::string_view expected,
                                std::string_view found) const {
    // One mark per key covers all the read methods, so a key warned about as an int stays quiet
    // when read as a bool. Put removes the mark.
    if (warnedKeys_.find(key) != warnedKeys_.end()) return;
    warnedKeys_.emplace(key);
    spdlog::warn("remote config {}: key \"{}\" holds {}, expected {}; using the default",
                 sourceName_, key, found, expected);
}

}  // namespace fw::platform
