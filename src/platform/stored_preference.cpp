// Kinds and numbers of stored preferences.
#include "platform/stored_preference.h"

#include <cmath>
#include <limits>

namespace fw::platform {

StoredPreference ToStored(const PreferenceValue& value) {
    if (const int* i = std::get_if<int>(&value))
        return {kPreferenceKindInt, static_cast<double>(*i)};
    return {kPreferenceKindFloat, static_cast<double>(std::get<float>(value))};
}

bool IntFromNumber(double number, int& out) {
    // Written so that NaN, which fails every comparison, is refused.
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max() &&
          number == std::floor(number)))
        return false;
    out = static_cast<int>(number);
    return true;
}

bool FloatFromNumber(double number, float& out) {
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(number);
    return true;
}

}  // namespace fw::platform
