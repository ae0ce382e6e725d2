// The build's version, as `fillworks --version` prints it.
#pragma once

#include <string_view>

namespace fw::platform {

std::string_view BuildVersion();

}  // namespace fw::platform
