// Build list of the game.
#include "content/scenes.h"

#include "content/factory_scene.h"
#include "content/start_scene.h"

namespace fw::content {

// Puts the start scene at build index 0 and factory f at f + 1; each lambda copies its number, as
// the loop variable ends.
std::vector<SceneBuilder> BuildList() {
    std::vector<SceneBuilder> list;
    list.push_back(BuildStartScene);
    for (int factory = 0; factory < kFactoryScenes; ++factory) {
        list.push_back([factory](Runtime& rt) { BuildFactoryScene(rt, factory); });
    }
    return list;
}

}  // namespace fw::content
