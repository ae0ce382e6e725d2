// Compiled with the project's version, so only this file rebuilds when it changes.
#include "platform/build_version.h"

namespace fw::platform {

std::string_view BuildVersion() {
    return FW_VERSION;
}

}  // namespace fw::platform
