// A factory scene: camera, game controller, wallet, interface and floor, then the production
// floor of the factory's layout.
#pragma once

#include "content/factory_layout.h"
#include "engine/runtime.h"

namespace fw::content {

inline constexpr int kFactoryScenes = 4;

// Builds factory scene index `sceneIdx` (build index sceneIdx + 1) from its layout file. A
// broken file throws LayoutError before any object is made.
void BuildFactoryScene(Runtime& runtime, int sceneIdx);
// The same from a layout already read.
void BuildFactoryScene(Runtime& runtime, const FactoryLayout& layout);

}  // namespace fw::content
