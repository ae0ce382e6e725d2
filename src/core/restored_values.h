// Values read back from the preference store, checked before the game trusts them. A save can
// hold anything (an old build, a tampered file, a torn value), and one bad number must not
// brick every start: a level is clamped into the range play can reach, so progress is kept,
// and an amount of money no play can produce reads as damaged.
#pragma once

#include <string_view>

#include "platform/preference_store.h"

namespace fw {

// The stored int under `key` (`fallback` when missing or without a store), clamped into
// [lo, hi]; a stored value outside is logged once per read with its key. A `hi` below `lo`
// (nothing above the floor to reach) reads as `lo`.
int RestoredLevel(const platform::PreferenceStore* prefs, std::string_view key, int fallback,
                  int lo, int hi);

// The stored float under `key` when it is finite and within [lo, hi]; otherwise `fallback`,
// logged with its key as damaged.
float RestoredAmount(const platform::PreferenceStore* prefs, std::string_view key, float fallback,
                     float lo, float hi);

// Whether an amount of money read back from the store is usable: finite and within [lo, hi].
bool SaneAmount(float value, float lo, float hi);

}  // namespace fw
