// Where the player's files live: the XDG data folder unless the command line names another.
#pragma once

#include <filesystem>

namespace fw::platform {

// $XDG_DATA_HOME/fillworks when that is set and absolute, else $HOME/.local/share/fillworks,
// else ".fillworks" in the working folder. Either argument may be null.
std::filesystem::path DataDirFor(const char* xdgDataHome, const char* home);
std::filesystem::path DefaultDataDir();

// Creates the folder and its parents; logs and returns false when that fails.
bool EnsureDataDir(const std::filesystem::path& dir);

}  // namespace fw::platform
