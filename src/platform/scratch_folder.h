// A private folder for a while: made under a base folder with a random name after a prefix,
// removed with everything in it when this goes.
#pragma once

#include <filesystem>
#include <string_view>

namespace fw::platform {

class ScratchFolder {
public:
    // The path is empty when no folder could be made, an empty base included (what
    // temp_directory_path gives on failure).
    ScratchFolder(const std::filesystem::path& base, std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace fw::platform
