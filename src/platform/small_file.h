// Whole-file reads of outside input (remote config, input scripts) that cannot hang or eat
// the memory: only regular files, and only up to a size limit.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace fw::platform {

inline constexpr std::size_t kMaxRemoteConfigBytes = 1 << 20;
inline constexpr std::size_t kMaxInputScriptBytes = 32 << 20;

enum class SmallFileStatus { Ok, Missing, NotAFile, TooLarge, Unreadable };

// Fills `text` with the file; otherwise `error` says why, as a phrase that follows the path
// ("is not a regular file", "is 3000000 bytes, over the limit of 1048576").
SmallFileStatus ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes,
                              std::string& text, std::string& error);

}  // namespace fw::platform
