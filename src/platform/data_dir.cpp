// XDG data folder lookup and creation.
#include "platform/data_dir.h"

#include <cstdlib>
#include <system_error>

#include <spdlog/spdlog.h>

namespace fw::platform {

std::filesystem::path DataDirFor(const char* xdgDataHome, const char* home) {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdgDataHome != nullptr && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / "fillworks";
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "fillworks";
    }
    return ".fillworks";
}

std::filesystem::path DefaultDataDir() {
    return DataDirFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool EnsureDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    const bool created = std::filesystem::create_directories(dir, ec);
    if (ec) {
        spdlog::error("data folder: cannot create {}: {}", dir.string(), ec.message());
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        spdlog::error("data folder: {} exists but is not a folder", dir.string());
        return false;
    }
    // XDG asks for a private folder when we are the ones creating it.
    if (created) std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    return true;
}

}  // namespace fw::platform
