// The game's build list: the start scene and the factory scenes, by build index.
#pragma once

#include <vector>

#include "engine/runtime.h"

namespace fw::content {

// The start scene opens `firstScene` (clamped to a factory) once the record is loaded.
std::vector<SceneBuilder> BuildList(int firstScene = 1);

}  // namespace fw::content
