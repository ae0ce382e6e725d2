// The game's build list: the start scene and the factory scenes, by build index.
#pragma once

#include <vector>

#include "engine/runtime.h"

namespace fw::content {

std::vector<SceneBuilder> BuildList();

}  // namespace fw::content
