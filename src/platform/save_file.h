// The player's backup file: every saved key with its type, as JSON. The desktop and the browser
// write and read the same file, so a save moves between them either way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/preference_store.h"

namespace fw::platform {

inline constexpr std::size_t kMaxSaveFileBytes = 4 << 20;

std::string WriteSaveFile(const PreferenceEntries& entries);

// The whole file is checked before anything is returned: a broken or foreign file yields false
// and, in `why`, one short phrase for the player. A float the store could not hold (NaN, an
// infinity) reads as missing, as the store itself would read it.
bool ReadSaveFile(std::string_view text, PreferenceEntries& out, std::string& why);

// "fillworks-save-20270102T161000Z.json" for a UTC time in seconds.
std::string SaveFileName(double utcSeconds);

}  // namespace fw::platform
