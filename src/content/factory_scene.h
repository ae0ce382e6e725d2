// A factory scene: camera, game controller, wallet, interface and floor.
#pragma once

#include "engine/runtime.h"

namespace fw::content {

inline constexpr int kFactoryScenes = 4;

// Builds factory scene index `sceneIdx` (build index sceneIdx + 1).
void BuildFactoryScene(Runtime& runtime, int sceneIdx);

}  // namespace fw::content
