// Saving the current back buffer as a PNG (rows flipped to top-down).
#pragma once

#include <filesystem>
#include <string>

namespace fw::desktop {

bool SaveScreenshot(const std::filesystem::path& path, int width, int height, std::string& error);

}  // namespace fw::desktop
