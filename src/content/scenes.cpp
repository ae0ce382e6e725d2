// Build list of the game.
#include "content/scenes.h"

#include <algorithm>

#include "content/factory_scene.h"
#include "content/start_scene.h"

namespace fw::content {

// Puts the start scene at build index 0 and factory f at index f + 1. Clamping from 1 turns a
// request of 0 into 1, so the start scene never loads itself.
std::vector<SceneBuilder> BuildList(int firstScene) {
    firstScene = std::clamp(firstScene, 1, kFactoryScenes);
    std::vector<SceneBuilder> list;
    list.push_back([firstScene](Runtime& rt) { BuildStartScene(rt, firstScene); });
    for (int factory = 0; factory < kFactoryScenes; ++factory) {
        list.push_back([factory](Runtime& rt) { BuildFactoryScene(rt, factory); });
    }
    return list;
}

}  // namespace fw::content
