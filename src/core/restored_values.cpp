// Range checks of restored values, with the one log line that names the damaged key.
#include "core/restored_values.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace fw {

int RestoredLevel(const platform::PreferenceStore* prefs, std::string_view key, int fallback,
                  int lo, int hi) {
    hi = std::max(hi, lo);
    if (prefs == nullptr) return std::clamp(fallback, lo, hi);
    const int stored = prefs->GetInt(key, fallback);
    const int kept = std::clamp(stored, lo, hi);
    if (kept != stored)
        spdlog::warn("saved \"{}\" = {} is outside [{}, {}]; {} is used", key, stored, lo, hi,
                     kept);
    return kept;
}

bool SaneAmount(float value, float lo, float hi) {
    // Written so that NaN fails both comparisons.
    return std::isfinite(value) && value >= lo && value <= hi;
}

float RestoredAmount(const platform::PreferenceStore* prefs, std::string_view key, float fallback,
                     float lo, float hi) {
    if (prefs == nullptr) return fallback;
    const float stored = prefs->GetFloat(key, fallback);
    if (SaneAmount(stored, lo, hi)) return stored;
    spdlog::warn("saved \"{}\" = {} is damaged (outside [{}, {}]); {} is used", key, stored, lo, hi,
                 fallback);
    return fallback;
}

}  // namespace fw
