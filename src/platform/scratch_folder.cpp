// mkdtemp names and makes the folder in one step, so no other process can take the name first.
#include "platform/scratch_folder.h"

#include <cstdlib>
#include <string>

namespace fw::platform {

ScratchFolder::ScratchFolder(const std::filesystem::path& base, std::string_view prefix) {
    if (base.empty()) return;
    std::string pattern = (base / prefix).string() + "XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace fw::platform
