// A preference as the stores keep it, a kind and a number (the SQLite table's columns, the
// browser's rows), and the checks that a number read back is one the game could have written.
#pragma once

#include "platform/preference_store.h"

namespace fw::platform {

// Column "kind" of the prefs table; the browser's rows use the same numbers.
inline constexpr int kPreferenceKindInt = 0;
inline constexpr int kPreferenceKindFloat = 1;

struct StoredPreference {
    int kind = kPreferenceKindInt;
    double number = 0.0;  // holds every int and every float exactly
};
StoredPreference ToStored(const PreferenceValue& value);

// A whole number within int range; `out` is left alone otherwise (NaN and the infinities too).
bool IntFromNumber(double number, int& out);
// A finite number within float range, checked before it is narrowed; `out` is left alone
// otherwise.
bool FloatFromNumber(double number, float& out);

}  // namespace fw::platform
